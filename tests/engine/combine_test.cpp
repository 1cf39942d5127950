// Combination of terms by page distance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "model.h"

// A term's state for the combination: its hit count and its pages.
struct Term {
  int count;  // 0 empty, -1 no hit, 1..101
  // SetTerms marks these whatever count says, so a term with count 0 can still carry pages, as
  // happens in the random test.
  std::vector<int> pages;
};

static const Term kEmpty{0, {}};
static const Term kNoHit{-1, {}};
// The count is 1 however many pages are given; it only has to put the term in use without going
// over 100.
static Term Hits(std::vector<int> pages) { return {1, std::move(pages)}; }

// Loads the three slots of the one workspace. The reset comes first so that nothing from the
// previous case remains, and PageDistance is set separately because CombineTerms receives only the
// workspace. Pages must lie below kMarkCount, as they index pageMarks unchecked.
static void SetTerms(const Term (&terms)[3], int distance) {
  support::ResetEngine();
  for (int t = 0; t < 3; t++) {
    searchWorkspace.hitCounts[t] = terms[t].count;
    for (int p : terms[t].pages) searchWorkspace.pageMarks[t][p] = 1;
  }
  PageDistance = distance;
}

// Lists only bytes equal to 1; the random test compares the raw bytes and so covers other values
// too.
static std::vector<int> Combined() { return MarkedPages(searchWorkspace.combinedMarks); }

// Both ends are included: Span(10, 12) gives 10, 11, 12.
static std::vector<int> Span(int lo, int hi) {
  std::vector<int> pages;
  for (int p = lo; p <= hi; p++) pages.push_back(p);
  return pages;
}

struct CombineCase {
  Term terms[3];
  int distance;
  std::vector<int> marked;
};
static void PrintTo(const Term& t, std::ostream* os) {
  if (t.count == 0) *os << "empty";
  if (t.count == -1) *os << "nohit";
  if (t.count > 100) *os << "over100";
  if (t.count > 0 && t.count <= 100)
    for (size_t i = 0; i < t.pages.size(); i++) *os << (i ? "," : "") << t.pages[i];
}

// The first row of the table prints as "10,40 12 empty at 0".
static void PrintTo(const CombineCase& c, std::ostream* os) {
  for (const Term& t : c.terms) PrintTo(t, os), *os << " ";
  *os << "at " << c.distance;
}

class WorkedExamples : public testing::TestWithParam<CombineCase> {};

TEST_P(WorkedExamples, MarkThePagesOfTheTable) {
  const CombineCase& c = GetParam();
  SetTerms(c.terms, c.distance);
  // True means that enough terms were in use, not that a page was marked: rows with an empty list
  // expect it as well.
  EXPECT_TRUE(CombineTerms(searchWorkspace));
  EXPECT_EQ(searchWorkspace.message, nullptr);
  EXPECT_EQ(Combined(), c.marked);
}

// A marked stretch includes the pages between the hits: 10 and 40 against 12 at distance 30 mark
// 10 to 40, since 12 to 40 is only 28. With three terms the whole stretch must fit: 10, 15 and 20
// fail at 5 because the ends are 10 apart. In the row with {10, 11, 12} and {12, 13} at 1, page 13
// stays out, as page 12 already holds both terms. A no-hit term leaves nothing marked, and a
// negative distance matches not even a shared page.
INSTANTIATE_TEST_SUITE_P(
    Rows, WorkedExamples,
    testing::Values(CombineCase{{Hits({10, 40}), Hits({12}), kEmpty}, 0, {}},
                    CombineCase{{Hits({10, 40}), Hits({12}), kEmpty}, 1, {}},
                    CombineCase{{Hits({10, 40}), Hits({12}), kEmpty}, 2, Span(10, 12)},
                    CombineCase{{Hits({10, 40}), Hits({12}), kEmpty}, 5, Span(10, 12)},
                    CombineCase{{Hits({10, 40}), Hits({12}), kEmpty}, 30, Span(10, 40)},
                    CombineCase{{Hits({10}), Hits({20}), Hits({15})}, 5, {}},
                    CombineCase{{Hits({10}), Hits({20}), Hits({15})}, 10, Span(10, 20)},
                    CombineCase{{Hits({10, 14}), Hits({14}), kEmpty}, 3, {14}},
                    CombineCase{{Hits({10, 14}), Hits({14}), kEmpty}, 5, Span(10, 14)},
                    CombineCase{{Hits({10, 11, 12}), Hits({12, 13}), kEmpty}, 1, Span(11, 12)},
                    CombineCase{{Hits({7}), Hits({7}), Hits({7})}, 0, {7}},
                    CombineCase{{Hits({10}), kNoHit, Hits({10})}, 5, {}},
                    CombineCase{{Hits({1799}), Hits({1790}), kEmpty}, 20, Span(1790, 1799)},
                    // The empty term may stand in any slot.
                    CombineCase{{kEmpty, Hits({10, 40}), Hits({12})}, 2, Span(10, 12)},
                    CombineCase{{Hits({1790}), Hits({1799}), kEmpty}, 8, {}},
                    CombineCase{{Hits({1790}), Hits({1799}), kEmpty}, 9, Span(1790, 1799)},
                    CombineCase{{Hits({0, 5}), Hits({0, 5}), kEmpty}, 0, {0, 5}},
                    CombineCase{{Hits({10}), Hits({12}), kEmpty}, -1, {}},
                    CombineCase{{Hits({10}), Hits({10}), kEmpty}, -9, {}},
                    CombineCase{{kNoHit, kNoHit, kNoHit}, 5, {}},
                    CombineCase{{Hits({3}), kNoHit, kEmpty}, 5, {}}));

