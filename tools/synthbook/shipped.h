// The figures of the shipped book that the synthetic book is built to: the
// generator constructs each of them exactly, and its test checks the blocks
// against them. Stated here once for both.
#pragma once

#include <cstddef>

namespace synthbook {
namespace shipped {

/* ------------------------------------------------------------ word index */

constexpr size_t kIndexBytes = 825460;
constexpr int kRecords = 15998;
constexpr int kWithShorterKey = 13112;    // keys that begin with another, shorter key
constexpr int kMinKey = 2, kMaxKey = 40;  // key lengths in codes
constexpr int kKeysOfTwo = 106;
constexpr int kTwoCodePrefixes = 413;
constexpr int kFirstCodeCount = 32;     // distinct first codes
constexpr int kCodesUsed = 43;          // the whole alphabet
constexpr int kKeyCodesTotal = 199167;  // makes the block kIndexBytes long
constexpr int kWithCapitals = 9994;
constexpr int kOnePage = 7363;
constexpr int kOver20 = 1250;
constexpr int kOver100 = 274;
constexpr int kPageEntries = 181566;
constexpr int kMaxPageCount = 1567;
constexpr int kFirstIndexPage = 1, kLastPage = 1671;

/* --------------------------------------------------------------- contents */

constexpr size_t kContentsBytes = 19808;
constexpr int kChapters = 27, kSections = 156, kSubsections = 395;
constexpr int kSectionsWithSubs = 107, kLastWithSubs = 22, kSamePage = 125;
constexpr int kFirstPage = 3, kLastHeadingPage = 1661, kInForce = 132;
constexpr size_t kHeadingBytes = 17197;
constexpr int kOddHeadings = 297;
constexpr size_t kMinRecord = 12, kMaxRecord = 72;  // record bytes
// Heading lengths of each level, 1..3.
constexpr size_t kMin[4] = {0, 8, 11, 11}, kMax[4] = {0, 44, 68, 64};
// How often a heading of level a is followed by one of level b.
struct LevelPair {
  int a, b;
  size_t count;
};
constexpr LevelPair kLevelPairs[] = {{1, 2, 27}, {2, 1, 4},  {2, 2, 44}, {2, 3, 107},
                                     {3, 1, 22}, {3, 2, 85}, {3, 3, 288}};

}  // namespace shipped
}  // namespace synthbook
