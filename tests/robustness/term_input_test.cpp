// Hostile term input through the term fields: every byte value as a term
// character in both modes, stars anywhere, terms around the 999 characters
// that termText holds, and list lines that a click must not take over.

#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

// The lower-case alphabet character a byte stands for, or 0.
char Folded(int byte) {
  const int code = CodeAfterFolding(byte);
  return code == 0 ? 0 : kAlphabet[code - 1];
}

// "a" followed by every alphabet character, each on its own page, and two
// words of 879 characters, one of whose lines fills a line buffer.
std::vector<uint8_t> Book() {
  std::vector<blocks::WordEntry> words;
  for (size_t i = 0; i < kAlphabet.size(); i++) {
    words.push_back({std::string("a") + kAlphabet[i], {int(10 + i)}});
  }
  std::vector<int> twenty;
  for (int p = 1780; p < 1800; p++) twenty.push_back(p);
  words.push_back({std::string(879, 'z'), twenty});
  words.push_back({std::string(878, 'z') + "y", {5}});
  return blocks::WordIndexOf(words);
}

std::string LineOfA(char c) {
  return std::string("a") + c + ", " + std::to_string(10 + kAlphabet.find(c));
}

const std::string kZ879Line = [] {
  std::string line(879, 'z');
  for (int p = 1780; p < 1800; p++) line += ", " + std::to_string(p);
  return line;
}();
const std::string kZ878YLine = std::string(878, 'z') + "y, 5";

/* ------------------------------------------------------- every byte */

class EveryByte : public WindowTest, public testing::WithParamInterface<int> {};

TEST_P(EveryByte, IsAcceptedExactlyWhenInTheAlphabetOrAFoldingCapital) {
  const int b = GetParam();
  const char c = Folded(b);
  const std::string byte(1, static_cast<char>(b));
  Open(Book());

  // Behind a letter, in prefix and in star mode: the one word "a" + c.
  Type(IDC_TERM1, "a" + byte);
  Type(IDC_TERM2, "*a" + byte);
  const std::vector<std::string> want =
      c != 0 ? std::vector<std::string>{LineOfA(c)} : std::vector<std::string>{kInvalidTerm};
  EXPECT_EQ(LinesOf(IDC_HITS1), want);
  EXPECT_EQ(LinesOf(IDC_HITS2), want);
  EXPECT_EQ(Selection(IDC_HITS1), c != 0 ? -1 : 0);

  // Alone: a prefix of one code finds every word that begins with it; after
  // a star, one code is too short, but an invalid one is reported as such.
  Type(IDC_TERM3, byte);
  if (b == '*') {
    EXPECT_EQ(LinesOf(IDC_HITS3), std::vector<std::string>{kShortStarTerm});
  } else if (c == 'a') {
    EXPECT_EQ(LinesOf(IDC_HITS3).size(), kAlphabet.size());
  } else if (c == 'z') {
    EXPECT_EQ(LinesOf(IDC_HITS3), (std::vector<std::string>{kZ878YLine, kZ879Line}));
  } else {
    EXPECT_EQ(LinesOf(IDC_HITS3), std::vector<std::string>{c != 0 ? kNotFound : kInvalidTerm});
  }
  Type(IDC_TERM1, "*" + byte);
  EXPECT_EQ(LinesOf(IDC_HITS1), std::vector<std::string>{c != 0 ? kShortStarTerm : kInvalidTerm});
}

INSTANTIATE_TEST_SUITE_P(Bytes, EveryByte, testing::Range(1, 256),
                         [](const testing::TestParamInfo<int>& i) {
                           char name[8];
                           std::snprintf(name, sizeof name, "x%02X", i.param);
                           return std::string(name);
                         });

/* ------------------------------------------------------------ stars */

struct TermCase {
  const char* name;
  std::string typed;
  std::vector<std::string> lines;
};

void PrintTo(const TermCase& c, std::ostream* os) { *os << c.name; }

class Terms : public WindowTest, public testing::WithParamInterface<TermCase> {};

TEST_P(Terms, ShowTheirLines) {
  Open(Book());
  Type(IDC_TERM1, GetParam().typed);
  EXPECT_EQ(Text(IDC_TERM1), GetParam().typed);
  const std::vector<std::string> lines = LinesOf(IDC_HITS1);
  EXPECT_EQ(lines, GetParam().lines);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 999u);
}

