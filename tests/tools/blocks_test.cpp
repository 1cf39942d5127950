// The block writer and validators: the worked byte layouts, one faulty block
// per rule, and bounded reading of truncated and damaged blocks.

#include "blocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cp1252.h"
#include "digest.h"
#include "engine.h"
#include "messages.h"
#include "pdfpages.h"
#include "texts.h"

namespace {

using blocks::Heading;
using blocks::RawRecord;
using blocks::WordEntry;
using Bytes = std::vector<uint8_t>;

// Words with letters beyond ASCII, in Windows-1252.
const std::string kKuerbis = W("Kürbis");
const std::string kStrasse = W("Straße");
// The capitals are deliberate: folding gives the keys of ÖL and üBER their lower-case codes, 19 15
// and 27 5 8 22, while the display words keep their own bytes.
const std::string kOel = W("ÖL");
const std::string kUeber = W("üBER");
const std::string kAea = W("Äa");
const std::string kAea2 = W("äa");
const std::string kAeb = W("äb");
const std::string kSza = W("ßa");
const std::string kAerger = W("1.1 Ärger");

// The codes of a word; the word must be valid.
std::string Codes(const std::string& word) {
  // Codes are positions in the search alphabet plus one, so "ab" gives 3 5 and "a1" gives 3 35. No
  // code is 0, which leaves the zero byte free to end a key.
  std::string key;
  // The check does not stop the caller: a bad word is reported as a failure and whatever KeyOf
  // left in key is still returned.
  EXPECT_TRUE(blocks::KeyOf(word, key)) << word;
  return key;
}

// A record whose key matches its display word.
RawRecord Rec(const std::string& word, std::vector<int> pages) {
  // The pages go in as plain ints without a check, so the fault tables can also ask for unsorted,
  // repeated or far too high pages.
  return RawRecord{Codes(word), word, std::move(pages)};
}

// The first block is taken by value and extended, so a shared constant such as kKuerbisRecord
// stays as it is.
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Validates a copy that owns exactly `size` bytes on the heap, so that a read
// past the end is caught by the address sanitizer or valgrind.
bool ValidIndex(const Bytes& block, size_t size, std::string& error) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size > 0 ? size : 1]);
  // A size below the block's own cuts it there, which is how the truncation test uses this. It
  // must not be larger, because begin() + size would then lie past the end of the vector.
  std::copy(block.begin(), block.begin() + size, copy.get());
  return blocks::ValidateWordIndex(copy.get(), size, error);
}

// The contents counterpart of ValidIndex, with the same copy of exactly `size` bytes and the same
// limit on `size`.
bool ValidContents(const Bytes& block, size_t size, std::string& error) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size > 0 ? size : 1]);
  std::copy(block.begin(), block.begin() + size, copy.get());
  return blocks::ValidateContents(copy.get(), size, error);
}

/* ------------------------------------------------------ worked layouts */

TEST(WordIndexLayout, WorkedRecordByteForByte) {
  // Numbers are stored low byte first: page 345 is 0x0159 and so appears as 59 01. Key and display
  // word have equal length, so together with their terminators they take an even number of bytes,
  // here 14, and the count and pages begin at an even offset without padding.
  const Bytes block = blocks::WordIndexOf({{kKuerbis, {12, 345}}});
  const Bytes expected = {0x0E, 0x1B, 0x16, 0x05, 0x0C, 0x17, 0x00,  // key
                          0x4B, 0xFC, 0x72, 0x62, 0x69, 0x73, 0x00,  // display word
                          0x02, 0x00, 0x0C, 0x00, 0x59, 0x01,        // count, pages
                          0x00, 0x00};                               // terminator
  EXPECT_EQ(block, expected);
}

