// The triple table: built in the start table's pass, it holds exactly the
// runs of three codes of the keys, and a star term it rules out ends as the
// scan would have ended it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "model.h"

using Words = std::vector<std::string>;

struct Fixture {
  std::vector<uint8_t> block;
  std::vector<blocks::RawRecord> records;  // decoded, for the model
};

// Keys of 2 and 3 codes (none is shorter); several keys of the last prefix (99), the
// triple 9a9 only in a later one; "ab" before "cd" (b, c, d spans two
// keys); the last record's key ends in the triple "9a9".
static Fixture MixedKeys() {
  Fixture f;
  f.block = blocks::WordIndexOf({{"ab", {2}},
                                 {"abc", {3}},
                                 {"cd", {4}},
                                 {W("Kübel"), {5, 6}},
                                 {"Wxyz", {7}},
                                 {W("ßzz"), {8}},
                                 {"99", {9}},
                                 {"990", {10}},
                                 {"999a9", {11, 12}}});
  std::string error;
  EXPECT_TRUE(blocks::DecodeWordIndex(f.block.data(), f.block.size(), f.records, error)) << error;
  return f;
}

// Keys that are not what their display words encode to: the table and the
// scan read the key only. "pqr" and "xyz" are in no key.
static Fixture DisplayNotKey() {
  Fixture f;
  std::string abc, defg;
  model::Encode("abc", abc);
  model::Encode("defg", defg);
  f.records = {{abc, "pqr", {1}}, {defg, "xyzw", {2}}};
  f.block = blocks::EncodeRawWordIndex(f.records);
  return f;
}

TEST(TripleTable, HoldsExactlyTheRunsOfThreeOfTheKeys) {
  for (const Fixture& f : {MixedKeys(), DisplayNotKey()}) {
    Bind({f.block, {}});
    std::set<std::string> expected;
    for (const auto& r : f.records)
      for (size_t i = 0; i + 3 <= r.key.size(); i++) expected.insert(r.key.substr(i, 3));
    int set = 0;
    for (int a = 1; a <= kAlphabetSize; a++) {
      for (int b = 1; b <= kAlphabetSize; b++) {
        for (int c = 1; c <= kAlphabetSize; c++) {
          const unsigned char codes[3] = {static_cast<unsigned char>(a),
                                          static_cast<unsigned char>(b),
                                          static_cast<unsigned char>(c)};
          const bool held = expected.count(std::string(codes, codes + 3)) != 0;
          EXPECT_EQ(TripleOccurs(searchWorkspace, codes), held) << a << "," << b << "," << c;
          set += TripleOccurs(searchWorkspace, codes);
        }
      }
    }
    EXPECT_EQ(set, static_cast<int>(expected.size()));
    EXPECT_GT(set, 0);
  }
}

// Binding another block replaces the table, and no block leaves it empty.
TEST(TripleTable, FollowsTheBlockBound) {
  std::string codes;
  model::Encode("abc", codes);
  const unsigned char* abc = reinterpret_cast<const unsigned char*>(codes.data());
  Bind({MixedKeys().block, {}});
  EXPECT_TRUE(TripleOccurs(searchWorkspace, abc));
  // Bound again without the engine reset in between, as a page that loads
  // another book would.
  static const std::vector<uint8_t> other = blocks::WordIndexOf({{"xyz", {1}}});
  BindBookBlocks(other.data(), nullptr);
  EXPECT_FALSE(TripleOccurs(searchWorkspace, abc));
  Bind({});
  EXPECT_FALSE(TripleOccurs(searchWorkspace, abc));
}

struct StarCase {
  int block;  // 0 MixedKeys, 1 DisplayNotKey
  std::string term;
  Words hits;
  std::string message;
};
static void PrintTo(const StarCase& c, std::ostream* os) {
  *os << c.block << " \"" << Printable(c.term) << '"';
}

class StarTerms : public testing::TestWithParam<StarCase> {};

// The hits, count, message and marks, each as the model's scan gives them,
// in slot 2 after a search with hits in that slot.
TEST_P(StarTerms, AsTheScanGivesThem) {
  const StarCase& c = GetParam();
  const Fixture f = c.block == 0 ? MixedKeys() : DisplayNotKey();
  Bind({f.block, {}});
  Search(c.block == 0 ? "*99" : "*bc", 2);  // leaves marks and a count to clear
  ASSERT_GT(searchWorkspace.hitCounts[2], 0);

  const Words hits = Search(c.term, 2);
  const model::Search want = model::SearchTerm(f.records, c.term);
  EXPECT_EQ(hits, c.hits);
  EXPECT_EQ(Message(), c.message);
  EXPECT_EQ(Message(), want.message == nullptr ? "" : want.message);
  EXPECT_EQ(searchWorkspace.hitCounts[2], want.count);
  EXPECT_EQ(std::vector<uint8_t>(searchWorkspace.pageMarks[2], searchWorkspace.pageMarks[2] + 1800),
            want.marks);
  EXPECT_EQ(hits.size(), want.hits.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarTerms,
    testing::Values(StarCase{0, "*abc", {"abc"}, ""},          // a key of exactly three codes
                    StarCase{0, "*ABC", {"abc"}, ""},          // folded before the table
                    StarCase{0, W("*übe"), {W("Kübel")}, ""},  // the key's first triple but one
                    StarCase{0, W("*kÜb"), {W("Kübel")}, ""},  // the key's first triple
                    StarCase{0, "*xyz", {"Wxyz"}, ""},         // the key's last triple
                    StarCase{0, W("*ßzz"), {W("ßzz")}, ""},    // key of three, first = last
                    StarCase{0, "*9a9", {"999a9"}, ""},        // past the last prefix's first key
                    StarCase{0, "*99a9", {"999a9"}, ""},       // two triples, the last record
                    StarCase{0, "*990", {"990"}, ""},          //
                    StarCase{0, "*99", {"99", "990", "999a9"}, ""},  // two codes: no triple asked
                    StarCase{0, "*bcd", {}, kNotFound},              // across the end of a key
                    StarCase{0, "*abcd", {}, kNotFound},             //
                    StarCase{0, "*zz9", {}, kNotFound},              // across two records
                    StarCase{0, "*xyzw", {}, kNotFound},             // its last triple in no key
                    StarCase{0, "*wxyzz", {}, kNotFound},            //
                    StarCase{0, "*abcab", {}, kNotFound},   // every triple held, not the term
                    StarCase{0, "*ba", {}, kNotFound},      // two codes, scanned
                    StarCase{0, "*a", {}, kShortStarTerm},  //
                    StarCase{0, "*a c", {}, kInvalidTerm},  //
                    StarCase{1, "*pqr", {}, kNotFound},     // in a display word only
                    StarCase{1, "*xyz", {}, kNotFound},     //
                    StarCase{1, "*abc", {"pqr"}, ""},       // in the key under another word
                    StarCase{1, "*efg", {"xyzw"}, ""}));
