// The figures of the two blocks, in the terms the blocks are described in:
// bookindex prints them after a build, synthbook after generating its book,
// and both compare a book with the shipped one by them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace blocks {

struct WordIndexFigures {
  size_t size = 0;
  size_t records = 0;
  int minKey = 0, maxKey = 0;
  size_t keysOfTwo = 0;
  std::vector<size_t> keyLengths;  // index: length in codes
  int minPages = 0, maxPages = 0;
  size_t onePage = 0, over20 = 0, over100 = 0;
  int minPage = 0, maxPage = 0;  // INT32_MAX and 0 when no record has a page
  size_t pageEntries = 0;
  size_t withCapitals = 0;
  size_t codesUsed = 0, firstCodes = 0, twoCodePrefixes = 0;
  size_t withShorterKey = 0;  // keys that begin with another, shorter key
};

struct ContentsFigures {
  size_t size = 0;
  size_t records = 0;
  size_t perLevel[4] = {0, 0, 0, 0};  // index 0: any other level
  int firstLevel = 0, firstPage = 0;  // of the first record
  int minPage = 0, maxPage = 0;
  size_t samePage = 0;  // records on the page of the record before
  size_t minRecord = 0, maxRecord = 0;
  size_t oddHeadings = 0, evenHeadings = 0;
  size_t minHeading[4] = {0, 0, 0, 0}, maxHeading[4] = {0, 0, 0, 0};
  std::map<std::pair<int, int>, size_t> levelPairs;  // a record of level a followed by one of b
  std::set<unsigned char> beyondAscii;               // heading bytes from 0x80 up
  size_t maxInForce = 0;  // heading bytes of chapter + section + subsection
  // The longest range line a page could show (its page part 12 characters,
  // "dddd - dddd\t"), judged after the page's last record, and its headings'
  // bytes.
  size_t longestLine = 0, longestLineText = 0;
  int longestLinePage = 0;
  bool numbered = true;  // every heading begins with its number

  size_t Pairs(int a, int b) const;
};

// Both false with the validator's message when the block is faulty.
bool ComputeWordIndexFigures(const std::vector<uint8_t>& block, WordIndexFigures& figures,
                             std::string& error);
bool ComputeContentsFigures(const std::vector<uint8_t>& block, ContentsFigures& figures,
                            std::string& error);

}  // namespace blocks
