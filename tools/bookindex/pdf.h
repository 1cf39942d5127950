// The first stage: reading a PDF through the poppler library. It gives the
// document's title, author and outline, and each page's label, height and
// glyphs with their boxes, as plain records; the layout puts them together.
#pragma once

#include <string>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;

namespace bookindex {

// One glyph as the PDF places it: its characters (UTF-8, one character and
// any combining marks that go with it), its box in points, y growing
// downwards, and its font size (0 when not known). Glyphs are given in the
// order the PDF reader hands them over, in which a word's letters follow
// each other.
struct Glyph {
  std::string text;
  double x1, y1, x2, y2;
  double size = 0;
  bool apart = false;  // the reader put a blank or a line end before it
};

// One heading as read: its depth (1 for a chapter), its page and its title
// in UTF-8. Outline pages are PDF page indexes (from 1); headings file
// pages are printed pages.
struct OutlineEntry {
  int level;
  int page;
  std::string title;
};

// What the document says of itself.
struct PdfInfo {
  int pages = 0;                      // its number of pages
  std::vector<OutlineEntry> outline;  // pages as PDF positions
  int outlineWithoutPage = 0;         // entries that lead to no page, left out
  bool outlineCut = false;            // nested deeper than is read; the deepest left unread
  std::string title, author;          // from the document information, UTF-8
};

// One page as read.
struct PdfPage {
  bool read = false;  // poppler gave the page; an unread page has no label and no text
  std::string label;  // the page label, UTF-8; poppler gives the position when there is none
  double height = 0;  // in points
  std::vector<Glyph> glyphs;
};

// An open PDF, its pages read one at a time so that only one page's glyphs
// are held at once.
class PdfFile {
 public:
  PdfFile();
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // Reads the file, its document information and its outline. False with
  // `error` naming the file when it cannot be read, is no PDF poppler can
  // open, or has no page.
  bool Open(const std::string& path, std::string& error);
  const PdfInfo& Info() const { return info_; }
  // The page at PDF position `index` + 1.
  PdfPage Page(int index) const;

 private:
  PopplerDocument* doc_ = nullptr;
  PdfInfo info_;
};

}  // namespace bookindex
