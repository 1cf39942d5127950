// The start table: for each two-code prefix the first record that begins
// with it, built in one pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

static std::string WordAt(int a, int b) {
  const IndexRecord* r = searchWorkspace.startTable[a - 1][b - 1];
  return r == nullptr ? "-" : RecordDisplayWord(r);
}

static int FilledCells() {
  int n = 0;
  for (auto& row : searchWorkspace.startTable)
    for (const IndexRecord* cell : row) n += cell != nullptr;
  return n;
}

TEST(StartTable, FirstRecordOfEachPrefix) {
  // ab, abc, abd share the prefix (a, b); ad and af stand on either side of
  // the empty cell (a, e); zz is the last record.
  Bind({blocks::WordIndexOf({{"abd", {1}},
                             {"ab", {2}},
                             {"abc", {3}},
                             {"ad", {4}},
                             {"af", {5}},
                             {"Zz", {6}},
                             {W("äx"), {7}}}),
        {}});
  EXPECT_EQ(WordAt(3, 5), "ab");  // the key of exactly the two codes comes first
  EXPECT_EQ(WordAt(3, 7), "ad");
  EXPECT_EQ(WordAt(3, 8), "-");  // between ad and af
  EXPECT_EQ(WordAt(3, 9), "af");
  EXPECT_EQ(WordAt(4, 30), W("äx"));
  EXPECT_EQ(WordAt(32, 32), "Zz");  // the last record, whose step meets the terminator
  EXPECT_EQ(WordAt(32, 33), "-");   // above the last record
  EXPECT_EQ(WordAt(43, 43), "-");
  EXPECT_EQ(FilledCells(), 5);
}

TEST(StartTable, FirstRecordFarIntoTheTable) {
  Bind({blocks::WordIndexOf({{"99", {1}}, {"999", {2}}}), {}});
  EXPECT_EQ(WordAt(43, 43), "99");
  EXPECT_EQ(FilledCells(), 1);
}

TEST(StartTable, EveryCellIsFirstOfItsPrefix) {
  std::vector<blocks::WordEntry> entries;
  const std::string letters = W("-/aäbsßz'09");
  for (char x : letters)
    for (char y : letters)
      for (char z : std::string("ab")) entries.push_back({std::string{x, y, z}, {1}});
  entries.push_back({"b-", {2}});
  Bind({blocks::WordIndexOf(entries), {}});
  int expectedFilled = 0;
  for (int a = 1; a <= 43; a++) {
    for (int b = 1; b <= 43; b++) {
      // The first record in block order whose key begins with (a, b).
      const IndexRecord* first = nullptr;
      for (const IndexRecord* r = searchWorkspace.indexStart; r && !first; r = NextIndexRecord(r))
        if (RecordKey(r)[0] == a && RecordKey(r)[1] == b) first = r;
      EXPECT_EQ(searchWorkspace.startTable[a - 1][b - 1], first) << a << "," << b;
      expectedFilled += first != nullptr;
    }
  }
  EXPECT_EQ(FilledCells(), expectedFilled);
  EXPECT_EQ(expectedFilled, 11 * 11);
  EXPECT_EQ(WordAt(5, 1), "b-");  // shorter than the rest of its group
}

// A missing block and a block of nothing but its terminator both leave
// every cell none; a valid term is then not found, a star term scans nothing.
TEST(StartTable, MissingOrEmptyBlock) {
  const std::vector<uint8_t> terminatorOnly = {0, 0};
  for (const Book& book : {Book{{}, {}}, Book{terminatorOnly, {}}}) {
    Bind(book);
    EXPECT_EQ(searchWorkspace.indexStart, nullptr);
    EXPECT_EQ(FilledCells(), 0);
    for (const char* term : {"a", "ab", "abc", "*ab"}) {
      EXPECT_TRUE(Search(term).empty());
      EXPECT_EQ(Message(), kNotFound) << term;
      EXPECT_EQ(searchWorkspace.hitCounts[0], -1);
    }
  }
}
