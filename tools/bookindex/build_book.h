// From a book's page texts and headings to its two blocks and caption.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "margins.h"
#include "outline.h"
#include "tokenizer.h"

namespace bookindex {

// Page numbers from page indexes (the first PDF or text page is index 1):
// printed = index + offset. Used for text pages, and for a PDF's pages where
// its labels do not number them.
struct PageMap {
  int offset = 0;
  int Printed(int index) const { return index + offset; }
};

struct BookInput {
  std::string source;                  // the PDF or text file, for messages; may be empty
  std::vector<std::string> pages;      // UTF-8 text of page index 1, 2, ...
  std::vector<std::string> labels;     // a PDF's page labels, one per page; none for text pages
  bool positions = false;              // number a PDF's pages by position despite its labels
  std::vector<OutlineEntry> headings;  // as read
  int headingsLeftOut = 0;             // read and left out before, as their pages are front matter
  bool headingPagesAreIndexes = true;  // outline pages are mapped, file pages are not
  std::string caption;                 // UTF-8, one line
  std::vector<PageMargins> margins;    // a PDF's heads and feet, one per page; none for text pages
  size_t rotated = 0, slanted = 0;     // glyphs read turned upright, and left out as slanted
};

// How the pages were numbered, for the summary.
enum class Numbering {
  kText,            // text pages: index + offset
  kLabels,          // a PDF's arabic page labels
  kNoLabels,        // a PDF whose labels are its positions (or that has none) and whose printed
                    // page numbers were not read: position + offset
  kPositionsAsked,  // a PDF with labels or printed numbers, numbered by position + offset as asked
  kFolios           // a PDF without labels, by the page numbers printed in its margins
};

// One of the first pages, for the summary.
struct PageNumber {
  int index;
  std::string label;  // its label, or the number it prints where those number the pages; empty
                      // for text pages and for a page that prints none
  int page;           // the page its words go to; 0 when they are left out
};

struct BookOutput {
  std::vector<uint8_t> wordIndex;
  std::vector<uint8_t> contents;
  std::string caption;  // Windows-1252, no line end
  // For the summary.
  TokenCounts tokens;
  HeadingReport headings;
  Numbering numbering = Numbering::kText;
  std::vector<PageNumber> firstPages;  // the first few
  int pagesBeforeFirst = 0;            // pages with words mapped below page 1, left out
  int pagesOtherLabel = 0;             // pages with words whose label is no arabic number
  size_t wordsLeftOut = 0;             // the words of those pages
  int headingsBeforeFirst = 0;         // headings on such pages, left out
  int captionReplaced = 0;
  std::string captionFrom;   // where the caption came from, for the summary
  std::string headingsFrom;  // where the headings came from, for the summary
  // What the margins gave: folios read and not, why they do not number the
  // book, pages where they and the labels differ, running lines taken out.
  int foliosRead = 0, foliosUnread = 0;
  std::string foliosWhy;
  int labelsDiffer = 0;
  std::string labelsDifferFirst;
  std::vector<RunningLine> running;
  int runningLinesOut = 0;
  size_t rotated = 0, slanted = 0;
};

// Builds and validates both blocks and the caption. Where a PDF's labels
// differ from its positions, a page labelled with an arabic number is that
// page, and pages with other labels are left out; a `map` offset then
// contradicts the labels and is refused unless `input.positions` is set.
// Without such labels the page numbers printed in the margins number the
// pages (NumberByFolios) where they can be read, under the same rule for an
// offset. Running heads and footers and the folios are no words of a page
// (ReadMargins).
// Headings of a PDF outline are numbered as the book numbers them
// (NumberOutline) and refused as a whole when their pages go back. False with `error`
// naming the rule and the place (page, word, heading) on a faulty input or
// result; `out` is then unusable.
bool BuildBook(const BookInput& input, const PageMap& map, const HeadingOptions& options,
               BookOutput& out, std::string& error);

// Splits text at form feeds into pages; a final form feed ends the last
// page rather than beginning an empty one.
std::vector<std::string> SplitPages(const std::string& text);

}  // namespace bookindex
