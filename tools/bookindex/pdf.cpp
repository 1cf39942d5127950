// Reading a PDF with poppler's GLib binding. The file is read here, so a
// file name is never parsed as a URI.

#include "pdf.h"

#include <poppler.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "caption.h"
#include "files.h"
#include "layout.h"
#include "messages.h"
#include "rotation.h"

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

void ReadOutline(PopplerDocument* doc, PdfBook& book) {
  std::vector<PopplerIndexIter*> open;
  if (PopplerIndexIter* top = poppler_index_iter_new(doc)) open.push_back(top);
  while (!open.empty()) {
    PopplerAction* action = poppler_index_iter_get_action(open.back());
    const int page = ActionPage(doc, action);
    const std::string title =
        action != nullptr && action->any.title != nullptr ? action->any.title : "";
    poppler_action_free(action);
    if (page >= 1 && page <= static_cast<int>(book.pages.size())) {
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

// One line, blanks and controls collapsed into single spaces.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string PdfCaption(const std::string& title, const std::string& author) {
  const std::string t = OneLine(title), a = OneLine(author);
  if (t.empty() && a.empty()) return "Volltextsuche";
  return "Volltextsuche im Buch: " + a + (a.empty() || t.empty() ? "" : ": ") + t;
}

bool LooksLikeFileName(const std::string& title) {
  const std::string t = OneLine(title);
  if (t.find_first_of("/\\") != std::string::npos && t.find(' ') == std::string::npos) return true;
  const size_t dot = t.rfind('.');
  if (dot == std::string::npos || dot == 0 || t.size() - dot - 1 < 1 || t.size() - dot - 1 > 4) {
    return false;
  }
  std::string ext;
  for (size_t i = dot + 1; i < t.size(); i++) {
    if (!g_ascii_isalnum(t[i])) return false;
    ext += g_ascii_tolower(t[i]);
  }
  static const char* const kDocuments[] = {"dvi", "pdf", "ps",  "tex",  "doc", "docx", "odt",
                                           "rtf", "txt", "htm", "html", "eps", "indd", "qxd"};
  for (const char* d : kDocuments) {
    if (ext == d) return true;
  }
  // Any other ending names a file only in a title of one word.
  return t.find(' ') == std::string::npos && ext.find_first_of("0123456789") == std::string::npos &&
         g_ascii_isalpha(t[dot - 1]);
}

bool ReadPdf(const std::string& path, PdfBook& book, std::string& error) {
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
  GObjectPtr<PopplerDocument> doc(poppler_document_new_from_bytes(bytes, nullptr, &gerror));
  g_bytes_unref(bytes);
  if (!doc) {
    error = Format("%s: not a PDF that can be read: %s", path.c_str(),
                   gerror != nullptr ? gerror->message : "unknown error");
    if (gerror != nullptr) g_error_free(gerror);
    return false;
  }
  book = PdfBook();
  book.title = Take(poppler_document_get_title(doc.get()));
  book.author = Take(poppler_document_get_author(doc.get()));
  const int count = poppler_document_get_n_pages(doc.get());
  if (count <= 0) {
    error = path +
            ": poppler finds no page in the PDF: its page tree is damaged or empty (a /Count "
            "of 0, or one that does not match its pages?)";
    return false;
  }
  book.pages.resize(static_cast<size_t>(std::max(count, 0)));
  ReadOutline(doc.get(), book);
  // The lines across the page serve only to read a printed contents page,
  // which is looked for in the book's first part.
  const int contentsPages = std::max(10, count / 3);
  for (int i = 0; i < count; i++) {
    GObjectPtr<PopplerPage> page(poppler_document_get_page(doc.get(), i));
    PdfPage& p = book.pages[static_cast<size_t>(i)];
    if (page) {
      p.label = Take(poppler_page_get_label(page.get()));
      const TurnedGlyphs turned = TurnUpright(PageGlyphs(page.get()));
      std::vector<TextBlock> blocks = AssembleBlocks(turned.glyphs[0]);
      double width = 0, height = 0;
      poppler_page_get_size(page.get(), &width, &height);
      p.margins = MarginBlocks(blocks, height);
      // Turned lines go before the foot, so that the text still ends with it.
      for (int d = 1; d < 4; d++) {
        if (turned.glyphs[d].empty()) continue;
        TextBlock b;
        b.text = AssembleText(turned.glyphs[d]);
        blocks.insert(p.margins.foot.empty() ? blocks.end() : blocks.end() - 1, std::move(b));
        p.rotated += turned.glyphs[d].size();
      }
      p.slanted = turned.slanted;
      p.text = JoinBlocks(blocks);
      if (i < contentsPages) p.lines = LinesAcross(turned.glyphs[0]);
      if (book.titlePage == 0 && !turned.glyphs[0].empty()) {
        book.titlePage = i + 1;
        book.titleText = LargestText(turned.glyphs[0]);
        book.titleLanguage = TextLanguage(p.text);
      }
    }
  }
  return true;
}

}  // namespace bookindex
