// The eighth stage: the book's two blocks from its pages' words and its
// headings, and the record of the built book.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "margins.h"
#include "numbering.h"
#include "outline.h"
#include "tokenizer.h"

namespace bookindex {

// The built book: its blocks and caption, and what every stage did, for the
// summary. The page numbering (PageNumbering: how, and each page's number)
// is the numbering stage's.
struct BookOutput : PageNumbering {
  std::vector<uint8_t> wordIndex;
  std::vector<uint8_t> contents;
  std::string caption;   // Windows-1252, no line end
  std::string pdfPages;  // the map from printed page to PDF page; empty for text pages
  // For the summary.
  TokenCounts tokens;
  HeadingReport headings;
  int pagesBeforeFirst = 0;     // pages with words mapped below page 1, left out
  int pagesOtherLabel = 0;      // pages with words whose label is no arabic number
  size_t wordsLeftOut = 0;      // the words of those pages
  int headingsBeforeFirst = 0;  // headings on such pages, left out
  int captionReplaced = 0;
  std::string captionFrom;   // where the caption came from, for the summary
  std::string headingsFrom;  // where the headings came from, for the summary
  // What the margins gave: running lines taken out.
  std::vector<RunningLine> running;
  int runningLinesOut = 0;
  int runningLinesOutBy[3] = {0, 0, 0};  // by RunningKind
  std::vector<std::string> notes;        // for the user: what was cut to fit
  size_t rotated = 0, slanted = 0;
};

// The eighth stage: the word index block from the words of each page's
// text (`margins.texts`, after the margins stage) on the page the
// numbering stage gave it (`out.numbers`; `labels` name the pages left
// out). False with `error` naming the rule and the place (page, word).
bool BuildWordIndex(const MarginReading& margins, const std::vector<std::string>& labels,
                    BookOutput& out, std::string& error);

// The contents block from the headings. Headings of a PDF outline
// (`pagesAreIndexes`) are numbered as the book numbers them (NumberOutline,
// by the pages' whole texts) and mapped to the pages' numbers, and refused
// as a whole when their pages go back; a headings file's are printed pages
// already.
bool BuildContentsBlock(const std::vector<OutlineEntry>& read, bool pagesAreIndexes,
                        const MarginReading& margins, const PageMap& map,
                        const HeadingOptions& options, BookOutput& out, std::string& error);

}  // namespace bookindex
