// Reading the records of both blocks in place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "texts.h"

// The record of Kürbis on pages 12 and 345, then the terminator.
static const std::vector<uint8_t> kKuerbis = {0x0E, 0x1B, 0x16, 0x05, 0x0C, 0x17, 0x00, 0x4B,
                                              0xFC, 0x72, 0x62, 0x69, 0x73, 0x00, 0x02, 0x00,
                                              0x0C, 0x00, 0x59, 0x01, 0x00, 0x00};

TEST(IndexRecords, ReadTheWorkedRecord) {
  const IndexRecord* r = reinterpret_cast<const IndexRecord*>(kKuerbis.data());
  EXPECT_EQ(RecordKeyLength(r), 6u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(RecordKey(r))), "\x0E\x1B\x16\x05\x0C\x17");
  EXPECT_EQ(std::string(RecordDisplayWord(r)), W("Kürbis"));
  EXPECT_EQ(RecordPageCount(r), 2u);
  EXPECT_EQ(RecordPage(r, 0), 12u);
  EXPECT_EQ(RecordPage(r, 1), 345u);
  // The step from the last record meets the terminator at offset 20.
  EXPECT_EQ(NextIndexRecord(r), nullptr);
}

TEST(IndexRecords, StepLandsOnTheNextRecord) {
  std::vector<uint8_t> block(kKuerbis.begin(), kKuerbis.end() - 2);
  const uint8_t second[] = {0x03, 0x05, 0x00, 'A', 'b', 0x00, 0x00, 0x00, 0x00, 0x00};
  block.insert(block.end(), second, second + sizeof second);
  const IndexRecord* r = reinterpret_cast<const IndexRecord*>(block.data());
  const IndexRecord* next = NextIndexRecord(r);
  ASSERT_EQ(reinterpret_cast<const uint8_t*>(next), block.data() + 20);
  EXPECT_EQ(std::string(RecordDisplayWord(next)), "Ab");
  EXPECT_EQ(RecordPageCount(next), 0u);
  EXPECT_EQ(NextIndexRecord(next), nullptr);
}

// "1. Probe" on page 3 at level 1, "1.1 Probe" on page 5 at level 2.
static const std::vector<uint8_t> kContents = {
    0x03, 0x00, 0x01, '1', '.', ' ', 'P', 'r', 'o', 'b', 'e',  0x00, 0x05, 0x00,
    0x02, '1',  '.',  '1', ' ', 'P', 'r', 'o', 'b', 'e', 0x00, 0x00, 0x00, 0x00};

TEST(ContentsRecords, ReadTheWorkedBlock) {
  ASSERT_EQ(kContents.size(), 28u);
  const ContentsRecord* r = reinterpret_cast<const ContentsRecord*>(kContents.data());
  EXPECT_EQ(ContentsPage(r), 3u);
  EXPECT_EQ(ContentsLevel(r), 1);
  EXPECT_EQ(std::string(ContentsHeading(r)), "1. Probe");
  const ContentsRecord* second = NextContentsRecord(r);
  ASSERT_EQ(reinterpret_cast<const uint8_t*>(second), kContents.data() + 12);
  EXPECT_EQ(ContentsPage(second), 5u);
  EXPECT_EQ(ContentsLevel(second), 2);
  EXPECT_EQ(std::string(ContentsHeading(second)), "1.1 Probe");
  // Odd heading: one padding byte, then the terminator at offset 26.
  EXPECT_EQ(NextContentsRecord(second), nullptr);
}
