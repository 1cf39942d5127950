// The control handlers as the user meets them: typing terms and the
// distance, clicking hit lines, and what the lists then show. The fixture
// book is written by test_inputs (tests/support).

#include <algorithm>
#include <cstdio>

#include "dialog_harness.h"
#include "texts.h"

namespace {

using Lines = std::vector<std::string>;

// A hit line is the word followed by its pages. Page 12 here and page 13 of the next two words are
// what the combined results below are built from.
const std::string kKuerbis = W("Kürbis, 12, 345");
const std::string kKuerbiskern = W("Kürbiskern, 13");
const std::string kKern = "Kern, 13, 400";
// Headings in force from page 11 to 249, and from page 290 on.
const std::string kOrchard = W("1. Obst --- 1.2 Kürbisse --- 1.2.1 Sorten");
const std::string kRoots = W("2. Gemüse --- 2.1 Wurzeln");

// The line of the fixture word Kapitel<i>.
std::string KapitelLine(int i) {
  // The number is padded to three digits and the page is 500 more: 7 gives "Kapitel007, 507". Two
  // words differ: 37 has eight pages of its own, and 50 shows a count in place of its pages.
  char line[100];
  if (i == 37) return "Kapitel037, 1, 2, 3, 4, 5, 6, 7, 8";
  if (i == 50) return "Kapitel050, [25 Seiten]";
  std::snprintf(line, sizeof line, "Kapitel%03d, %d", i, 500 + i);
  return line;
}

// The first words in list order. All of 000 to 099 begin with "kapitel0", which makes that term
// hit exactly 100 words, while "kapitel" hits more.
Lines KapitelLines(int count) {
  Lines lines;
  for (int i = 0; i < count; i++) lines.push_back(KapitelLine(i));
  return lines;
}

class HandlersTest : public DialogTest {
 protected:
  // The widest of the lines as the handler measures them.
  int Widest(const Lines& lines) const {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, Width(line));
    return widest;
  }
};

TEST_F(HandlersTest, StartsEmptyWithDistanceOne) {
  for (int id : {IDC_TERM1, IDC_TERM2, IDC_TERM3}) EXPECT_EQ(Text(id), "") << id;
  for (int id : {IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS}) {
    EXPECT_EQ(LinesOf(id), Lines()) << id;
    EXPECT_EQ(Extent(id), 0) << id;
  }
  EXPECT_EQ(Text(IDC_DISTANCE), "1");
  // The engine's state starts at zero, so the 1 must come from opening the dialog and not from a
  // leftover value.
  EXPECT_EQ(PageDistance, 1);
}

TEST_F(HandlersTest, TermsFillTheirHitListsAndTheResultList) {
  // Terms match the start of a word and ignore case: "kü" finds both Kürbis and Kürbiskern, while
  // "KERN" below finds Kern but not Kürbiskern.
  Type(IDC_TERM1, W("kü"));
  EXPECT_EQ(LinesOf(IDC_HITS1), (Lines{kKuerbis, kKuerbiskern}));
  EXPECT_EQ(Selection(IDC_HITS1), LB_ERR);
  EXPECT_EQ(Extent(IDC_HITS1), Widest({kKuerbis, kKuerbiskern}));
  EXPECT_EQ(LinesOf(IDC_RESULTS), Lines()) << "one term alone is not combined";

  Type(IDC_TERM2, "KERN");
  EXPECT_EQ(LinesOf(IDC_HITS2), Lines{kKern});
  // With distance 1, page 12 of Kürbis and page 13 of Kern and Kürbiskern merge into one line.
  // Pages 345 and 400 are too far from any page of the other term.
  EXPECT_EQ(LinesOf(IDC_RESULTS), Lines{std::string("12 - 13\t") + kOrchard});
  EXPECT_EQ(Selection(IDC_RESULTS), LB_ERR);
  EXPECT_EQ(Extent(IDC_RESULTS), 0);

  Type(IDC_TERM3, "apfel");
  EXPECT_EQ(LinesOf(IDC_HITS3), Lines{"Apfel, 100, 300"});
  // Apfel's pages 100 and 300 have no page of the other two terms within distance 1, and a result
  // has to satisfy all three.
  EXPECT_EQ(LinesOf(IDC_RESULTS), Lines{kNoCombination});
  EXPECT_EQ(Selection(IDC_RESULTS), 0);
  EXPECT_EQ(LinesOf(IDC_HITS1), (Lines{kKuerbis, kKuerbiskern})) << "other slots stay";
}

