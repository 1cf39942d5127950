// Hit lines: the display word with its pages, or the number of its pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

static std::vector<int> Pages(int first, int n) {
  std::vector<int> pages;
  for (int i = 0; i < n; i++) pages.push_back(first + i);
  return pages;
}

struct LineCase {
  std::string display;
  std::vector<int> pages;
  std::string line;
};
static void PrintTo(const LineCase& c, std::ostream* os) {
  *os << Printable(c.display) << " with " << c.pages.size() << " pages";
}

class HitLine : public testing::TestWithParam<LineCase> {};

TEST_P(HitLine, Formats) {
  const LineCase& c = GetParam();
  std::string key;
  ASSERT_TRUE(blocks::KeyOf(c.display, key));
  Bind({blocks::EncodeRawWordIndex({{key, c.display, c.pages}}), {}});
  FormatHitLine(searchWorkspace.indexStart, searchWorkspace);
  EXPECT_EQ(std::string(searchWorkspace.outputLine), c.line);
  // The word comes back as the text before the first comma.
  EXPECT_EQ(c.line.substr(0, c.line.find(',')), c.display);
}

static std::string Listed(int first, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += ", " + std::to_string(first + i);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitLine,
    testing::Values(LineCase{W("Kürbis"), {12, 345}, W("Kürbis, 12, 345")},
                    LineCase{W("Kürbissuppe"), Pages(100, 25), W("Kürbissuppe, [25 Seiten]")},
                    LineCase{"Wort", {1799}, "Wort, 1799"}, LineCase{"Wort", {}, "Wort"},
                    LineCase{W("STRAßE"), {0, 9, 10}, W("STRAßE, 0, 9, 10")},
                    LineCase{"zw", Pages(1000, 20), "zw" + Listed(1000, 20)},
                    LineCase{"zw", Pages(1000, 21), "zw, [21 Seiten]"},
                    LineCase{"zw", Pages(0, 1800), "zw, [1800 Seiten]"}));

// The display word is copied by the key's length, never to a terminator of
// its own, and a line too long for the field is cut at 999 characters.
TEST(HitLineBounds, LongWordIsCutInsideTheField) {
  std::string word(990, 'a');
  std::string key(990, '\x03');
  Bind({blocks::EncodeRawWordIndex({{key, word, Pages(1000, 20)}}), {}});
  std::memset(searchWorkspace.outputLine, 'x', kTextSize);
  searchWorkspace.message = kMsgNotFound;  // the field after outputLine
  FormatHitLine(searchWorkspace.indexStart, searchWorkspace);
  std::string line = searchWorkspace.outputLine;
  EXPECT_EQ(line.size(), 999u);
  EXPECT_EQ(line, (word + Listed(1000, 20)).substr(0, 999));
  EXPECT_EQ(searchWorkspace.message, kMsgNotFound);
}

TEST(HitLineBounds, DisplayWithoutItsTerminatorStopsAtTheKeyLength) {
  // The display terminator is replaced by a letter: the line still ends there.
  std::vector<uint8_t> block = blocks::EncodeRawWordIndex({{"\x03\x05", "ab", {7}}});
  block[5] = 'Z';
  Bind({block, {}});
  FormatHitLine(searchWorkspace.indexStart, searchWorkspace);
  EXPECT_EQ(std::string(searchWorkspace.outputLine), "ab, 7");
}
