// The books the benchmarks run on, and the terms that make each operation do
// its most work on them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "blocks.h"
#include "engine.h"

namespace bench {

struct Book {
  std::string name;  // "synthetic" or "sample"
  std::vector<uint8_t> wordIndex, contents;
  std::vector<blocks::RawRecord> records;  // decoded, in block order
  std::vector<blocks::Heading> headings;
  std::vector<size_t> offsets;  // offset of each record in wordIndex
};

// The synthetic book of the default seed.
bool MakeSyntheticBook(Book& book, std::string& error);
// A book from its two block files; false when they cannot be read or fail
// their validators.
bool ReadBook(const std::string& name, const std::string& wordIndexPath,
              const std::string& contentsPath, Book& book, std::string& error);

// Resets the engine (support::ResetEngine) and binds the book's blocks to its
// global workspace, as start-up does.
void BindBook(const Book& book);

// The record index of a hit of the bound book.
int RecordIndex(const Book& book, const IndexRecord* hit);

// A term as typed: the characters of its codes, with "*" in front for a
// star term.
std::string TypedTerm(const std::string& codes, bool star = false);

// Terms chosen per book, as typed.
struct Terms {
  std::string prefix1;     // one code, most words behind it
  std::string prefix2;     // two codes, most words behind them
  std::string prefixLong;  // the last key of the largest two-code group: the longest walk
  std::string prefixMid;   // a long key in the middle of that group: a typical walk
  std::string star2None;   // two codes that no key holds: the whole block scanned
  std::string star3None;   // three codes that no key holds
  std::string star4None;   // four codes no key holds, each run of three held: a full scan
  std::string star2Many;   // two codes held by more than 100 keys
  std::string star3Many;   // three codes held by more than 100 keys
  std::string star2Full;   // two codes held by 50..100 keys, the last near the end: a full scan
  std::string combine[3];  // three terms of 90..100 hits with many pages each
  std::vector<int> lineRecords;  // 100 records whose hit lines are the longest
  // The worst keystroke: star2Full typed into the first field while the two
  // others hold these terms, at this distance: of the prefixes of at most
  // 100 words with the most pages, the pair and distance that list the most
  // ranges.
  std::string partners[2];
  int keystrokeDistance = 0;
};
// Binds the book to the global workspace to try the keystroke's terms.
Terms ChooseTerms(const Book& book);

// Our side of a search, as the term-change handler drives it: the hits
// delivered, in order, as record indexes.
std::vector<int> OurSearch(const Book& book, SearchWorkspace& ws, TermSlot slot,
                           const std::string& typed);

// What OnTermChanged asks of the engine for one keystroke, without the
// controls: the search, every hit line, the combination and the listing.
// Returns the bytes of all lines built.
size_t EngineKeystroke(SearchWorkspace& ws, const std::string& typed, TermSlot slot);

// Searches terms into slots of the global workspace of the bound book: the
// three combination terms into slots 0..2, the keystroke's partners into
// slots 1 and 2.
void SearchCombinationTerms(const Terms& terms);
void SearchKeystrokePartners(const Terms& terms);

// Sets every byte of marks for the pages given, 0 elsewhere.
void MarksOf(const std::vector<int>& pages, unsigned char* marks);

}  // namespace bench
