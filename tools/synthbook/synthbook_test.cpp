// The synthetic book must stay at the scale of the shipped one, for every
// seed, and be the same bytes for the same seed.

#include "synthbook.h"

#include <gtest/gtest.h>

namespace {

class SynthBookTest : public testing::TestWithParam<uint64_t> {};

TEST_P(SynthBookTest, BlocksPassTheValidatorsAndMatchTheShippedFigures) {
  std::vector<uint8_t> words, contents;
  std::string error;
  ASSERT_TRUE(synthbook::MakeBlocks(GetParam(), words, contents, error)) << error;
  ASSERT_TRUE(blocks::ValidateWordIndex(words.data(), words.size(), error)) << error;
  ASSERT_TRUE(blocks::ValidateContents(contents.data(), contents.size(), error)) << error;

  synthbook::WordIndexStats w;
  ASSERT_TRUE(blocks::ComputeWordIndexFigures(words, w, error)) << error;
  EXPECT_EQ(w.size, 825460u);
  EXPECT_EQ(w.records, 15998u);
  EXPECT_EQ(w.minKey, 2);
  EXPECT_EQ(w.maxKey, 40);
  EXPECT_EQ(w.keysOfTwo, 106u);
  for (size_t n = 0; n < w.keyLengths.size(); n++) {
    if (n != 10 && n != 11) {
      EXPECT_LT(w.keyLengths[n], std::min(w.keyLengths[10], w.keyLengths[11])) << n;
    }
  }
  EXPECT_EQ(w.minPages, 1);
  EXPECT_EQ(w.maxPages, 1567);
  EXPECT_EQ(w.onePage, 7363u);
  EXPECT_EQ(w.over20, 1250u);
  EXPECT_EQ(w.over100, 274u);
  EXPECT_EQ(w.minPage, 1);
  EXPECT_EQ(w.maxPage, 1671);
  EXPECT_EQ(w.pageEntries, 181566u);
  EXPECT_EQ(w.withCapitals, 9994u);
  EXPECT_EQ(w.codesUsed, 43u);
  EXPECT_EQ(w.firstCodes, 32u);
  EXPECT_EQ(w.twoCodePrefixes, 413u);
  EXPECT_EQ(w.withShorterKey, 13112u);

  synthbook::ContentsStats c;
  ASSERT_TRUE(blocks::ComputeContentsFigures(contents, c, error)) << error;
  EXPECT_EQ(c.size, 19808u);
  EXPECT_EQ(c.records, 578u);
  EXPECT_EQ(c.perLevel[0], 0u);
  EXPECT_EQ(c.perLevel[1], 27u);
  EXPECT_EQ(c.perLevel[2], 156u);
  EXPECT_EQ(c.perLevel[3], 395u);
  EXPECT_EQ(c.minPage, 3);
  EXPECT_EQ(c.maxPage, 1661);
  EXPECT_EQ(c.samePage, 125u);
  EXPECT_EQ(c.minRecord, 12u);
  EXPECT_EQ(c.maxRecord, 72u);
  EXPECT_EQ(c.oddHeadings, 297u);
  EXPECT_EQ(c.evenHeadings, 281u);
  EXPECT_EQ(c.minHeading[1], 8u);
  EXPECT_EQ(c.maxHeading[1], 44u);
  EXPECT_EQ(c.minHeading[2], 11u);
  EXPECT_EQ(c.maxHeading[2], 68u);
  EXPECT_EQ(c.minHeading[3], 11u);
  EXPECT_EQ(c.maxHeading[3], 64u);
  const size_t pairs[][3] = {{1, 2, 27}, {2, 1, 4},  {2, 2, 44}, {2, 3, 107},
                             {3, 1, 22}, {3, 2, 85}, {3, 3, 288}};
  for (const auto& p : pairs)
    EXPECT_EQ(c.Pairs(static_cast<int>(p[0]), static_cast<int>(p[1])), p[2])
        << p[0] << " then " << p[1];
  EXPECT_EQ(c.maxInForce, 132u);
  EXPECT_TRUE(c.numbered);
}

TEST_P(SynthBookTest, SameSeedSameBytes) {
  std::vector<uint8_t> w1, c1, w2, c2;
  std::string error;
  ASSERT_TRUE(synthbook::MakeBlocks(GetParam(), w1, c1, error)) << error;
  ASSERT_TRUE(synthbook::MakeBlocks(GetParam(), w2, c2, error)) << error;
  EXPECT_EQ(w1, w2);
  EXPECT_EQ(c1, c2);
  ASSERT_TRUE(synthbook::MakeBlocks(GetParam() + 1, w2, c2, error)) << error;
  EXPECT_NE(w1, w2);
  EXPECT_NE(c1, c2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SynthBookTest, testing::Values(synthbook::kDefaultSeed, 1, 20231));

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
  EXPECT_EQ(s.maxInForce, std::string("1. Eins1.1 Teil1.1.1 Stück").size());
  std::vector<uint8_t> bad = blocks::ContentsOf(
      {{3, 1, "1. Eins"}, {4, 2, "1.1 Teil"}, {6, 1, "2. Zwei"}, {7, 2, "1.2 Teil"}});
  ASSERT_TRUE(blocks::ComputeContentsFigures(bad, s, error)) << error;
  EXPECT_FALSE(s.numbered);
}

}  // namespace
