// Reading a PDF through the poppler library: its pages' labels and texts,
// its outline and its document information, as plain records.
#pragma once

#include <string>
#include <vector>

#include "margins.h"
#include "outline.h"

namespace bookindex {

struct PdfPage {
  std::string label;  // the page label, UTF-8; poppler gives the position when there is none
  std::string text;   // UTF-8 lines by '\n', blocks by an empty line (AssembleText)
  std::vector<std::string> lines;  // across the page, pieces by '\t' (LinesAcross); only
                                   // in the first part, where a contents page stands
  PageMargins margins;             // the head and foot the text begins and ends with
  size_t rotated = 0;              // glyphs read in lines at 90, 180 or 270 degrees
  size_t slanted = 0;              // glyphs at other angles, left out
};

struct PdfBook {
  std::vector<PdfPage> pages;         // PDF position 1, 2, ...
  std::vector<OutlineEntry> outline;  // pages as PDF positions
  int outlineWithoutPage = 0;         // entries that lead to no page, left out
  bool outlineCut = false;            // nested deeper than is read; the deepest left unread
  std::string title, author;          // from the document information, UTF-8
  int titlePage = 0;                  // the first page with text, by PDF position; 0 for none
  std::string titleText;              // its largest text (LargestText), UTF-8
  char titleLanguage = 0;             // its language (TextLanguage)
};

// Reads the whole book. False with `error` naming the file when it cannot
// be read or is no PDF poppler can open.
bool ReadPdf(const std::string& path, PdfBook& book, std::string& error);

// The window caption made from the document information:
// "Volltextsuche im Buch: AUTHOR: TITLE", either part left out when empty,
// "Volltextsuche" when both are; line breaks and runs of blanks become
// one space.
std::string PdfCaption(const std::string& title, const std::string& author);

// Whether a PDF's title is a file name, as some tools write their input's
// name there ("gerdoc.dvi", "Microsoft Word - brief.doc"): no caption.
bool LooksLikeFileName(const std::string& title);

}  // namespace bookindex