TEST_F(HandlersTest, MoreThanHundredHitsShowTheFirstHundredUnderTheMessage) {
  Type(IDC_TERM1, "kapitel");
  Lines expected = KapitelLines(100);
  Lines lines = LinesOf(IDC_HITS1);
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[0], kTooManyHits);
  EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), expected);
  EXPECT_EQ(Selection(IDC_HITS1), 0);
  EXPECT_EQ(SendMessageA(Item(IDC_HITS1), LB_GETTOPINDEX, 0, 0), 0);
  // Only word lines set the scroll range, however wide the message is.
  EXPECT_EQ(Extent(IDC_HITS1), Widest(expected));
  // Shows that the check above means something: had the message been measured too, the extent
  // would be larger.
  EXPECT_GT(Width(kTooManyHits), Extent(IDC_HITS1));
  EXPECT_EQ(LinesOf(IDC_RESULTS), Lines());

  // A single hit here does not help: one term with too many hits is enough to refuse the
  // combination.
  Type(IDC_TERM2, "apfel");
  EXPECT_EQ(LinesOf(IDC_RESULTS), Lines{kCombineRefused});
  EXPECT_EQ(Selection(IDC_RESULTS), 0);
}

TEST_F(HandlersTest, ExactlyHundredHitsShowNoMessageAndCombine) {
  // The limit itself is still allowed: 100 hits are shown without the message and can be combined,
  // so the next term gives an ordinary result, not a refusal.
  Type(IDC_TERM1, "kapitel0");
  EXPECT_EQ(LinesOf(IDC_HITS1), KapitelLines(100));
  EXPECT_EQ(Selection(IDC_HITS1), LB_ERR);
  EXPECT_EQ(Extent(IDC_HITS1), Widest(KapitelLines(100)));

  Type(IDC_TERM2, "apfel");
  EXPECT_EQ(LinesOf(IDC_RESULTS), Lines{kNoCombination});
}

TEST_F(HandlersTest, EmptyingAFieldEmptiesItsListAndTakesTheTermOut) {
  Type(IDC_TERM1, W("kü"));
  Type(IDC_TERM2, "kern");
  ASSERT_EQ(LinesOf(IDC_RESULTS).size(), 1u);

  Type(IDC_TERM2, "");
  EXPECT_EQ(LinesOf(IDC_HITS2), Lines());
  EXPECT_EQ(Extent(IDC_HITS2), 0);
  // One term is left, and a single term is not combined, so the list is empty and does not even
  // show a message.
  EXPECT_EQ(LinesOf(IDC_RESULTS), Lines());

  Type(IDC_TERM1, "");
  EXPECT_EQ(LinesOf(IDC_HITS1), Lines());
}

// A list whose scroll bars come and go is cut to whole lines each time;
// after any number of searches each list stands as tall as in a fresh
// window that searched the same term once.
TEST_F(HandlersTest, ListsKeepTheirHeightThroughManySearches) {
  auto height = [](HWND list) {
    RECT rect;
    GetWindowRect(list, &rect);
    return rect.bottom - rect.top;
  };
  // Long, short, empty and failed lists follow one another, so the scroll bars change between
  // searches. Repeating the terms for several rounds lets a loss of even a few pixels per search
  // add up.
  const char* terms[] = {"gitter", "kapitel", "*it", "", "zzz", "apfel", "gitter", "kapitel0"};
  for (int round = 0; round < 4; round++) {
    for (const char* term : terms) {
      Type(IDC_TERM2, term);
      // Opened anew for each term, so its lists have seen no earlier search and give the height to
      // compare with.
      support::SearchDialog fresh;
      ASSERT_TRUE(fresh.Open());
      fresh.Type(IDC_TERM2, term);
      for (int id : {IDC_HITS2, IDC_RESULTS}) {
        EXPECT_EQ(height(Item(id)), height(fresh.Item(id)))
            << "list " << id << " after \"" << term << "\", round " << round;
      }
    }
  }
}