struct RefusalCase {
  Term terms[3];
  bool result;
  std::string message;
};
static void PrintTo(const RefusalCase& c, std::ostream* os) {
  for (const Term& t : c.terms) PrintTo(t, os), *os << " ";
}

class Refusals : public testing::TestWithParam<RefusalCase> {};

// combinedMarks stays as it was after false.
TEST_P(Refusals, LeaveTheResultUntouched) {
  const RefusalCase& c = GetParam();
  SetTerms(c.terms, 1);
  // Planted after the reset, so a CombineTerms that cleared the marks before refusing would lose
  // page 77 and fail here.
  searchWorkspace.combinedMarks[77] = 1;
  EXPECT_EQ(CombineTerms(searchWorkspace), c.result);
  EXPECT_EQ(Message(), c.message);
  EXPECT_EQ(Combined(), std::vector<int>{77});
}

static const Term kMany{101, {5, 6}};

// With fewer than two terms in use the result is false without a message, even if the single term
// is over the limit. A no-hit term counts as in use, so kNoHit beside kMany does get the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    testing::Values(RefusalCase{{kEmpty, kEmpty, kEmpty}, false, ""},
                    RefusalCase{{kEmpty, Hits({4}), kEmpty}, false, ""},
                    RefusalCase{{kMany, kEmpty, kEmpty}, false, ""},
                    RefusalCase{{kMany, Hits({5}), kEmpty}, false, kCombineRefused},
                    RefusalCase{{kNoHit, kEmpty, kMany}, false, kCombineRefused},
                    RefusalCase{{kNoHit, kMany, kMany}, false, kCombineRefused}));

TEST(Combine, TermsNotInUseAreWildcardsAfterwards) {
  SetTerms({Hits({3}), kEmpty, Hits({4})}, 1);
  ASSERT_TRUE(CombineTerms(searchWorkspace));
  for (int p = 0; p < kMarkCount; p++) ASSERT_EQ(searchWorkspace.pageMarks[1][p], 0xFF) << p;
  EXPECT_EQ(Combined(), Span(3, 4));
}

// Slots are prepared in order from 0, so a refusal can leave pageMarks partly changed although
// combinedMarks is untouched.
TEST(Combine, RefusalStopsPreparingAtTheTermOverTheLimit) {
  SetTerms({Hits({3}), kMany, kEmpty}, 1);
  EXPECT_FALSE(CombineTerms(searchWorkspace));
  EXPECT_EQ(searchWorkspace.pageMarks[2][0], 0);  // the empty term after it is never filled
  SetTerms({kEmpty, kMany, Hits({3})}, 1);
  EXPECT_FALSE(CombineTerms(searchWorkspace));
  EXPECT_EQ(searchWorkspace.pageMarks[0][0], 0xFF);  // the one before it was
}

// Random pages, densities, distances and empty slots against the model.
TEST(Combine, AgreesWithTheStatementOnRandomTerms) {
  // The fixed seed makes a round number from a failure lead to the same terms on the next run.
  std::mt19937 rng(12345);
  for (int round = 0; round < 3000; round++) {
    Term terms[3];
    int density = 1 + static_cast<int>(rng() % 400);
    for (Term& t : terms) {
      t.count = rng() % 4 == 0 ? 0 : 1;
      int n = static_cast<int>(rng() % 12);
      // About one term in three draws up to density - 1 pages instead of at most 11, which mixes
      // sparse and crowded terms.
      if (rng() % 3 == 0) n = static_cast<int>(rng() % density);
      for (int i = 0; i < n; i++) {
        // About one page in eight comes from the last 40, so that stretches near the end of the
        // marks are exercised.
        int base = static_cast<int>(rng() % 8) == 0 ? kMarkCount - 40 : 0;
        t.pages.push_back(
            std::min(kMarkCount - 1, base + static_cast<int>(rng() % (kMarkCount - base))));
      }
      // A positive count must come with at least one page, so a term that drew none becomes a
      // no-hit term.
      if (t.count == 1 && t.pages.empty()) t.count = -1;
    }
    int distance = static_cast<int>(rng() % 5 == 0 ? rng() % 100 : rng() % 12);
    SetTerms(terms, distance);
    const int counts[3] = {terms[0].count, terms[1].count, terms[2].count};
    // Copied before the call, because CombineTerms overwrites the marks of empty terms with 0xFF
    // and the model needs the original input.
    std::vector<uint8_t> marks[3];
    for (int t = 0; t < 3; t++)
      marks[t].assign(searchWorkspace.pageMarks[t], searchWorkspace.pageMarks[t] + kMarkCount);
    const std::vector<uint8_t>* given[3] = {&marks[0], &marks[1], &marks[2]};
    std::vector<uint8_t> expected;
    const char* message = nullptr;
    const bool want = model::Combine(counts, given, distance, expected, message);
    bool result = CombineTerms(searchWorkspace);
    // No-hit terms count here too. No count exceeds 100 in this test, so two terms in use are
    // enough for true.
    int inUse = (terms[0].count != 0) + (terms[1].count != 0) + (terms[2].count != 0);
    ASSERT_EQ(result, inUse >= 2) << round;
    ASSERT_EQ(result, want) << round;
    if (!result) continue;
    ASSERT_EQ(std::memcmp(expected.data(), searchWorkspace.combinedMarks, kMarkCount), 0)
        << "round " << round << " distance " << distance;
  }
}
