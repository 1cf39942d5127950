// Block rules the validator's own tests leave out: every byte value as a
// display word character, a record behind a page of 0 in the contents
// block; and the shipped book, whose every word, typed again, must find its
// own record first with a hit line that fits.

#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

bool Validate(const std::vector<uint8_t>& block, std::string& error) {
  return blocks::ValidateWordIndex(block.data(), block.size(), error);
}

class DisplayByte : public testing::TestWithParam<int> {};

// "a" and the byte, under the key it folds to (a hyphen's when it has none):
// accepted exactly when the byte is an alphabet character or a capital that
// folds into one; a key that is off by one code is refused.
TEST_P(DisplayByte, AcceptedOnlyWhenItFoldsIntoItsKey) {
  const int b = GetParam();
  const int code = CodeAfterFolding(b);
  const std::string display = std::string("a") + static_cast<char>(b);
  std::string error;
  const std::string key = {3, static_cast<char>(code != 0 ? code : 1)};
  const bool accepted = Validate(blocks::EncodeRawWordIndex({{key, display, {1}}}), error);
  if (code != 0) {
    EXPECT_TRUE(accepted) << error;
    const std::string off = {3, static_cast<char>(code == 43 ? 42 : code + 1)};
    EXPECT_FALSE(Validate(blocks::EncodeRawWordIndex({{off, display, {1}}}), error));
    EXPECT_NE(error.find("key code"), std::string::npos) << error;
    EXPECT_NE(error.find("not " + std::to_string(code)), std::string::npos) << error;
  } else {
    EXPECT_FALSE(accepted);
    char byteText[8];
    std::snprintf(byteText, sizeof byteText, "0x%02X", b);
    EXPECT_NE(error.find(std::string("display word holds byte ") + byteText), std::string::npos)
        << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, DisplayByte, testing::Range(1, 256),
                         [](const testing::TestParamInfo<int>& i) {
                           char name[8];
                           std::snprintf(name, sizeof name, "x%02X", i.param);
                           return std::string(name);
                         });

// A page of 0 is the terminator wherever it stands: what follows it is no
// record but bytes after the block's end.
TEST(ContentsRules, RecordBehindAPageOfZero) {
  const std::vector<uint8_t> block =
      blocks::EncodeRawContents({{3, 1, "1. A"}, {0, 2, "1.1 B"}, {5, 2, "1.2 C"}});
  std::string error;
  EXPECT_FALSE(blocks::ValidateContents(block.data(), block.size(), error));
  EXPECT_NE(error.find("record 1 at offset 8 has page 0, which ends the block, yet 20 bytes "
                       "follow it: a heading's page runs from 1 to 1799"),
            std::string::npos)
      << error;
}

// The book in the program's resources, as LoadBookData binds it.
TEST(ShippedBook, EveryWordFindsItsOwnRecordFirstWithALineThatFits) {
  support::ResetEngine();
  LoadBookData(GetModuleHandleA(nullptr));
  SearchWorkspace& ws = searchWorkspace;
  ASSERT_NE(ws.indexStart, nullptr);
  ASSERT_NE(ws.contentsStart, nullptr);
  size_t records = 0;
  for (const IndexRecord* r = ws.indexStart; r != nullptr; r = NextIndexRecord(r), records++) {
    const std::string word(RecordDisplayWord(r), RecordKeyLength(r));
    std::snprintf(ws.termText, sizeof ws.termText, "%s", word.c_str());
    ASSERT_EQ(FindFirstHit(ws, 0), r) << word;
    FormatHitLine(r, ws);
    const std::string line = ws.outputLine;
    ASSERT_LT(line.size(), 1000u) << word;
    ASSERT_EQ(line.substr(0, line.find(',')), word);
  }
  EXPECT_GT(records, 1000u);

  // All pages marked: one run, under the headings in force at page 0.
  std::memset(ws.combinedMarks, 1, sizeof ws.combinedMarks);
  ResetRangeListing(ws);
  ASSERT_TRUE(NextRangeLine(ws));
  EXPECT_EQ(std::string(ws.outputLine).substr(0, 9), "0 - 1799\t");
  EXPECT_FALSE(NextRangeLine(ws));
}

}  // namespace