/* ------------------------------------------------------ failing terms */

// Table cases in test names: the text, non-ASCII bytes as \xNN.
void PrintText(const std::string& text, std::ostream* os) {
  // Read as unsigned char, because a byte from 0x80 up could be negative as a plain char and would
  // print as more than two hex digits. The byte 0xFC comes out as \xFC.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str()); *p; p++) {
    if (*p >= 0x20 && *p < 0x7F) {
      *os << char(*p);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", *p);
      *os << hex;
    }
  }
}

struct FailingTerm {
  std::string term;
  std::string message;
};

void PrintTo(const FailingTerm& c, std::ostream* os) { PrintText(c.term, os); }

// Three kinds of failure: a character no word may hold or a star that is not in front; a star with
// fewer than two letters after it; and a valid term that no word matches. "*k" is too short, while
// "*qq" is searched and finds nothing.
const FailingTerm kFailingTerms[] = {
    {"x y", kInvalidTerm}, {W("Kürbis,"), kInvalidTerm}, {W("*ké"), kInvalidTerm},
    {"k*", kInvalidTerm},  {"*", kShortStarTerm},        {"*k", kShortStarTerm},
    {"zzz", kNotFound},    {"*qq", kNotFound},           {"kapitel1000", kNotFound},
};

// Takes WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class FailingTermTest : public HandlersTest, public testing::WithParamInterface<FailingTerm> {};

// The field held a wide hit list before, so a kept scroll range would show.
TEST_P(FailingTermTest, ShowsItsMessageAloneSelected) {
  // The second term is valid, so the result list has two terms to combine and must answer with its
  // own message.
  Type(IDC_TERM2, "apfel");
  Type(IDC_TERM1, "kapitel0");
  Type(IDC_TERM1, GetParam().term);
  EXPECT_EQ(LinesOf(IDC_HITS1), Lines{GetParam().message});
  EXPECT_EQ(Selection(IDC_HITS1), 0);
  EXPECT_EQ(Extent(IDC_HITS1), 0);
  // A failed term is in use and has no page.
  EXPECT_EQ(LinesOf(IDC_RESULTS), Lines{kNoCombination});
}

INSTANTIATE_TEST_SUITE_P(Terms, FailingTermTest, testing::ValuesIn(kFailingTerms));

/* ------------------------------------------------------- hit selection */

struct Selected {
  std::string term;
  int line;
  // Can match more words than the one clicked, so hits may hold several lines.
  std::string word;  // what the field then holds
  Lines hits;
  Lines results;  // with "kern" as the second term
};

void PrintTo(const Selected& c, std::ostream* os) {
  PrintText(c.term, os);
  *os << " line " << c.line;
}

// Clicking Kürbiskern leaves only page 13, which Kern shares, so the result is "13" alone.
// Clicking Kürbis searches "Kürbis", which Kürbiskern also begins with, so both hits and "12 - 13"
// remain. Leer has no page to combine. Kapitel037 ends at page 8, five pages before Kern's 13, too
// far for distance 1.
const Selected kSelections[] = {
    {W("kü"), 1, W("Kürbiskern"), {kKuerbiskern}, {std::string("13\t") + kOrchard}},
    {W("kü"), 0, W("Kürbis"), {kKuerbis, kKuerbiskern}, {std::string("12 - 13\t") + kOrchard}},
    {"le", 0, "Leer", {"Leer"}, {kNoCombination}},
    {"kapitel0", 37, "Kapitel037", {KapitelLine(37)}, {kNoCombination}},
};

class HitSelectionTest : public HandlersTest, public testing::WithParamInterface<Selected> {};

TEST_P(HitSelectionTest, TakesTheWordAloneAndSearchesIt) {
  const Selected& s = GetParam();
  Type(IDC_TERM2, "kern");
  Type(IDC_TERM1, s.term);
  Click(IDC_HITS1, s.line);
  EXPECT_EQ(Text(IDC_TERM1), s.word);
  EXPECT_EQ(LinesOf(IDC_HITS1), s.hits);
  // The click itself had selected a line, so no selection now means the list was filled again.
  EXPECT_EQ(Selection(IDC_HITS1), LB_ERR) << "the list was rebuilt";
  EXPECT_EQ(LinesOf(IDC_RESULTS), s.results);
  EXPECT_EQ(LinesOf(IDC_HITS2), Lines{kKern});
}