TEST(ContentsLayout, WorkedTwoRecordBlockByteForByte) {
  // The two headings show both cases of padding. The first record has 2 + 1 + 8 + 1 = 12 bytes and
  // needs none; the second has 2 + 1 + 9 + 1 = 13 and gets one zero byte to reach 14. The last two
  // zeros are the terminator, which makes 28 bytes in all.
  const Bytes block = blocks::ContentsOf({{3, 1, "1. Probe"}, {5, 2, "1.1 Probe"}});
  const Bytes expected = {0x03, 0x00, 0x01, '1',  '.',  ' ',  'P',  'r', 'o', 'b',
                          'e',  0x00, 0x05, 0x00, 0x02, '1',  '.',  '1', ' ', 'P',
                          'r',  'o',  'b',  'e',  0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(block, expected);
}

TEST(ContentsLayout, OnlyTheTerminatorIsAValidBlock) {
  // An empty table of contents is allowed, whereas a word index of the same two bytes is refused
  // (OnlyTerminator in IndexFaults).
  const Bytes block = blocks::ContentsOf({});
  EXPECT_EQ(block, (Bytes{0, 0}));
}

/* ------------------------------------------------------- faulty blocks */

struct Fault {
  // Used as the suffix of the test's name, so it must be unique within its table and hold only
  // letters, digits and underscores, as googletest demands.
  const char* name;
  Bytes block;
  const char* message;  // a part of the expected error
};

// Googletest finds this function by the argument's type when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// Writes the records in the order given and without refusing bad ones, which BuildWordIndex would
// not do. With terminate false the two closing zero bytes are left out, so that a test can append
// its own ending.
Bytes Index(std::vector<RawRecord> records, bool terminate = true) {
  return blocks::EncodeRawWordIndex(records, terminate);
}

// Key 7, display word 7, count 2 and two pages 4 bytes; the offsets of 20 in the fault table rest
// on this sum. The constant is built when the program starts, in the order of definition, so it
// must stay below kKuerbis.
const Bytes kKuerbisRecord = Index({Rec(kKuerbis, {12, 345})},
                                   false);  // 20 bytes

// Offsets in the messages count from the start of the block, and records from 0. A record of "ab"
// with one page has 3 + 3 + 2 + 2 = 10 bytes, so what follows it begins at offset 10. A zero where
// a key should begin is the terminator only if a second zero follows: {0, 7, 0, 0} is an empty
// key, and a lone last 0 is a terminator cut short.
std::vector<Fault> IndexFaults() {
  // One character over the limit; GoodIndexes holds the accepted neighbour of 879.
  const std::string long880(880, 'a');
  return {
      {"Empty", {}, "block ends at offset 0 without its terminator"},
      {"OnlyTerminator", {0, 0}, "no record before the terminator"},
      {"NoTerminator", kKuerbisRecord, "block ends at offset 20 without its terminator"},
      {"HalfTerminator", Cat(kKuerbisRecord, {0}), "terminator at offset 20 cut short"},
      {"BytesAfterTerminator", Cat(Index({Rec("ab", {1})}), {0, 0}),
       "2 bytes after the terminator at offset 10"},
      {"EmptyKeyInsideBlock", Cat(kKuerbisRecord, {0, 7, 0, 0}),
       "record 1 at offset 20: empty key"},
      {"KeyCodeOutOfRange", Index({{"\x03\x2C", "ab", {1}}}),
       "key code 44 at offset 1 outside 1..43"},
      {"KeyWithoutTerminator", {3, 5, 6}, "no key terminator"},
      {"DisplayRunsPastEnd", {3, 5, 0, 'a', 'b'}, "display word runs past the end"},
      {"DisplayShorterThanKey", Index({{Codes("abc"), "ab", {1}}}),
       "display word of 2 characters shorter than its key of 3 codes"},
      {"DisplayLongerThanKey", Index({{Codes("abc"), "abcd", {1}}}),
       "display word longer than its key of 3 codes"},
      {"PageCountRunsPastEnd", {3, 5, 0, 'a', 'b', 0, 1}, "page count runs past the end"},
      {"PagesRunPastEnd", {3, 5, 0, 'a', 'b', 0, 2, 0, 1, 0}, "2 pages run past the end"},
      {"KeyOfOneCode", Index({Rec("a", {1})}), "key shorter than 2 codes"},
      {"DisplayWordOver879", Index({Rec(long880, {1})}),
       "display word of 880 characters, longer than 879"},
      {"KeyNotTheDisplayWord", Index({{Codes("ab"), "ac", {1}}}),
       "(\"ac\"): key code 5 at position 1 is not 6"},
      {"DisplayOutsideAlphabet", Index({{Codes("ae"), W("aé"), {1}}}),
       "(\"a\xC3\xA9\"): display word holds byte 0xE9, outside the search alphabet"},
      {"DisplayWithSpace", Index({{"\x03\x03\x03", "a a", {1}}}), "byte 0x20, outside"},
      {"KeysDescending", Index({Rec("bb", {1}), Rec("aa", {1})}),
       "record 1 at offset 10 (\"aa\"): keys not ascending (the record before is \"bb\")"},
      {"PrefixAfterLongerKey", Index({Rec("aab", {1}), Rec("aa", {1})}), "keys not ascending"},
      {"UmlautBeforeItsBase", Index({Rec(kAea2, {1}), Rec("az", {1})}), "keys not ascending"},
      {"DigitBeforeLetter", Index({Rec("a1", {1}), Rec("ab", {1})}), "keys not ascending"},
      {"DuplicateKey", Index({Rec("Paket", {1}), Rec("paket", {2})}), "(\"paket\"): duplicate key"},
      {"PagesDescending", Index({Rec("ab", {5, 3})}), "pages not ascending: 3 after 5"},
      {"PageRepeated", Index({Rec("ab", {5, 5})}), "page 5 repeated"},
      {"Page1800", Index({Rec("ab", {3, 1800})}), "page 1800 not below 1800"},
      {"PageFFFF", Index({Rec("ab", {0xFFFF})}), "page 65535 not below 1800"},
  };
}

class IndexFaultTest : public testing::TestWithParam<Fault> {};

// The whole block is handed over here, so a refusal comes from its content and not from a cut made
// by the test.
TEST_P(IndexFaultTest, RefusedNamingTheRule) {
  const Fault& f = GetParam();
  std::string error;
  EXPECT_FALSE(ValidIndex(f.block, f.block.size(), error));
  EXPECT_NE(error.find(f.message), std::string::npos) << error;
  // rfind with position 0 matches at the start only, so this checks that the message opens with
  // the kind of block it is about.
  EXPECT_EQ(error.rfind("word index: ", 0), 0u) << error;
}

// The lambda names each case after its row, so a single one can be run with a filter such as
// Blocks/IndexFaultTest.RefusedNamingTheRule/Page1800.
INSTANTIATE_TEST_SUITE_P(Blocks, IndexFaultTest, testing::ValuesIn(IndexFaults()),
                         [](const testing::TestParamInfo<Fault>& i) { return i.param.name; });

// Like Index, writes the headings as they are given, including pages that decrease or lie out of
// range.
Bytes Contents(std::vector<Heading> headings, bool terminate = true) {
  return blocks::EncodeRawContents(headings, terminate);
}

// A heading "1. A" on its own takes 2 + 1 + 4 + 1 = 8 bytes, hence the offsets of 8. With the
// heading "A" the record has 5 bytes, so its padding byte lies at offset 5, where PaddingNotZero
// puts a 9.
std::vector<Fault> ContentsFaults() {
  // The lengths sit just around the limit of 977 bytes for the headings in force: 500 + 478 and
  // 500 + 1 + 477 both give 978. The chapter's record has 2 + 1 + 500 + 1 = 504 bytes, which is
  // where record 1 begins. The sum has to be tested both when a later page begins and at the end
  // of the block; the last two rows cover one each.
  const std::string h500(500, 'C'), h477(477, 'S'), h478(478, 'S');
  return {
      {"Empty", {}, "block ends at offset 0 without its terminator"},
      {"NoTerminator", Contents({{3, 1, "1. A"}}, false),
       "block ends at offset 8 without its terminator"},
      {"HalfPageField", Cat(Contents({{3, 1, "1. A"}}, false), {0}),
       "record 1 at offset 8: page field runs past the end"},
      {"BytesAfterTerminator", Cat(Contents({{3, 1, "1. A"}}), {1}),
       "1 bytes after the terminator at offset 8"},
      {"LevelRunsPastEnd", {3, 0}, "level runs past the end"},
      {"HeadingWithoutTerminator", {3, 0, 1, 'A', 'B'}, "no heading terminator"},
      {"PaddingRunsPastEnd", {3, 0, 1, 'A', 0}, "padding byte runs past the end"},
      {"PaddingNotZero", {3, 0, 1, 'A', 0, 9, 0, 0}, "padding byte at offset 5 is 0x09"},
      {"Page1800", Contents({{3, 1, "1. A"}, {1800, 2, "1.1 B"}}),
       "record 1 at offset 8 (\"1.1 B\"): page 1800 not in 1..1799"},
      {"PagesDecrease", Contents({{5, 1, "1. A"}, {4, 2, "1.1 B"}}),
       "(\"1.1 B\"): page 4 after page 5: pages decrease"},
      {"HeadingsInForceOver977", Contents({{3, 1, h500}, {4, 2, h478}}),
       "record 1 at offset 504 (\"SSSS"},
      {"HeadingsInForceOver977Bytes", Contents({{3, 1, h500}, {4, 2, h478}}),
       "headings in force together hold 978 bytes, more than 977 (chapter \"CCC"},
      {"ThreeLevelsOver977", Contents({{3, 1, h500}, {4, 2, "S"}, {5, 3, h477}}), "hold 978 bytes"},
      {"OverLimitAtTheLastPage", Contents({{3, 1, h500}, {3, 2, h478}}), "hold 978 bytes"},
      {"OverLimitBeforeALaterPage", Contents({{3, 1, h500}, {3, 2, h478}, {4, 1, "x"}}),
       "hold 978 bytes"},
  };
}

class ContentsFaultTest : public testing::TestWithParam<Fault> {};

TEST_P(ContentsFaultTest, RefusedNamingTheRule) {
  const Fault& f = GetParam();
  std::string error;
  EXPECT_FALSE(ValidContents(f.block, f.block.size(), error));
  EXPECT_NE(error.find(f.message), std::string::npos) << error;
  // The prefix differs from the one of the word index, so an error tells which of the two blocks
  // is at fault.
  EXPECT_EQ(error.rfind("contents: ", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(Blocks, ContentsFaultTest, testing::ValuesIn(ContentsFaults()),
                         [](const testing::TestParamInfo<Fault>& i) { return i.param.name; });

/* ------------------------------------------------- blocks at the limits */

struct Good {
  // Follows the same naming rule as Fault::name, as it also ends up in the test's name.
  const char* name;
  Bytes block;
};

void PrintTo(const Good& g, std::ostream* os) { *os << g.name; }

// These rows are the accepted neighbours of the faults. The order goes by codes and not by bytes:
// the apostrophe has code 33 and the digits 34 to 43, so "az" comes before "a'" and that before
// "a0", and "Äa" with 4 3 follows them all. A key that begins another comes first: 3 3, then 3 3
// 5, then 3 5. Page 0 is valid here, unlike in a contents block, and a word may have no pages.
std::vector<Good> GoodIndexes() {
  return {
      {"Worked", blocks::WordIndexOf({{kKuerbis, {12, 345}}})},
      {"PrefixFirst", Index({Rec("aa", {1}), Rec("aab", {1}), Rec("ab", {1})})},
      {"AlphabetOrder", Index({Rec("a-", {1}), Rec("a/", {1}), Rec("aa", {1}), Rec("az", {1}),
                               Rec("a'", {1}), Rec("a0", {1}), Rec("a9", {1}), Rec(kAea, {1})})},
      {"CapitalsFoldIntoTheKey", Index({Rec(kOel, {1}), Rec(kStrasse, {1}), Rec(kUeber, {1})})},
      {"PageZeroAndPage1799", Index({Rec("ab", {0, 1799})})},
      {"NoPages", Index({Rec("ab", {})})},
      {"DisplayWordOf879", Index({Rec(std::string(879, 'z'), {1})})},
  };
}

// The limit applies to what is in force once a page's records are all applied. In
// PassingStateOnOnePage 900 + 500 bytes would exceed it, but the third record replaces the chapter
// on the same page. Levels 0 and 7 add nothing to the sum, so OtherLevelsSteppedOver reaches only
// 500 + 1 bytes.
std::vector<Good> GoodContents() {
  const std::string h500(500, 'C'), h477(477, 'S'), h900(900, 'X');
  return {
      {"Worked", blocks::ContentsOf({{3, 1, "1. Probe"}, {5, 2, "1.1 Probe"}})},
      {"OnlyTerminator", {0, 0}},
      {"SharedPages", Contents({{3, 1, "1. A"}, {3, 2, "1.1 B"}, {3, 3, "1.1.1 C"}})},
      {"Exactly977", Contents({{3, 1, h500}, {4, 2, h477}})},
      {"Exactly977OverThreeLevels",
       Contents({{3, 1, h500}, {4, 2, "S"}, {5, 3, std::string(476, 's')}})},
      // Never shown together: the listing applies both records on page 3.
      {"PassingStateOnOnePage", Contents({{3, 1, h900}, {3, 2, h500}, {3, 1, "2. B"}})},
      // A subsection without a section is never shown.
      {"SubsectionWithoutSection", Contents({{3, 1, h500}, {4, 3, h500}})},
      {"OtherLevelsSteppedOver", Contents({{3, 1, h500}, {4, 7, h900}, {5, 0, h900}, {6, 2, "S"}})},
      {"Page1799", Contents({{1799, 1, "A"}})},
  };
}

// Both tables use the type Good, so each needs its own fixture to be run against its own
// validator.
class GoodIndexTest : public testing::TestWithParam<Good> {};
class GoodContentsTest : public testing::TestWithParam<Good> {};

TEST_P(GoodIndexTest, Accepted) {
  std::string error;
  EXPECT_TRUE(ValidIndex(GetParam().block, GetParam().block.size(), error)) << error;
}

TEST_P(GoodContentsTest, Accepted) {
  std::string error;
  EXPECT_TRUE(ValidContents(GetParam().block, GetParam().block.size(), error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Blocks, GoodIndexTest, testing::ValuesIn(GoodIndexes()),
                         [](const testing::TestParamInfo<Good>& i) { return i.param.name; });
INSTANTIATE_TEST_SUITE_P(Blocks, GoodContentsTest, testing::ValuesIn(GoodContents()),
                         [](const testing::TestParamInfo<Good>& i) { return i.param.name; });

/* ------------------------------------------------------ bounded reading */

const Bytes kSmallIndex =
    blocks::WordIndexOf({{kKuerbis, {12, 345}}, {"ab", {1}}, {kStrasse, {3, 4, 5}}, {"x'y", {}}});
// The three records need no padding, one byte and one byte (12, 13 and 11 bytes before padding),
// and two of them share page 5, so the cuts fall in every kind of field.
const Bytes kSmallContents =
    blocks::ContentsOf({{3, 1, "1. Probe"}, {5, 2, "1.1 Probe"}, {5, 3, "1.1.1 X"}});

// The loops stop one short of the full size, which is valid. The hardest cut of the index removes
// just its terminator: the last record is "x'y" without pages, so the rest ends in two zero bytes
// that are its page count and must not be taken for the terminator.
TEST(BoundedReading, EveryTruncationOfAValidBlockIsRefused) {
  for (size_t size = 0; size < kSmallIndex.size(); size++) {
    std::string error;
    EXPECT_FALSE(ValidIndex(kSmallIndex, size, error)) << "cut at " << size;
    EXPECT_FALSE(error.empty()) << "cut at " << size;
  }
  for (size_t size = 0; size < kSmallContents.size(); size++) {
    std::string error;
    EXPECT_FALSE(ValidContents(kSmallContents, size, error)) << "cut at " << size;
    EXPECT_FALSE(error.empty()) << "cut at " << size;
  }
}

// Walks an accepted word index block with the engine's readers and returns
// the offset of the terminator it reaches.
size_t EngineWalk(const uint8_t* block) {
  // Only for blocks the validator has accepted: the walk is given no size, and it relies on a
  // first record being there.
  const IndexRecord* r = reinterpret_cast<const IndexRecord*>(block);
  // NextIndexRecord answers the end with null and not with a position, so the last record is kept
  // to work out where the terminator lies.
  const IndexRecord* last = r;
  while (r != nullptr) {
    last = r;
    r = NextIndexRecord(r);
  }
  const uint8_t* lastBytes = reinterpret_cast<const uint8_t*>(last);
  // A record of n codes and p pages has two strings of n + 1 bytes, a count of 2 bytes and 2 bytes
  // a page: 2n + 4 + 2p. For "Kürbis" with two pages that is 12 + 4 + 4 = 20.
  return lastBytes - block + 2 * RecordKeyLength(last) + 4 + 2 * RecordPageCount(last);
}

// Every damaged form of a valid block that the validator accepts must be one
// the engine walks to its terminator in the last two bytes.
TEST(BoundedReading, DamagedBlocksAreRefusedOrWalkable) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated from the offset
  // and value it prints.
  std::mt19937 random(1234);
  int accepted = 0;
  for (size_t at = 0; at < kSmallIndex.size(); at++) {
    // The values sit on the edges of the rules: 0x00 ends strings and blocks, 0x2B is the highest
    // key code (43) and 0x2C the first one beyond it. The ninth is drawn anew for each offset.
    for (int value :
         {0x00, 0x01, 0x02, 0x2B, 0x2C, 0x41, 0x80, 0xFF, static_cast<int>(random() & 0xFF)}) {
      Bytes damaged = kSmallIndex;
      damaged[at] = static_cast<uint8_t>(value);
      std::string error;
      if (ValidIndex(damaged, damaged.size(), error)) {
        accepted++;
        // Equality matters here: a walk that stopped early at a false terminator, or one that went
        // on past the real one, would give another offset.
        EXPECT_EQ(EngineWalk(damaged.data()), damaged.size() - 2) << at << " " << value;
      }
    }
  }
  EXPECT_GT(accepted, 0);  // page bytes may change freely within the rules
}

TEST(BoundedReading, RandomBytesNeverReadPastTheEnd) {
  std::mt19937 random(99);
  for (int round = 0; round < 3000; round++) {
    // Lengths run from 0 to 63, so the empty block is tried as well.
    Bytes bytes(random() % 64);
    for (uint8_t& b : bytes) {
      // Small values make plausible codes, page fields and terminators.
      b = static_cast<uint8_t>(random() % 4 == 0 ? random() & 0xFF : random() % 8);
    }
    std::string error;
    // Either answer will do for random bytes. The test is about the reads, which the exact-size
    // copy in ValidIndex exposes to the memory checkers, and about a refusal giving a reason.
    if (!ValidIndex(bytes, bytes.size(), error)) {
      EXPECT_FALSE(error.empty());
    }
    if (!ValidContents(bytes, bytes.size(), error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

/* ------------------------------------------------------ checked builders */

TEST(BuildWordIndex, SortsByKeyInAlphabetOrder) {
  // Sorted by code, "a-b" (3 1 5) comes before "ab" (3 5), "äb" (4 5) after all words with a, "ßa"
  // (24 3) after "sz" (23 32), and the digit of "0a" (34) after z (32). A sort by Windows-1252
  // bytes would put "0a" and the capital of "Ab'" first.
  const Bytes block = blocks::WordIndexOf({{"zz", {1}},
                                           {"0a", {2}},
                                           {kAeb, {3}},
                                           {"ab", {4}},
                                           {"a-b", {5}},
                                           {"Ab'", {6}},
                                           {kSza, {7}},
                                           {"sz", {8}}});
  std::vector<RawRecord> records;
  std::string error;
  ASSERT_TRUE(blocks::DecodeWordIndex(block.data(), block.size(), records, error)) << error;
  std::vector<std::string> words;
  for (const RawRecord& r : records) words.push_back(r.display);
  EXPECT_EQ(words, (std::vector<std::string>{"a-b", "ab", "Ab'", kAeb, "sz", kSza, "zz", "0a"}));
  // The word "Ab'" was given sixth and now stands third; its page 6 shows that the pages moved
  // along with their word.
  EXPECT_EQ(records[2].pages, (std::vector<int>{6}));
}

struct BadEntries {
  const char* name;
  // The pages are ints and wider than the 16-bit field of the block, so values that the field
  // cannot hold still reach the builder's check.
  std::vector<WordEntry> entries;
  const char* message;
};

void PrintTo(const BadEntries& b, std::ostream* os) { *os << b.name; }

class BuildWordIndexRefusal : public testing::TestWithParam<BadEntries> {};

TEST_P(BuildWordIndexRefusal, LeavesTheOutputUntouched) {
  // Filled beforehand, so that clearing the output or writing a part of it before the refusal
  // would show.
  Bytes out = {7, 7, 7};
  std::string error;
  EXPECT_FALSE(blocks::BuildWordIndex(GetParam().entries, out, error));
  EXPECT_EQ(out, (Bytes{7, 7, 7}));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  // The same entries through WordIndexOf, which has no error argument and reports a refusal by
  // throwing.
  EXPECT_THROW(blocks::WordIndexOf(GetParam().entries), std::runtime_error);
}

// The builder checks entries before they become a block, so it can name words as they were typed:
// "Paket" and "paket" are both quoted, though their keys are the same.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BuildWordIndexRefusal,
    testing::ValuesIn(std::vector<BadEntries>{
        {"NoEntries", {}, "no record before the terminator"},
        {"SameKeyTwice",
         {{"Paket", {1}}, {"paket", {2}}},
         "\"Paket\" and \"paket\" have the same key"},
        {"AccentedLetter", {{W("Café"), {1}}}, "entry 0 (\"Caf\xC3\xA9\"): display word holds a"},
        {"OneCharacter", {{"ab", {1}}, {"x", {1}}}, "(\"x\"): key shorter than 2 codes"},
        {"EmptyWord", {{"", {1}}}, "empty display word"},
        {"Page1800", {{"ab", {1800}}}, "page 1800 not in 0..1799"},
        // 65536 + 5 would pass as page 5 if it were truncated first.
        {"PageBeyond16Bits", {{"ab", {65541}}}, "page 65541 not in 0..1799"},
        {"NegativePage", {{"ab", {-1}}}, "page -1 not in"},
        {"PagesUnsorted", {{"ab", {9, 4}}}, "pages not ascending"},
        {"TooLong", {{std::string(880, 'q'), {1}}}, "longer than 879"},
    }),
    [](const testing::TestParamInfo<BadEntries>& i) { return i.param.name; });

TEST(BuildContents, RefusesWhatTheFieldsCannotHoldAndLeavesTheOutput) {
  // Two values would pass if they were narrowed first: 65539 is 65536 + 3 and would become page 3,
  // and level 256 would become 0 in its single byte. Page 0 would read as the terminator. The NUL
  // needs the constructor with a length, as the literal alone would end at "A".
  const std::vector<std::pair<Heading, const char*>> cases = {
      {{0, 1, "A"}, "page 0 not in 1..1799"},  {{1800, 1, "A"}, "page 1800 not in 1..1799"},
      {{65539, 1, "A"}, "page 65539 not in"},  {{3, 256, "A"}, "level 256 does not fit"},
      {{3, 1, std::string("A\0B", 3)}, "NUL"},
  };
  for (const auto& c : cases) {
    Bytes out = {7};
    std::string error;
    // A good heading goes first, so the message has to name heading 1, counted from 0, and the
    // output must stay untouched although one heading was already in order.
    EXPECT_FALSE(blocks::BuildContents({{1, 1, "X"}, c.first}, out, error));
    EXPECT_EQ(out, (Bytes{7}));
    EXPECT_NE(error.find(c.second), std::string::npos) << error;
    EXPECT_NE(error.find("heading 1"), std::string::npos) << error;
  }
}

TEST(Decode, ContentsRoundTrip) {
  // Level 7 is none that the listing shows, but decoding must bring it back all the same. The
  // middle heading also leads to a padding byte, which must not turn up in the text.
  const std::vector<Heading> headings = {{3, 1, "1. Probe"}, {5, 7, "odd"}, {9, 2, W("1.1 Ärger")}};
  std::vector<Heading> back;
  std::string error;
  const Bytes block = blocks::ContentsOf(headings);
  ASSERT_TRUE(blocks::DecodeContents(block.data(), block.size(), back, error)) << error;
  // Has to stop the test on a difference, since the loop below indexes both vectors with the same
  // number.
  ASSERT_EQ(back.size(), headings.size());
  for (size_t i = 0; i < back.size(); i++) {
    EXPECT_EQ(back[i].page, headings[i].page);
    EXPECT_EQ(back[i].level, headings[i].level);
    EXPECT_EQ(back[i].text, headings[i].text);
  }
}

TEST(KeyOf, GivesTheCodesOrFalse) {
  std::string key;
  ASSERT_TRUE(blocks::KeyOf(kKuerbis, key));
  EXPECT_EQ(key, "\x0E\x1B\x16\x05\x0C\x17");
  EXPECT_FALSE(blocks::KeyOf(W("Café"), key));
  // The length of 4 carries the NUL into the call. It has no code, and a 0 in a key would end it
  // early.
  EXPECT_FALSE(blocks::KeyOf(std::string("ab\0c", 4), key));
  EXPECT_FALSE(blocks::KeyOf("a b", key));
}

}  // namespace

// The digest's hash against the standard's examples and the lengths around
// a block's end, where the padding moves to a second block.
TEST(Digest, Sha256OfKnownTexts) {
  // SHA-256 works on blocks of 64 bytes and adds at least 9, a marker byte and the 8-byte length.
  // So 55 bytes just fill one block, the third text with its 56 bytes spills into a second, and 64
  // bytes are followed by a block of padding only.
  const struct {
    std::string text;
    const char* hex;
  } kCases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(blocks::Sha256Hex(c.text.data(), c.text.size()), c.hex) << c.text.size() << " bytes";
  }
}

TEST(Digest, FileReadBack) {
  // No file is hashed here: the reader only needs 64 hexadecimal digits, and two different
  // fillings show that each name keeps its own.
  const std::vector<blocks::DigestEntry> entries = {{"wordindex.bin", std::string(64, 'a')},
                                                    {"caption.txt", std::string(64, '0')}};
  std::vector<blocks::DigestEntry> read;
  std::string error;
  ASSERT_TRUE(blocks::ParseDigest(blocks::DigestText(entries), read, error)) << error;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].name, "caption.txt");
  EXPECT_EQ(read[1].hex, std::string(64, '0'));
}

// What sha256sum -c takes, it takes; what it fails, it refuses, saying why.
TEST(Digest, ReadAsSha256sumReadsIt) {
  const std::string a = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  // The same number as `a` with some letters in capitals. The reader has to treat both as equal,
  // so a name listed once with each is no contradiction, whereas `b` for the same name is one.
  const std::string A = "0123456789ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef";
  const std::string b(64, 'b');
  const struct {
    std::string text;
    std::string name;  // of the last entry; empty: refused with `error`
    std::string error;
  } kCases[] = {
      {a + "  caption.txt\r\n" + b + "  contents.bin\r\n", "contents.bin", ""},
      {A + "  caption.txt\n", "caption.txt", ""},
      {a + " *caption.txt\n", "caption.txt", ""},
      {a + " caption.txt", "caption.txt", ""},
      {a + "\tcaption.txt\n", "caption.txt", ""},
      {"SHA256 (caption.txt) = " + A + "\n", "caption.txt", ""},
      {"# made by hand\n\n" + a + "  caption.txt\n\n", "caption.txt", ""},
      {"\\" + a + "  cap\\\\tion\\n.txt\n", "cap\\tion\n.txt", ""},
      {a + "  caption.txt\n" + A + "  caption.txt\n", "caption.txt", ""},
      {b + "  caption.txt\n" + a + "  caption.txt\n", "",
       "line 2 gives \"caption.txt\" another SHA-256 than line 1; one of them is wrong"},
      {a.substr(1) + "  x\n", "",
       "line 1 is no \"SHA-256  NAME\" line: \"" + a.substr(1) + "  x\""},
      {a + "  \n", "", "line 1 is no \"SHA-256  NAME\" line: \"" + a + "  \""},
      {std::string(9000, 'z'), "",
       "line 1 is no \"SHA-256  NAME\" line: \"" + std::string(40, 'z') + "..." +
           std::string(40, 'z') + "\""},
      {"x\x1b[2J\n", "", "line 1 is no \"SHA-256  NAME\" line: \"x\\x1B[2J\""},
  };
  for (const auto& c : kCases) {
    std::vector<blocks::DigestEntry> read;
    std::string error;
    const bool ok = blocks::ParseDigest(c.text, read, error);
    EXPECT_EQ(ok, !c.name.empty()) << c.text << error;
    if (ok) {
      ASSERT_FALSE(read.empty()) << c.text;
      EXPECT_EQ(read.back().name, c.name) << c.text;
      // Only `a` and `b` can match, both in lower case, so this also checks that the digits of `A`
      // come back in lower case.
      EXPECT_EQ(read.back().hex == a || read.back().hex == b, true) << c.text << read.back().hex;
    } else {
      EXPECT_EQ(error, c.error) << c.text;
    }
  }
}

// The map from printed page to PDF page, from the numbers the words went to:
// a line per page of the index, in the order of the PDF, the first of pages
// giving one number; read back as written.
TEST(PdfPages, MapOfTheNumbersTheWordsGoTo) {
  // The place in the vector gives the PDF page, counted from 1. For {0, -3, 1, 2} the first two
  // PDF pages have no printed page in the index and get no line, so printed page 1 is on PDF page
  // 3. Of {1, 2, 2, 3} the third PDF page is left out, as page 2 already has its line.
  const struct {
    std::vector<int> printed;  // per PDF page, as the words were numbered
    const char* text;
  } kCases[] = {
      {{}, ""},
      {{0, -3, 1, 2}, "1 3\n2 4\n"},                // front matter left out
      {{1, 2, 2, 3}, "1 1\n2 2\n3 4\n"},            // a number given twice: its first page
      {{5, 3, 4}, "5 1\n3 2\n4 3\n"},               // by PDF page, the numbers as they come
      {{1798, 1799, 1800, 0}, "1798 1\n1799 2\n"},  // beyond the index: no line
  };
  for (const auto& c : kCases) {
    const std::string text = blocks::PdfPagesText(c.printed);
    EXPECT_EQ(text, c.text);
    std::vector<blocks::PdfPageLink> links;
    std::string error;
    ASSERT_TRUE(blocks::ParsePdfPages(text, links, error)) << error;
    // Lines go by rising PDF page, so the last link gives the size needed; back() must not be
    // called on an empty map. Pages without a line stay 0. The map of {1, 2, 2, 3} therefore comes
    // back as {1, 2, 0, 3}, which is another vector but gives the same text.
    std::vector<int> back(links.empty() ? 0 : links.back().pdfPage, 0);
    for (const blocks::PdfPageLink& l : links) back[l.pdfPage - 1] = l.printed;
    EXPECT_EQ(blocks::PdfPagesText(back), text);
  }
}

TEST(PdfPages, AMalformedMapIsRefusedNamingTheLine) {
  const std::string noLine =
      " is no \"PRINTED PDFPAGE\" line (two decimal numbers, one space between, a line end "
      "after)";
  // The form is strict, so a number has one spelling: no leading zero, no sign, one space and a
  // bare line feed. Only lines of the right form get to the checks of range and order. PDF pages
  // must rise strictly, so 5 after 5 is refused just as 4 after 5 is, while printed pages may come
  // in any order but only once.
  const struct {
    const char* text;
    std::string error;
  } kCases[] = {
      {"1 1\n2 2", "line 2" + noLine},  // no line end
      {"1 1\r\n", "line 1" + noLine},
      {"1  2\n", "line 1" + noLine},
      {"1 2 3\n", "line 1" + noLine},
      {"01 2\n", "line 1" + noLine},
      {"1 +2\n", "line 1" + noLine},
      {"1 2\n\n", "line 2" + noLine},
      {"1 1234567890\n", "line 1" + noLine},
      {"1 1\n0 2\n", "line 2: printed page 0 is not within 1 to 1799"},
      {"1800 1\n", "line 1: printed page 1800 is not within 1 to 1799"},
      {"1 0\n", "line 1: PDF page 0: the first PDF page is 1"},
      {"1 5\n2 5\n", "line 2: PDF page 5 after PDF page 5; the lines go by PDF page"},
      {"2 5\n1 4\n", "line 2: PDF page 4 after PDF page 5; the lines go by PDF page"},
      {"1 1\n2 2\n1 3\n", "line 3: printed page 1 again; only its first PDF page has a line"},
  };
  for (const auto& c : kCases) {
    std::vector<blocks::PdfPageLink> links;
    std::string error;
    EXPECT_FALSE(blocks::ParsePdfPages(c.text, links, error)) << c.text;
    // The whole message is compared, not a part of it as for the blocks, so a change of wording
    // has to be made here too.
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Letters typed as a base letter and a combining mark become the one
// character Windows-1252 has; what it lacks stays as it was.
TEST(Caption, ComposedBeforeItIsMapped) {
  // The marks are written as UTF-8 bytes: CC 88 is the diaeresis, CC 8A the ring, CC 8C the caron
  // and CC A7 the cedilla. Literals are split after an escape where a letter such as c follows,
  // because C++ would read it as one more hexadecimal digit.
  const struct {
    std::string utf8, composed;
  } kCases[] = {
      {"Bu\xCC\x88"
       "cher",
       "B\xC3\xBC"
       "cher"},
      {"A\xCC\x8A"
       "S\xCC\x8C"
       "Y\xCC\x88"
       "c\xCC\xA7",
       "\xC3\x85\xC5\xA0\xC5\xB8\xC3\xA7"},
      {"q\xCC\x88", "q\xCC\x88"},                 // no such letter
      {"\xCC\x88u", "\xCC\x88u"},                 // a mark before its letter
      {"u\xCC\x88\xCC\x88", "\xC3\xBC\xCC\x88"},  // one mark a letter
      {"\xC3\xBC\xCC\x88", "\xC3\xBC\xCC\x88"},   // on a composed letter
      {"u\xFF\xCC\x88", "u\xFF\xCC\x88"},         // a stray byte between
  };
  for (const auto& c : kCases) EXPECT_EQ(blocks::ComposeLatin(c.utf8), c.composed) << c.utf8;
  std::string cp1252;
  // Composing has to come first: Windows-1252 has ü as the single byte FC but no combining
  // diaeresis, so the separate mark could not be mapped.
  EXPECT_EQ(blocks::Utf8ToCp1252(blocks::ComposeLatin("Bu\xCC\x88"
                                                      "cher"),
                                 cp1252),
            0u);
  EXPECT_EQ(cp1252,
            "B\xFC"
            "cher");
}

TEST(Caption, RefusedWhereTheWindowCannotShowIt) {
  // An empty fault means that the caption is accepted. Byte positions in the messages count from
  // 1: in "Ein\x07Buch" the control character is byte 4. A line break gets its own message,
  // although CR and LF are control characters too. No-break spaces and soft hyphens are allowed
  // beside a visible character but not alone, and 400 bytes is the longest caption.
  const struct {
    std::string cp1252, fault;
  } kCases[] = {
      {"Volltextsuche", ""},
      {std::string(400, 'x'), ""},
      {"\xA0x\xAD", ""},
      {"", "the caption is empty"},
      {"a\r\nb", "the caption must be one line"},
      {"Ein\x07"
       "Buch",
       "the caption holds the control character 0x07 at byte 4; a caption is one line of plain "
       "text"},
      {"Ein \x8D",
       "the caption holds the byte 0x8D at byte 5, which is no character of "
       "Windows-1252"},
      {std::string(401, 'x'),
       "the caption has 401 bytes, more than the 400 a window's title bar "
       "shows"},
      {" \xA0\xAD\xA0",
       "the caption has no visible character: only spaces, no-break spaces or soft hyphens"},
  };
  for (const auto& c : kCases) EXPECT_EQ(blocks::CaptionFault(c.cp1252), c.fault) << c.cp1252;
}

// What reaches a terminal from a file is shown, never acted on.
TEST(Messages, RawTextQuotedOnOneLine) {
  const struct {
    std::string raw, shown;
  } kCases[] = {
      {"caption.txt", "\"caption.txt\""},
      {"B\xC3\xBC"
       "cher",
       "\"B\xC3\xBC"
       "cher\""},
      {"a\x1B[2J\r\nb", "\"a\\x1B[2J\\x0D\\x0Ab\""},
      {"\xC2\x9B"
       "1m",
       "\"\\u{009B}1m\""},                                // a C1 control in UTF-8
      {"x\xE2\x80\xAEtxt.exe", "\"x\\u{202E}txt.exe\""},  // a direction override
      {"\xFF\"\\", "\"\\xFF\\\"\\\\\""},
      {std::string(100, 'a'), "\"" + std::string(40, 'a') + "..." + std::string(40, 'a') + "\""},
  };
  for (const auto& c : kCases) EXPECT_EQ(blocks::QuoteRaw(c.raw), c.shown) << c.raw;
}
