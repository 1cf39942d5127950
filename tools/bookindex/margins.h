// What a book prints in its top and bottom margins: the number of each page
// (its folio) and running heads and footers, which repeat on most pages
// and are no words of the page they stand on.
#pragma once

#include <string>
#include <vector>

#include "layout.h"
#include "text_rules.h"

namespace bookindex {

// The texts of a page's first and last blocks where they stand in its
// margins, apart from everything else on the page; empty for none.
struct PageMargins {
  std::string head, foot;              // empty for none
  double headTop = 0, footBottom = 0;  // where they stand, y growing downwards
};

// The head and foot among a page's upright blocks (AssembleBlocks) on a
// page `height` points high: a block of at most three lines above all
// others in the top fifth of the page, and one below all others in the
// bottom fifth.
PageMargins MarginBlocks(const std::vector<TextBlock>& blocks, double height);

// The number a page prints; value 0 when none was read.
struct Folio {
  int value = 0;
  bool roman = false;
  bool upper = false;  // a roman one in capitals
};

// The folio as printed ("7", "iv", "IV"); empty when none was read.
std::string FolioText(const Folio& folio);

// Why a line is a running line: it repeats over the whole book (or one
// side of it), over a run of pages or as the title of the chapter or
// section in force, or it is a small line set close above (below) the
// body that repeats as either of those.
enum class RunningKind { kBookWide, kPerChapter, kNearBody };

struct RunningLine {
  std::string text;  // UTF-8 as printed on its first page, a changing number as '#'
  bool head = true;  // in the top margin; otherwise in the bottom one
  int pages = 0;     // the pages it was taken out of
  RunningKind kind = RunningKind::kBookWide;
};

struct MarginReading {
  std::vector<Folio> folios;         // one per page
  std::vector<std::string> whole;    // each page's whole text: head, body, turned lines, foot
  std::vector<std::string> texts;    // each page's text without its running lines and folio
  std::vector<RunningLine> running;  // running heads and footers, folio lines not among them
  int linesOut = 0;                  // running lines taken out, over all pages
  int linesOutBy[3] = {0, 0, 0};     // of them, by RunningKind
  std::vector<char> turnGoesOn;      // per page: a word broken at its end may go on the next
};

// The third stage: the margins of a book's laid-out pages. A page's head
// and foot are its first and last blocks where they stand in its margins
// (MarginBlocks). A folio is a number (arabic, or roman in either case) on
// a head or foot line that goes on by one from page to page: the same
// number less the PDF position on a page close by. A head or foot line is
// a running line, left out of the pages' texts, when with its numbers set
// aside it stands
// - on most pages, or on most of the left-hand or of the right-hand pages;
// - on a run of at least three pages, each within two of the one before
//   (left and right heads), where it holds three letters and stands in
//   the book's head (foot) band or carries the folio; on two such pages
//   where it stands where the running lines so found stand (a chapter of
//   two pages), unless it is a title of `titles` printed on the page;
// - where it is the title of the chapter or a section in force, of
//   `titles` (an outline, pages as PDF positions); on the title's own page
//   only where that page prints it twice, so the heading keeps its words.
// A small first (last) line of the first (last) block in the top (bottom)
// fifth, in type at most 0.8 times the next line's, is a line of its own
// near the body, running by either of the first two. A folio is taken out
// of its line wherever it stands. A head (foot) the layout took into the
// body's first (last) block is read apart from it where its lines stand
// where the book's running heads (feet) stand on at least three pages.
// The texts are put together after that, from the blocks: head, body, the
// lines read turned, foot.
MarginReading ReadMargins(const std::vector<LaidOutPage>& pages,
                          const std::vector<OutlineEntry>& titles = {});

// Text pages, which have no margins: their texts as they are.
MarginReading PlainPages(const std::vector<std::string>& pages);

}  // namespace bookindex