INSTANTIATE_TEST_SUITE_P(Lines, HitSelectionTest, testing::ValuesIn(kSelections));

TEST_F(HandlersTest, SelectingAMessageLineChangesNothing) {
  Type(IDC_TERM2, "apfel");
  for (const char* term : {"kapitel", "zzz"}) {
    Type(IDC_TERM1, term);
    Lines hits = LinesOf(IDC_HITS1);
    Lines results = LinesOf(IDC_RESULTS);
    Click(IDC_HITS1, 0);
    EXPECT_EQ(Text(IDC_TERM1), term);
    EXPECT_EQ(LinesOf(IDC_HITS1), hits);
    EXPECT_EQ(Selection(IDC_HITS1), 0);
    EXPECT_EQ(LinesOf(IDC_RESULTS), results);
  }
}

TEST_F(HandlersTest, SelectingAResultLineOnlyHighlightsIt) {
  Type(IDC_TERM1, "apfel");
  Type(IDC_TERM2, "birne");
  // At distance 12 both page pairs count, 100 with 107 and 300 with 312, which gives the second
  // line that is clicked below.
  Type(IDC_DISTANCE, "12");
  Lines results = LinesOf(IDC_RESULTS);
  ASSERT_EQ(results.size(), 2u);
  Click(IDC_RESULTS, 1);
  EXPECT_EQ(LinesOf(IDC_RESULTS), results);
  EXPECT_EQ(Selection(IDC_RESULTS), 1);
  EXPECT_EQ(Text(IDC_TERM1), "apfel");
  EXPECT_EQ(Text(IDC_TERM2), "birne");
}

/* ---------------------------------------------------- distance field */

struct Distance {
  const char* text;
  int distance;
  Lines results;  // for "apfel" (pages 100, 300) with "birne" (107, 312)
};

void PrintTo(const Distance& c, std::ostream* os) {
  *os << '"';
  PrintText(c.text, os);
  *os << '"';
}

// Page 100 lies under the first heading, page 300 under the second, so the two lines also differ
// in their heading.
const std::string kNear = std::string("100 - 107\t") + kOrchard;
const std::string kFar = std::string("300 - 312\t") + kRoots;

// The pairs are 7 and 12 pages apart, so 7 gives the near line only and 12 gives both. Leading
// digits count, as in "9x", and a leading blank is skipped; text without a number gives 0, and so
// do three digits. A negative number is kept as it is and combines nothing.
const Distance kDistances[] = {
    {"", 0, {kNoCombination}},  {"0", 0, {kNoCombination}},   {"7", 7, {kNear}},
    {"12", 12, {kNear, kFar}},  {"123", 0, {kNoCombination}}, {"-5", -5, {kNoCombination}},
    {" 7", 7, {kNear}},         {"9x", 9, {kNear}},           {"x", 0, {kNoCombination}},
    {"1", 1, {kNoCombination}},
};

class DistanceTest : public HandlersTest, public testing::WithParamInterface<Distance> {};

TEST_P(DistanceTest, SetsTheDistanceAndRefreshesTheResults) {
  Type(IDC_TERM1, "apfel");
  Type(IDC_TERM2, "birne");
  Type(IDC_DISTANCE, "12");  // a different state before, so a missed refresh shows
  Type(IDC_DISTANCE, GetParam().text);
  // The field keeps what was typed, even where the distance read from it differs, as with "123"
  // and 0.
  EXPECT_EQ(Text(IDC_DISTANCE), GetParam().text);
  EXPECT_EQ(PageDistance, GetParam().distance);
  EXPECT_EQ(LinesOf(IDC_RESULTS), GetParam().results);
  // A message line starts with a bracket and is selected, while page lines leave the list without
  // a selection. Each row has at least one line, so the first character can be read.
  EXPECT_EQ(Selection(IDC_RESULTS), GetParam().results[0][0] == '[' ? 0 : LB_ERR);
}

INSTANTIATE_TEST_SUITE_P(Texts, DistanceTest, testing::ValuesIn(kDistances));

}  // namespace
