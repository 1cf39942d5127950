// Term search: prefix and star mode, the 100-hit limit, counts, marks and
// messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

using Words = std::vector<std::string>;

static const std::string kKuerbis = W("Kürbis");

// Four words share the prefix Kürbis and the fifth parts from them at its fourth letter. Page 345
// belongs to two records, so a union of pages differs from a plain list of them.
static Book FiveRecords() {
  return {blocks::WordIndexOf({{kKuerbis, {12, 345}},
                               {kKuerbis + "kern", {13}},
                               {kKuerbis + W("kernöl"), {14, 345}},
                               {kKuerbis + "suppe", {100, 101, 102}},
                               {W("Kürschner"), {7}}}),
          {}};
}

struct SearchCase {
  std::string term;
  Words hits;
  // -1 after a search that failed with a message, 0 for an empty term, which is no failure.
  int count;
  std::string message;
};
static void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << '"' << Printable(c.term) << '"';
}

class FiveRecordSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(FiveRecordSearch, HitsCountAndMessage) {
  const SearchCase& c = GetParam();
  Bind(FiveRecords());
  // Slot 1 is searched so that the check of slot 0 below can show a write to the wrong slot.
  EXPECT_EQ(Search(c.term, 1), c.hits);
  EXPECT_EQ(searchWorkspace.hitCounts[1], c.count);
  EXPECT_EQ(Message(), c.message);
  EXPECT_EQ(searchWorkspace.hitCounts[0], 0);  // other slots untouched
}

// In block order, which is also the order of the hits. It must stay below kKuerbis, because
// objects of one file are initialized in the order of their definitions.
static const Words kAllFive = {kKuerbis, kKuerbis + "kern", kKuerbis + W("kernöl"),
                               kKuerbis + "suppe", W("Kürschner")};

// Letter case does not matter, and a term longer than the word it begins with finds nothing. A
// star term matches anywhere in a word: "*ER" finds the two kern words and Kürschner. After the
// star at least two characters are needed, and a second star or a blank is invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, FiveRecordSearch,
    testing::Values(
        SearchCase{W("kürbis"), Words(kAllFive.begin(), kAllFive.begin() + 4), 4, ""},
        SearchCase{W("KÜRBISK"), {kAllFive[1], kAllFive[2]}, 2, ""},
        SearchCase{W("kürbissuppen"), {}, -1, kNotFound}, SearchCase{W("küz"), {}, -1, kNotFound},
        SearchCase{"kx", {}, -1, kNotFound}, SearchCase{W("kü"), kAllFive, 5, ""},
        SearchCase{"k", kAllFive, 5, ""}, SearchCase{"*biskern", {kAllFive[1], kAllFive[2]}, 2, ""},
        SearchCase{"*bissu", {kAllFive[3]}, 1, ""},
        SearchCase{"*ER", {kAllFive[1], kAllFive[2], kAllFive[4]}, 3, ""},
        SearchCase{"*", {}, -1, kShortStarTerm}, SearchCase{"*k", {}, -1, kShortStarTerm},
        SearchCase{W("*é"), {}, -1, kInvalidTerm},  // the character test comes first
        SearchCase{"*k k", {}, -1, kInvalidTerm}, SearchCase{"k*r", {}, -1, kInvalidTerm},
        SearchCase{"**bis", {}, -1, kInvalidTerm}, SearchCase{"*xyz", {}, -1, kNotFound},
        SearchCase{"", {}, 0, ""}));

TEST(Search, MarksAreTheUnionOfTheHitsPages) {
  Bind(FiveRecords());
  Search(W("kürbisk"), 2);
  // Page 13 comes from Kürbiskern, 14 and 345 from Kürbiskernöl.
  EXPECT_EQ(MarkedPages(searchWorkspace.pageMarks[2]), (std::vector<int>{13, 14, 345}));
  // A failing search clears the slot's marks and count.
  Search(W("kürbisx"), 2);
  EXPECT_EQ(searchWorkspace.hitCounts[2], -1);
  // Compares the raw bytes, since MarkedPages would pass over a leftover value other than 1.
  // ASSERT stops at the first wrong page.
  for (int p = 0; p < kMarkCount; p++) ASSERT_EQ(searchWorkspace.pageMarks[2][p], 0) << p;
}

