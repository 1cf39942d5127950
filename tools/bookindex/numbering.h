// The fourth stage: numbering a book's pages by their labels, by the numbers
// they print where its PDF has no page labels, or by their positions.
#pragma once

#include <string>
#include <vector>

#include "margins.h"

namespace bookindex {

struct FolioNumbers {
  bool used = false;  // the folios number the pages; otherwise `why` says why not
  std::string why;
  std::vector<int> numbers;  // per page: the page its words go to, 0 where left out
  int read = 0;              // pages whose folio was read
  int unread = 0;            // pages with text whose folio was not, numbered from their neighbours
  int roman = 0;             // pages with roman folios (front matter), left out
};

// The pages' numbers from their folios (`hasText` one per page): an arabic
// folio is its page; a roman one, front matter, is left out; a page whose
// folio was not read goes on from the folio before it (an unnumbered page
// within the book, the last pages), or counts back from the one after it
// before the first arabic folio (a title page, an empty page before page
// 1; below 1 it is left out). Folios number the book when they are read on
// at least half the pages with text and their arabic numbers never go back.
FolioNumbers NumberByFolios(const std::vector<Folio>& folios, const std::vector<bool>& hasText);

// Page numbers from page indexes (the first PDF or text page is index 1):
// printed = index + offset. Used for text pages, and for a PDF's pages where
// its labels do not number them.
struct PageMap {
  int offset = 0;
  int Printed(int index) const { return index + offset; }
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

// How a book's pages are numbered, and what the margins gave, for the
// summary: folios read and not, why they do not number the book, pages
// where they and the labels differ.
struct PageNumbering {
  Numbering numbering = Numbering::kText;
  std::vector<int> numbers;            // per page: the page its words go to, below 1 left out
  std::vector<PageNumber> firstPages;  // the first few
  int foliosRead = 0, foliosUnread = 0;
  std::string foliosWhy;
  int labelsDiffer = 0;
  std::string labelsDifferFirst;
};

// A label that is an arabic number (ParseNumber): its value; otherwise 0.
int ArabicLabel(const std::string& label);

// The fourth stage: the number each page's words go to. `labels` are a
// PDF's page labels, one per page of `margins`, or none for text pages.
// Where a PDF's labels differ from its positions, a page labelled with an
// arabic number is that page, and pages with other labels are left out; a
// `map` offset then contradicts the labels and is refused unless
// `positions` is set. Without such labels the page numbers printed in the
// margins number the pages (NumberByFolios) where they can be read, under
// the same rule for an offset. False with `error` naming the rule.
bool NumberPages(const std::vector<std::string>& labels, bool positions, const PageMap& map,
                 const MarginReading& margins, PageNumbering& out, std::string& error);

// Headings that name printed pages (a headings file's) at the PDF
// positions of those pages by `numbers` (PageNumbering::numbers), each at
// the first page so numbered; a heading of a page no position has is left
// out.
std::vector<OutlineEntry> AtPositions(const std::vector<OutlineEntry>& headings,
                                      const std::vector<int>& numbers);

}  // namespace bookindex