INSTANTIATE_TEST_SUITE_P(Stars, Terms,
                         testing::Values(TermCase{"StarAlone", "*", {kShortStarTerm}},
                                         TermCase{"TwoStars", "**", {kInvalidTerm}},
                                         TermCase{"ThreeStars", "***", {kInvalidTerm}},
                                         TermCase{"StarAndOneCode", "*A", {kShortStarTerm}},
                                         TermCase{"StarAndTwoCodes", "*AA", {LineOfA('a')}},
                                         TermCase{"StarAtTheEnd", "a*", {kInvalidTerm}},
                                         TermCase{"StarsAtBothEnds", "*aa*", {kInvalidTerm}},
                                         TermCase{"StarInside", "a*a", {kInvalidTerm}},
                                         TermCase{"StarAfterAStarTerm", "*a*a", {kInvalidTerm}},
                                         TermCase{"SpaceBeforeTheStar", " *aa", {kInvalidTerm}},
                                         TermCase{"StarAndAnAccent", W("*é"), {kInvalidTerm}},
                                         TermCase{"StarTermInNoKey", "*-/", {kNotFound}}),
                         [](const testing::TestParamInfo<TermCase>& i) {
                           return std::string(i.param.name);
                         });

// Around the 999 characters of termText: the handler reads no more, so a
// character beyond them plays no part.
INSTANTIATE_TEST_SUITE_P(
    Long, Terms,
    testing::Values(TermCase{"WordOf879", std::string(879, 'z'), {kZ879Line}},
                    TermCase{"LongerThanEveryKey", std::string(880, 'z'), {kNotFound}},
                    TermCase{"Of999", std::string(999, 'z'), {kNotFound}},
                    TermCase{"InvalidAt999th", std::string(998, 'z') + "!", {kInvalidTerm}},
                    TermCase{"InvalidAt1000th", std::string(999, 'z') + "!", {kNotFound}},
                    TermCase{"Of5000", std::string(5000, '\xE9'), {kInvalidTerm}},
                    TermCase{"StarOf878", "*" + std::string(878, 'z'), {kZ878YLine, kZ879Line}},
                    TermCase{"StarOf998", "*" + std::string(998, 'z'), {kNotFound}},
                    TermCase{"StarOf999", "*" + std::string(999, 'z'), {kNotFound}}),
    [](const testing::TestParamInfo<TermCase>& i) { return std::string(i.param.name); });

/* ------------------------------------------------- lines to take over */

TEST_F(WindowTest, LineOf999CharactersIsTakenOverWhole) {
  Open(Book());
  Type(IDC_TERM1, "*zz");
  ASSERT_EQ(LinesOf(IDC_HITS1).size(), 2u);
  ASSERT_EQ(LinesOf(IDC_HITS1)[1].size(), 999u);
  Click(IDC_HITS1, 1);
  EXPECT_EQ(Text(IDC_TERM1), std::string(879, 'z'));
  EXPECT_EQ(LinesOf(IDC_HITS1), std::vector<std::string>{kZ879Line});
}

// Lines the program never writes itself: one too long for termText is left
// alone; one without a comma is taken whole.
TEST_F(WindowTest, ForeignLinesInAHitList) {
  Open(Book());
  Type(IDC_TERM1, "a");
  const std::string overlong(1000, 'a');
  SendMessageA(Item(IDC_HITS1), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(overlong.c_str()));
  const int last = int(LinesOf(IDC_HITS1).size()) - 1;
  std::memset(searchWorkspace.outputLine, 'o', sizeof searchWorkspace.outputLine);
  Click(IDC_HITS1, last);
  EXPECT_EQ(Text(IDC_TERM1), "a");
  EXPECT_EQ(LinesOf(IDC_HITS1).size(), kAlphabet.size() + 1);
  EXPECT_EQ(searchWorkspace.outputLine[0], 'o');  // termText did not run over

  const std::string whole(999, 'q');
  SendMessageA(Item(IDC_HITS1), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(whole.c_str()));
  Click(IDC_HITS1, last + 1);
  EXPECT_EQ(Text(IDC_TERM1), whole);
  EXPECT_EQ(LinesOf(IDC_HITS1), std::vector<std::string>{kNotFound});
}

}  // namespace