TEST(Search, DisplayWordSearchedAgainGivesItsRecordFirst) {
  Book book = FiveRecords();
  Bind(book);
  // Kürbis is also the beginning of three other words, but the shorter key stands first in the
  // block, so each word leads to its own record. The term is set anew each time because a search
  // rewrites the term text.
  for (const IndexRecord* r = searchWorkspace.indexStart; r; r = NextIndexRecord(r)) {
    std::string word = RecordDisplayWord(r);
    SetTerm(word);
    EXPECT_EQ(FindFirstHit(searchWorkspace, 0), r) << word;
  }
}

// n words that all begin with "wort", plus neighbours on either side.
static Book WordsWithPrefix(int n) {
  std::vector<blocks::WordEntry> entries = {{"worst", {1}}, {"wortz", {2}}};
  // Each word has a page of its own, from 10 upwards, so the marks tell exactly which words were
  // hits. Pages 1 and 2 would give away a neighbour.
  for (int i = 0; i < n; i++) entries.push_back({"wort" + std::to_string(1000 + i), {i + 10}});
  return {blocks::WordIndexOf(entries), {}};
}

struct LimitCase {
  int matching;
  const char* term;
  int listed;
  // 101 stands for more than 100 and does not grow further: 150 matching words give 101 as well.
  int count;
  std::string message;
};
static void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.matching << " words, " << c.term;
}

class HitLimit : public testing::TestWithParam<LimitCase> {};

// The 101st hit is neither counted nor marked; exactly 100 hits end with no message.
TEST_P(HitLimit, StopsAfterTheHundredth) {
  const LimitCase& c = GetParam();
  Bind(WordsWithPrefix(c.matching));
  Words hits = Search(c.term);
  EXPECT_EQ(static_cast<int>(hits.size()), c.listed);
  EXPECT_EQ(searchWorkspace.hitCounts[0], c.count);
  EXPECT_EQ(Message(), c.message);
  std::vector<int> marked = MarkedPages(searchWorkspace.pageMarks[0]);
  // One page per word makes the number of marks equal the number of listed hits. It must be an
  // ASSERT, since back() on an empty vector is undefined.
  ASSERT_EQ(static_cast<int>(marked.size()), c.listed);
  // With 100 listed hits the last page is 109; a marked 101st hit would add page 110.
  EXPECT_EQ(marked.back(), 10 + c.listed - 1);
}

// 100 and 101 matching words lie on either side of the limit, tried in prefix mode and in star
// mode.
INSTANTIATE_TEST_SUITE_P(Cases, HitLimit,
                         testing::Values(LimitCase{100, "wort1", 100, 100, ""},
                                         LimitCase{101, "wort1", 100, 101, kTooManyHits},
                                         LimitCase{150, "wort1", 100, 101, kTooManyHits},
                                         LimitCase{100, "*ort1", 100, 100, ""},
                                         LimitCase{101, "*ort1", 100, 101, kTooManyHits}));

TEST(Search, ZeroPageRecordIsAHitThatMarksNothing) {
  Bind({blocks::EncodeRawWordIndex({{"\x03\x05", "ab", {}}}), {}});
  EXPECT_EQ(Search("ab"), Words{"ab"});
  EXPECT_EQ(searchWorkspace.hitCounts[0], 1);
  EXPECT_TRUE(MarkedPages(searchWorkspace.pageMarks[0]).empty());
}

