// The synthetic book must stay at the scale of the shipped one, for every
// seed, and be the same bytes for the same seed.

#include "synthbook.h"

#include <gtest/gtest.h>

#include "shipped.h"

namespace {

// Runs the synthetic book through one figures test per seed, the parameter being the seed itself.
// Each run builds both blocks, validates them, computes their figures from the bytes and compares
// these with the constants of the shipped book. The two plain tests further down stand outside the
// fixture: one compares the bytes of whole books, the other feeds small handmade contents blocks
// to the figure computation.
class SynthBookTest : public testing::TestWithParam<uint64_t> {};

TEST_P(SynthBookTest, BlocksPassTheValidatorsAndMatchTheShippedFigures) {
  using namespace synthbook::shipped;
  std::vector<uint8_t> words, contents;
  std::string error;
  ASSERT_TRUE(synthbook::MakeBlocks(GetParam(), words, contents, error)) << error;
  // MakeBlocks reports its own validation; checking the returned bytes again keeps this test
  // independent of that report. ASSERT ends the test here, so no figures are computed from a
  // rejected block.
  ASSERT_TRUE(blocks::ValidateWordIndex(words.data(), words.size(), error)) << error;
  ASSERT_TRUE(blocks::ValidateContents(contents.data(), contents.size(), error)) << error;

  synthbook::WordIndexStats w;
  ASSERT_TRUE(blocks::ComputeWordIndexFigures(words, w, error)) << error;
  EXPECT_EQ(w.size, kIndexBytes);
  // The braces turn the constant into size_t for a comparison of like types, and refuse a negative
  // constant at compile time.
  EXPECT_EQ(w.records, size_t{kRecords});
  EXPECT_EQ(w.minKey, kMinKey);
  EXPECT_EQ(w.maxKey, kMaxKey);
  EXPECT_EQ(w.keysOfTwo, size_t{kKeysOfTwo});
  // German vocabulary: keys of 10 and 11 codes are the commonest.
  for (size_t n = 0; n < w.keyLengths.size(); n++) {
    // Lengths 10 and 11 are not ranked against each other, but every other length must stay
    // strictly below the rarer of the two: with counts of 900 and 950, another length may reach
    // 899 at most.
    if (n != 10 && n != 11) {
      EXPECT_LT(w.keyLengths[n], std::min(w.keyLengths[10], w.keyLengths[11])) << n;
    }
  }
  EXPECT_EQ(w.minPages, 1);
  EXPECT_EQ(w.maxPages, kMaxPageCount);
  EXPECT_EQ(w.onePage, size_t{kOnePage});
  EXPECT_EQ(w.over20, size_t{kOver20});
  EXPECT_EQ(w.over100, size_t{kOver100});
  EXPECT_EQ(w.minPage, kFirstIndexPage);
  EXPECT_EQ(w.maxPage, kLastPage);
  EXPECT_EQ(w.pageEntries, size_t{kPageEntries});
  EXPECT_EQ(w.withCapitals, size_t{kWithCapitals});
  EXPECT_EQ(w.codesUsed, size_t{kCodesUsed});
  EXPECT_EQ(w.firstCodes, size_t{kFirstCodeCount});
  EXPECT_EQ(w.twoCodePrefixes, size_t{kTwoCodePrefixes});
  EXPECT_EQ(w.withShorterKey, size_t{kWithShorterKey});

  synthbook::ContentsStats c;
  ASSERT_TRUE(blocks::ComputeContentsFigures(contents, c, error)) << error;
  const size_t records = kChapters + kSections + kSubsections;
  EXPECT_EQ(c.size, kContentsBytes);
  EXPECT_EQ(c.records, records);
  EXPECT_EQ(c.perLevel[0], 0u);
  EXPECT_EQ(c.perLevel[1], size_t{kChapters});
  EXPECT_EQ(c.perLevel[2], size_t{kSections});
  EXPECT_EQ(c.perLevel[3], size_t{kSubsections});
  EXPECT_EQ(c.minPage, kFirstPage);
  EXPECT_EQ(c.maxPage, kLastHeadingPage);
  EXPECT_EQ(c.samePage, size_t{kSamePage});
  EXPECT_EQ(c.minRecord, kMinRecord);
  EXPECT_EQ(c.maxRecord, kMaxRecord);
  EXPECT_EQ(c.oddHeadings, size_t{kOddHeadings});
  EXPECT_EQ(c.evenHeadings, records - kOddHeadings);
  // Starts at 1 because level 0 holds no headings, as checked above.
  for (int level = 1; level <= 3; level++) {
    EXPECT_EQ(c.minHeading[level], kMin[level]) << level;
    EXPECT_EQ(c.maxHeading[level], kMax[level]) << level;
  }
  for (const LevelPair& p : kLevelPairs)
    EXPECT_EQ(c.Pairs(p.a, p.b), p.count) << p.a << " then " << p.b;
  EXPECT_EQ(c.maxInForce, size_t{kInForce});
  EXPECT_TRUE(c.numbered);
}

// The figures are exact, so a seed added here must reach the same counts and sizes, not merely
// similar ones.
INSTANTIATE_TEST_SUITE_P(Seeds, SynthBookTest, testing::Values(synthbook::kDefaultSeed, 1, 20231));

// Determinism needs one seed, not every seed of the figures: each book costs
// seconds under the sanitizers.
TEST(SynthBookSeedTest, SameSeedSameBytesOtherSeedOtherBytes) {
  std::vector<uint8_t> w1, c1, w2, c2;
  std::string error;
  ASSERT_TRUE(synthbook::MakeBlocks(synthbook::kDefaultSeed, w1, c1, error)) << error;
  ASSERT_TRUE(synthbook::MakeBlocks(synthbook::kDefaultSeed, w2, c2, error)) << error;
  EXPECT_EQ(w1, w2);
  EXPECT_EQ(c1, c2);
  ASSERT_TRUE(synthbook::MakeBlocks(synthbook::kDefaultSeed + 1, w2, c2, error)) << error;
  EXPECT_NE(w1, w2);
  EXPECT_NE(c1, c2);
}

// The figures are computed from the block, not taken from the generator: a
// heading numbered under the wrong chapter is noticed.
TEST(SynthBookStatsTest, NoticesAHeadingNumberedOutOfPlace) {
  std::string error;
  synthbook::ContentsStats s;
  std::vector<uint8_t> good = blocks::ContentsOf({{3, 1, "1. Eins"},
                                                  {4, 2, "1.1 Teil"},
                                                  {5, 3, "1.1.1 Stück"},
                                                  {6, 1, "2. Zwei"},
                                                  {7, 2, "2.1 Teil"}});
  ASSERT_TRUE(blocks::ComputeContentsFigures(good, s, error)) << error;
  EXPECT_TRUE(s.numbered);
  // The longest chain in force is chapter, section and subsection together, texts only, without
  // separators. The later pair "2. Zwei" and "2.1 Teil" is shorter. Measuring the literal keeps
  // the expected size right however the source encodes the umlaut.
  EXPECT_EQ(s.maxInForce, std::string("1. Eins1.1 Teil1.1.1 Stück").size());
  // "1.2 Teil" would rightly follow "1.1 Teil", but chapter 2 has begun by then, so "2.1" is due.
  std::vector<uint8_t> bad = blocks::ContentsOf(
      {{3, 1, "1. Eins"}, {4, 2, "1.1 Teil"}, {6, 1, "2. Zwei"}, {7, 2, "1.2 Teil"}});
  // Wrong numbering is a figure, not a failure: the call still succeeds and only the flag changes.
  ASSERT_TRUE(blocks::ComputeContentsFigures(bad, s, error)) << error;
  EXPECT_FALSE(s.numbered);
}

}  // namespace
