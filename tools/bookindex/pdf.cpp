// The first stage: reading a PDF with poppler's GLib binding. The file is
// read here, so a file name is never parsed as a URI.

#include "pdf.h"

#include <poppler.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "files.h"
#include "messages.h"

namespace bookindex {

using blocks::Format;

namespace {

template <typename T>
struct GObjectFree {
  void operator()(T* p) const { g_object_unref(p); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectFree<T>>;

// A string poppler hands over to be freed with g_free, as std::string.
std::string Take(gchar* s) {
  std::string out = s != nullptr ? s : "";
  g_free(s);
  return out;
}

// The page's glyphs: each character of poppler's text with its box and font
// size, blanks left out (the layout finds the gaps itself). A combining
// mark stays with the glyph before it, so that it reaches the tokeniser
// unchanged, but only where nothing stands between them: after a blank it
// is a glyph of its own (a grave accent set as a backtick before a word),
// which the tokeniser takes as parting words.
// The text is asked for over an area far larger than the page: over the
// page alone, poppler ends it at a line that runs past the page's edge.
constexpr double kSharedEdge = 0.01;  // points: boxes that meet share an edge

std::vector<Glyph> PageGlyphs(PopplerPage* page) {
  std::vector<Glyph> glyphs;
  PopplerRectangle area = {-1e6, -1e6, 1e6, 1e6};
  gchar* text = poppler_page_get_text_for_area(page, &area);
  PopplerRectangle* rects = nullptr;
  guint count = 0;
  if (text != nullptr && poppler_page_get_text_layout_for_area(page, &area, &rects, &count)) {
    GList* attributes = poppler_page_get_text_attributes_for_area(page, &area);
    const GList* a = attributes;
    bool afterBlank = true;
    const gchar* p = text;
    for (guint k = 0; k < count && *p != 0; k++) {
      const gunichar c = g_utf8_get_char(p);
      const gchar* next = g_utf8_next_char(p);
      while (a != nullptr &&
             static_cast<const PopplerTextAttributes*>(a->data)->end_index < static_cast<gint>(k)) {
        a = a->next;
      }
      const PopplerTextAttributes* at =
          a != nullptr ? static_cast<const PopplerTextAttributes*>(a->data) : nullptr;
      const double size =
          at != nullptr && at->start_index <= static_cast<gint>(k) ? at->font_size : 0;
      const PopplerRectangle& r = rects[k];
      if (g_unichar_isspace(c)) {
        afterBlank = true;
      } else if (g_unichar_ismark(c) && !afterBlank && !glyphs.empty()) {
        // poppler gives the mark a share of its letter's advance: after it
        // as the page stands, below or above it in a turned line, before it
        // upside down.
        Glyph& g = glyphs.back();
        g.text.append(p, static_cast<size_t>(next - p));
        g.x2 = std::max(g.x2, r.x2);
        if (r.x2 <= g.x1 + kSharedEdge) g.x1 = std::min(g.x1, r.x1);
        if (r.y1 >= g.y2 - kSharedEdge) g.y2 = std::max(g.y2, r.y2);
        if (r.y2 <= g.y1 + kSharedEdge) g.y1 = std::min(g.y1, r.y1);
      } else {
        // A mark of its own shows over what follows it and takes no room.
        const double x2 = g_unichar_ismark(c) ? r.x1 : r.x2;
        glyphs.push_back({std::string(p, static_cast<size_t>(next - p)), r.x1, r.y1, x2, r.y2, size,
                          afterBlank});
        afterBlank = false;
      }
      p = next;
    }
    poppler_page_free_text_attributes(attributes);
  }
  g_free(rects);
  g_free(text);
  return glyphs;
}

// The PDF position (from 1) an outline action leads to; 0 for none.
int ActionPage(PopplerDocument* doc, const PopplerAction* action) {
  if (action == nullptr || action->type != POPPLER_ACTION_GOTO_DEST) return 0;
  const PopplerDest* dest = action->goto_dest.dest;
  if (dest == nullptr) return 0;
  if (dest->type != POPPLER_DEST_NAMED) return dest->page_num;
  PopplerDest* named = poppler_document_find_dest(doc, dest->named_dest);
  if (named == nullptr) return 0;
  const int page = named->page_num;
  poppler_dest_free(named);
  return page;
}

// Depth first without recursion, down to kDeepest levels: the levels below
// 3 are only counted, to be dropped later, and poppler's check of each
// entry against its parents costs time in the depth, so an outline nested
// thousands deep would take hours.
constexpr size_t kDeepest = 64;

void ReadOutline(PopplerDocument* doc, PdfInfo& book) {
  std::vector<PopplerIndexIter*> open;
  if (PopplerIndexIter* top = poppler_index_iter_new(doc)) open.push_back(top);
  while (!open.empty()) {
    PopplerAction* action = poppler_index_iter_get_action(open.back());
    const int page = ActionPage(doc, action);
    const std::string title =
        action != nullptr && action->any.title != nullptr ? action->any.title : "";
    poppler_action_free(action);
    if (page >= 1 && page <= book.pages) {
      book.outline.push_back({static_cast<int>(open.size()), page, title});
    } else {
      book.outlineWithoutPage++;
    }
    if (PopplerIndexIter* child = poppler_index_iter_get_child(open.back())) {
      if (open.size() < kDeepest) {
        open.push_back(child);
        continue;
      }
      book.outlineCut = true;
      poppler_index_iter_free(child);
    }
    while (!open.empty() && !poppler_index_iter_next(open.back())) {
      poppler_index_iter_free(open.back());
      open.pop_back();
    }
  }
}

}  // namespace

PdfFile::PdfFile() = default;

PdfFile::~PdfFile() {
  if (doc_ != nullptr) g_object_unref(doc_);
}

bool PdfFile::Open(const std::string& path, std::string& error) {
  // Read once; poppler keeps that buffer, since a copy would double the peak.
  auto* data = new std::string;
  if (!blocks::ReadFile(path, *data, error) || data->empty()) {
    if (error.empty()) error = path + ": the file is empty (0 bytes), not a PDF";
    delete data;
    return false;
  }
  GBytes* bytes = g_bytes_new_with_free_func(
      data->data(), data->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, data);
  GError* gerror = nullptr;
  PopplerDocument* doc = poppler_document_new_from_bytes(bytes, nullptr, &gerror);
  g_bytes_unref(bytes);
  if (doc == nullptr) {
    error = Format("%s: not a PDF that can be read: %s", path.c_str(),
                   gerror != nullptr ? gerror->message : "unknown error");
    if (gerror != nullptr) g_error_free(gerror);
    return false;
  }
  if (doc_ != nullptr) g_object_unref(doc_);
  doc_ = doc;
  info_ = PdfInfo();
  info_.title = Take(poppler_document_get_title(doc));
  info_.author = Take(poppler_document_get_author(doc));
  const int count = poppler_document_get_n_pages(doc);
  if (count <= 0) {
    error = path +
            ": poppler finds no page in the PDF: its page tree is damaged or empty (a /Count "
            "of 0, or one that does not match its pages?)";
    return false;
  }
  info_.pages = count;
  ReadOutline(doc, info_);
  return true;
}

PdfPage PdfFile::Page(int index) const {
  PdfPage p;
  GObjectPtr<PopplerPage> page(doc_ != nullptr ? poppler_document_get_page(doc_, index) : nullptr);
  if (!page) return p;
  p.read = true;
  p.label = Take(poppler_page_get_label(page.get()));
  double width = 0;
  poppler_page_get_size(page.get(), &width, &p.height);
  p.glyphs = PageGlyphs(page.get());
  return p;
}

}  // namespace bookindex
