// A synthetic German-like book at full scale: about 16,000 index words with
// their pages and a contents block of 578 headings, made from a seed alone.
//
// The same seed gives the same book on every machine and library version:
// the generator uses its own random numbers and integer arithmetic only.
// Benchmarks and stress tests use it where the sample book is too small or
// too regular.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "blocks.h"

namespace synthbook {

constexpr uint64_t kDefaultSeed = 1671;

// The book's index words (display form in Windows-1252, pages ascending), in
// no particular order; blocks::BuildWordIndex sorts them.
std::vector<blocks::WordEntry> MakeWords(uint64_t seed = kDefaultSeed);

// The book's headings in block order, numbered, pages never decreasing.
std::vector<blocks::Heading> MakeHeadings(uint64_t seed = kDefaultSeed);

// Both blocks, built and validated; false with the builder's message when a
// block fails its validator (which would be a fault of the generator).
bool MakeBlocks(uint64_t seed, std::vector<uint8_t>& wordIndex, std::vector<uint8_t>& contents,
                std::string& error);

/* ------------------------------------------------------------ statistics */

// The figures by which a word index block is compared with the shipped one.
struct WordIndexStats {
  size_t size = 0;
  size_t records = 0;
  int minKey = 0, maxKey = 0;
  size_t keysOfTwo = 0;
  std::vector<size_t> keyLengths;  // index: length in codes
  int minPages = 0, maxPages = 0;
  size_t onePage = 0, over20 = 0, over100 = 0;
  int minPage = 0, maxPage = 0;
  size_t pageEntries = 0;
  size_t withCapitals = 0;
  size_t codesUsed = 0, firstCodes = 0, twoCodePrefixes = 0;
  size_t withShorterKey = 0;  // keys that begin with another, shorter key
};

struct ContentsStats {
  size_t size = 0;
  size_t records = 0;
  size_t perLevel[4] = {0, 0, 0, 0};  // index 0: any other level
  int minPage = 0, maxPage = 0;
  size_t samePage = 0;  // records on the page of the record before
  size_t minRecord = 0, maxRecord = 0;
  size_t oddHeadings = 0, evenHeadings = 0;
  size_t minHeading[4] = {0, 0, 0, 0}, maxHeading[4] = {0, 0, 0, 0};
  size_t pairs[4][4] = {};  // pairs[a][b]: a record of level a followed by one of b
  size_t maxInForce = 0;    // heading bytes of chapter + section + subsection
  bool numbered = true;     // every heading begins with its number
};

// Both false with the validator's message when the block is faulty.
bool ComputeWordIndexStats(const std::vector<uint8_t>& block, WordIndexStats& stats,
                           std::string& error);
bool ComputeContentsStats(const std::vector<uint8_t>& block, ContentsStats& stats,
                          std::string& error);

// Human-readable tables of the figures.
std::string FormatStats(const WordIndexStats& stats);
std::string FormatStats(const ContentsStats& stats);

}  // namespace synthbook
