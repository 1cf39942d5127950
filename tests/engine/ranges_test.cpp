// Range listing: one line per run of combined pages with the headings in
// force at the run's first page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

using Lines = std::vector<std::string>;

// Writes the combined marks directly, without any search, and collects lines until the listing
// reports its end. Both ends of a run are included and must lie within 0 to 1799.
static Lines ListRuns(const std::vector<std::pair<int, int>>& runs) {
  std::memset(searchWorkspace.combinedMarks, 0, kMarkCount);
  for (auto [lo, hi] : runs)
    for (int p = lo; p <= hi; p++) searchWorkspace.combinedMarks[p] = 1;
  // A finished listing leaves its cursor at the end, so without the reset a second call in the
  // same test would give no lines.
  ResetRangeListing(searchWorkspace);
  Lines lines;
  while (NextRangeLine(searchWorkspace)) lines.emplace_back(searchWorkspace.outputLine);
  return lines;
}

static Book WithContents(const std::vector<blocks::Heading>& headings) {
  return {{}, blocks::EncodeRawContents(headings)};
}

TEST(Ranges, FirstWorkedExample) {
  Bind(WithContents(
      {{3, 1, "A"}, {3, 2, "A1"}, {8, 3, "A1a"}, {15, 2, "A2"}, {20, 1, "B"}, {21, 2, "B1"}}));
  // Pages 1 and 2 come before the first heading. The run 8 - 16 ignores A2 on page 15, since its
  // first page decides. B on page 20 ends A and its sections, and B1 joins only from page 21.
  EXPECT_EQ(ListRuns({{1, 2}, {5, 5}, {8, 16}, {20, 25}, {30, 30}, {1799, 1799}}),
            (Lines{"1 - 2\t", "5\tA --- A1", "8 - 16\tA --- A1 --- A1a", "20 - 25\tB",
                   "30\tB --- B1", "1799\tB --- B1"}));
  EXPECT_EQ(searchWorkspace.rangeCursor, 1800);
  EXPECT_FALSE(NextRangeLine(searchWorkspace));
}

TEST(Ranges, SecondWorkedExample) {
  Bind(WithContents({{2, 2, "X1"}, {4, 1, "Y"}, {4, 3, "Y0a"}, {6, 7, "Q"}, {9, 2, "Y1"}}));
  // X1 has no level 1 heading above it and is left out on page 2. On page 6 Y0a is missing because
  // no level 2 heading stands between it and Y, and Q at level 7 does not show.
  EXPECT_EQ(ListRuns({{2, 4}, {6, 6}, {9, 9}}), (Lines{"2 - 4\t", "6\tY", "9\tY --- Y1"}));
}

TEST(Ranges, NothingMarkedGivesNoLine) {
  Bind(WithContents({{3, 1, "A"}}));
  EXPECT_EQ(ListRuns({}), Lines{});
  searchWorkspace.outputLine[0] = 'x';
  EXPECT_FALSE(NextRangeLine(searchWorkspace));
  EXPECT_EQ(searchWorkspace.outputLine[0], 'x');  // untouched after false
}

TEST(Ranges, AllPagesAreOneRun) {
  Bind(WithContents({{3, 1, "A"}}));
  // The heading on page 3 lies inside the run but after its first page, so it is not shown.
  EXPECT_EQ(ListRuns({{0, 1799}}), Lines{"0 - 1799\t"});
}

// Without contents, or with a block of nothing but its terminator, every
// line is its page part alone.
TEST(Ranges, MissingOrEmptyContents) {
  for (const Book& book : {Book{}, Book{{}, {0, 0}}}) {
    Bind(book);
    EXPECT_EQ(ListRuns({{4, 4}, {6, 9}}), (Lines{"4\t", "6 - 9\t"}));
  }
}

// Headings that together outgrow the line are cut at 999 characters.
TEST(Ranges, OverlongHeadingsAreCutInsideTheField) {
  // The page part takes 2 characters, the chapter 500 and the separator 5, which leaves 492 of the
  // section's 500; "sub" no longer fits at all.
  std::string chapter(500, 'C'), section(500, 'S');
  Bind(WithContents({{1, 1, chapter}, {1, 2, section}, {1, 3, "sub"}}));
  // A known value in the message field shows whether the long line was written past its own field.
  searchWorkspace.message = kMsgNotFound;
  Lines lines = ListRuns({{1, 1}});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], ("1\t" + chapter + " --- " + section).substr(0, 999));
  EXPECT_EQ(searchWorkspace.message, kMsgNotFound);
}

TEST(Ranges, ResetStartsTheListingAgain) {
  Bind(WithContents({{3, 1, "A"}, {9, 1, "B"}}));
  EXPECT_EQ(ListRuns({{4, 4}, {9, 9}}), (Lines{"4\tA", "9\tB"}));
  // The reset leaves the combined marks alone, so the same first run comes again.
  ResetRangeListing(searchWorkspace);
  ASSERT_TRUE(NextRangeLine(searchWorkspace));
  EXPECT_EQ(std::string(searchWorkspace.outputLine), "4\tA");
}