// A page beyond the marks is skipped when marking: nothing is written past
// the slot's 1800 bytes, and the hit still counts.
TEST(Search, PageBeyondTheMarksIsNotMarked) {
  // 1799 is the last page that has a mark, 1800 the first beyond, and 65535 the largest number a
  // 16-bit page can hold.
  Bind({blocks::EncodeRawWordIndex({{"\x03\x05", "ab", {5, 1799, 1800, 65535}}}), {}});
  searchWorkspace.pageMarks[1][0] = 0x5A;  // the byte right after slot 0's marks
  EXPECT_EQ(Search("ab", 0), Words{"ab"});
  EXPECT_EQ(searchWorkspace.hitCounts[0], 1);
  EXPECT_EQ(MarkedPages(searchWorkspace.pageMarks[0]), (std::vector<int>{5, 1799}));
  EXPECT_EQ(searchWorkspace.pageMarks[1][0], 0x5A);
}

// The star is removed by moving the rest of the text, terminator included.
TEST(Search, LeadingStarIsMovedOut) {
  Bind(FiveRecords());
  SetTerm("*bis");
  FindFirstHit(searchWorkspace, 0);
  EXPECT_TRUE(searchWorkspace.starMode);
  EXPECT_EQ(searchWorkspace.termLength, 3u);
  // The text now holds the codes of b, i and s instead of letters, so the same search cannot be
  // started again without SetTerm.
  EXPECT_EQ(std::string(searchWorkspace.termText), "\x05\x0C\x17");
}

TEST(Search, LongestTermsStayInsideTheBuffer) {
  Bind(FiveRecords());
  // 999 characters are the longest term that leaves room for the terminator; the star term below
  // reaches the same length with its star.
  std::string longTerm(999, 'k');
  EXPECT_TRUE(Search(longTerm).empty());
  EXPECT_EQ(Message(), kNotFound);
  EXPECT_EQ(searchWorkspace.termLength, 999u);
  EXPECT_TRUE(Search("*" + std::string(998, 'b')).empty());
  EXPECT_EQ(Message(), kNotFound);
  // A buffer left without a terminator is taken as a text of 999 characters.
  std::memset(searchWorkspace.termText, 'a', kTextSize);
  // Called directly, because Search would go through SetTerm, which clears the buffer and so
  // restores a terminator.
  EXPECT_EQ(FindFirstHit(searchWorkspace, 0), nullptr);
  EXPECT_EQ(searchWorkspace.termLength, 999u);
}

TEST(Search, SlotOutsideTheThreeDoesNothing) {
  Bind(FiveRecords());
  SetTerm("k");
  // Set beforehand so that the checks below can tell an untouched message from a cleared one.
  searchWorkspace.message = kMsgNotFound;
  for (TermSlot slot : {-1, 3, 1000}) {
    EXPECT_EQ(FindFirstHit(searchWorkspace, slot), nullptr);
    // The record passed in is a real one, so the slot alone is the reason for the null result.
    EXPECT_EQ(FindNextHit(searchWorkspace.indexStart, searchWorkspace, slot), nullptr);
  }
  EXPECT_EQ(Message(), kNotFound);
  // Still the letter and not its code: the slot is refused before the term is converted.
  EXPECT_EQ(std::string(searchWorkspace.termText), "k");
}

// Each slot keeps its own count and marks; the shared term fields describe
// the search begun last.
TEST(Search, SlotsAreIndependent) {
  Bind(FiveRecords());
  Search(W("kürs"), 0);
  // The first search has run to its end by now. It could not be continued after this line, since
  // FindNextHit takes its term from the shared fields.
  Search("*kern", 1);
  EXPECT_EQ(searchWorkspace.hitCounts[0], 1);
  EXPECT_EQ(searchWorkspace.hitCounts[1], 2);
  EXPECT_EQ(MarkedPages(searchWorkspace.pageMarks[0]), std::vector<int>{7});
  EXPECT_EQ(MarkedPages(searchWorkspace.pageMarks[1]), (std::vector<int>{13, 14, 345}));
  // Left by the star search in slot 1; with the two searches swapped it would be false.
  EXPECT_TRUE(searchWorkspace.starMode);
}
