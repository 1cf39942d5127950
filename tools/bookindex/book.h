// From a book's page texts and headings to its two blocks and caption.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outline.h"
#include "tokenizer.h"

namespace bookindex {

// Printed page numbers from page indexes (the first PDF or text page is
// index 1): printed = index + offset.
struct PageMap {
  int offset = 0;
  int Printed(int index) const { return index + offset; }
};

struct BookInput {
  std::vector<std::string> pages;      // UTF-8 text of page index 1, 2, ...
  std::vector<OutlineEntry> headings;  // as read
  bool headingPagesAreIndexes = true;  // outline pages are mapped, file pages are not
  std::string caption;                 // UTF-8, one line
};

struct BookOutput {
  std::vector<uint8_t> wordIndex;
  std::vector<uint8_t> contents;
  std::string caption;  // Windows-1252, no line end
  // For the summary.
  TokenCounts tokens;
  HeadingReport headings;
  int pagesBeforeFirst = 0;     // pages mapped below printed page 1, left out
  int headingsBeforeFirst = 0;  // headings on such pages, left out
  int captionReplaced = 0;
};

// Builds and validates both blocks and the caption. False with `error`
// naming the rule and the place (page, word, heading) on a faulty input or
// result; `out` is then unusable.
bool BuildBook(const BookInput& input, const PageMap& map, const HeadingOptions& options,
               BookOutput& out, std::string& error);

// Writes DIR/wordindex.bin, DIR/contents.bin and DIR/caption.txt through
// temporary files moved into place together: after a failure all three are
// the old ones (or absent, as before) and no partial file is left behind.
bool WriteBook(const std::string& dir, const BookOutput& book, std::string& error);

// Splits text at form feeds into pages; a final form feed ends the last
// page rather than beginning an empty one.
std::vector<std::string> SplitPages(const std::string& text);

}  // namespace bookindex
