// The builder's inputs and outputs as files: text encodings recognised and
// refused by line and column, directories where files belong, and the three
// outputs replaced all together or not at all.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "built_book.h"
#include "files.h"
#include "temp_folder.h"
#include "textfile.h"
#include "write_set.h"

namespace {

using bookindex::TextEncoding;

/* ------------------------------------------------------------- encodings */

struct DecodeCase {
  // Becomes the last part of the test's name through the generator at the end of the suite, so
  // GoogleTest needs it unique and made of letters, digits and underscores only.
  const char* name;
  // The input as it would stand in a file. A case with NUL bytes in it has to give its length,
  // since a string made from a plain literal ends at the first NUL.
  std::string bytes;
  TextEncoding encoding;
  std::string utf8;     // the text read, when it is read
  std::string message;  // a part of the refusal, when it is refused
};

// GoogleTest finds this by its name and parameter type and prints the case's name in place of a
// dump of the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeTextTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextTest, ReadsOrSaysWhatTheTextIs) {
  const DecodeCase& c = GetParam();
  // Starting from a text no case expects, a decoder that returned true without setting its output
  // would fail the comparison below.
  std::string utf8 = "untouched", error;
  const bool read = bookindex::DecodeText(c.bytes, c.encoding, utf8, error);
  // An empty message is what marks a case as readable, so a case meant to be refused must name
  // some part of its message.
  if (c.message.empty()) {
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(utf8, c.utf8);
  } else {
    EXPECT_FALSE(read);
    // Only a part has to match, so a case can give just the piece it is about, such as the
    // position alone.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Columns count characters, not bytes: in the second line of the Latin-1 case the form feed is
// column 1, the two-byte ä is the single column 10, and the stray 0xFC is column 18. The UTF-32
// mark FF FE 00 00 begins with the UTF-16 mark FF FE, so its case fails if the shorter mark is
// settled on first. The big-endian case asks for cp1252 to show that a mark is refused under that
// encoding too. The literal is broken after \x9F because the following e would be read as another
// hex digit.
INSTANTIATE_TEST_SUITE_P(
    TextFile, DecodeTextTest,
    testing::ValuesIn(std::vector<DecodeCase>{
        {"Utf8",
         "Gr\xC3\xBC\xC3\x9F"
         "e\n",
         TextEncoding::kUtf8, "Grüße\n", ""},
        {"Utf8ByteOrderMarkDropped", "\xEF\xBB\xBFWort", TextEncoding::kUtf8, "Wort", ""},
        {"ReplacementCharacterItselfIsUtf8", "a\xEF\xBF\xBD", TextEncoding::kUtf8, "a\xEF\xBF\xBD",
         ""},
        {"Latin1RefusedByLineAndColumn",
         "erste Zeile\n\fzweite: \xC3\xA4 und gr\xFC"
         "n\n",
         TextEncoding::kUtf8, "",
         "line 2, column 18: byte 0xFC is not UTF-8; a text in Latin-1 or Windows-1252 is read "
         "with --text-encoding cp1252"},
        {"Latin1AtTheStart", "\xC4rger", TextEncoding::kUtf8, "", "line 1, column 1: byte 0xC4"},
        {"TruncatedSequenceAtTheEnd", "ab\xC3", TextEncoding::kUtf8, "", "line 1, column 3"},
        {"Cp1252Read", "gr\xFCn \x84Zitat\x93 \x80", TextEncoding::kCp1252, "grün „Zitat“ €", ""},
        {"Utf16LittleEndian", std::string("\xFF\xFEW\0o\0", 6), TextEncoding::kUtf8, "",
         "the text is UTF-16 (little-endian, it begins with a byte order mark); convert it to "
         "UTF-8 (iconv -f UTF-16 -t UTF-8)"},
        {"Utf16BigEndian", std::string("\xFE\xFF\0W\0o", 6), TextEncoding::kCp1252, "",
         "UTF-16 (big-endian"},
        {"Utf32", std::string("\xFF\xFE\0\0W\0\0\0", 8), TextEncoding::kUtf8, "",
         "the text is UTF-32"},
        {"Utf16WithoutAMark", std::string("W\0o\0r\0t\0", 8), TextEncoding::kUtf8, "",
         "line 1, column 2: a NUL byte: the text looks like UTF-16 without a byte order mark"},
    }),
    [](const testing::TestParamInfo<DecodeCase>& i) { return i.param.name; });

TEST(TextFile, EncodingNames) {
  TextEncoding e = TextEncoding::kUtf8;
  // The Latin-1 names give cp1252 as well; there is no separate encoding for them.
  for (const char* name : {"cp1252", "Windows-1252", "latin1", "ISO-8859-1"}) {
    ASSERT_TRUE(bookindex::ParseEncoding(name, e)) << name;
    EXPECT_EQ(e, TextEncoding::kCp1252) << name;
  }
  // The loop left e at kCp1252, so the next check passes only if this call really sets it.
  ASSERT_TRUE(bookindex::ParseEncoding("UTF-8", e));
  EXPECT_EQ(e, TextEncoding::kUtf8);
  EXPECT_FALSE(bookindex::ParseEncoding("utf-16", e));
  EXPECT_FALSE(bookindex::ParseEncoding("", e));
}

/* ----------------------------------------------------------------- files */

class FilesTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& text) const {
    // Binary mode keeps the bytes as given, and the temporary stream is closed at the end of the
    // statement, so the file is complete when the caller goes on.
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::string bytes, error;
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
    // cannot stand in a function that returns one.
    EXPECT_TRUE(blocks::ReadFile(Path(name), bytes, error)) << error;
    return bytes;
  }
  bool Exists(const std::string& name) const {
    struct stat st;
    return ::lstat(Path(name).c_str(), &st) == 0;
  }
  // Every name in the folder, hidden ones too, sorted by name.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no set order, and the tests compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Must stay declared before dir_, which is initialised from it; members are initialised in the
  // order of their declaration.
  TempFolder folder_{"inputs_test"};
  const std::string dir_ = folder_.path();
};

TEST_F(FilesTest, ReadFileNamesTheFileItCannotRead) {
  // The length of 3 keeps the NUL and the b after it, so a read that stopped at the NUL would
  // show.
  Write("text", std::string("a\0b", 3));
  EXPECT_EQ(Read("text"), std::string("a\0b", 3));
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0777), 0);
  std::string bytes, error;
  EXPECT_FALSE(blocks::ReadFile(Path("folder"), bytes, error));
  EXPECT_EQ(error, Path("folder") + ": is a directory, not a file");
  EXPECT_FALSE(blocks::ReadFile(Path("missing"), bytes, error));
  EXPECT_EQ(error, Path("missing") + ": cannot read: No such file or directory");
}

// A FIFO is named, never opened so that the read waits for a writer; a
// link is followed only where links are.
TEST_F(FilesTest, ReadFileNeverWaitsOnAFifoNorFollowsWhereLinksAreRefused) {
  // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang the
  // test rather than fail it.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
  ASSERT_EQ(::symlink(Path("fifo").c_str(), Path("to-fifo").c_str()), 0);
  Write("text", "words");
  ASSERT_EQ(::symlink(Path("text").c_str(), Path("to-text").c_str()), 0);
  std::string bytes, error;
  EXPECT_FALSE(blocks::ReadFile(Path("fifo"), bytes, error));
  EXPECT_EQ(error, Path("fifo") + ": is a FIFO, not a file");
  EXPECT_FALSE(blocks::ReadFile(Path("to-fifo"), bytes, error));
  EXPECT_EQ(error, Path("to-fifo") + ": is a symbolic link to a FIFO, not a file");
  ASSERT_TRUE(blocks::ReadFile(Path("to-text"), bytes, error)) << error;
  EXPECT_EQ(bytes, "words");
  // The same link was read just above, so the refusal comes from the kRefuse argument alone.
  EXPECT_FALSE(blocks::ReadFile(Path("to-text"), bytes, error, blocks::Links::kRefuse));
  // 21 is the length of ": is a symbolic link;". What follows the semicolon is left unchecked.
  EXPECT_EQ(error.substr(0, Path("to-text").size() + 21),
            Path("to-text") + ": is a symbolic link;");
}

TEST_F(FilesTest, ReplaceFilesMovesAllInPlace) {
  Write("a", "old a");
  Write(".a.new", "new a");
  Write(".b.new", "new b");
  std::string error;
  // Each pair is the written file, then its target. One target exists and the other does not, so
  // both replacing and creating are covered.
  ASSERT_TRUE(
      blocks::ReplaceFiles({{Path(".a.new"), Path("a")}, {Path(".b.new"), Path("b")}}, error))
      << error;
  EXPECT_EQ(Read("a"), "new a");
  EXPECT_EQ(Read("b"), "new b");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FilesTest, ALinkAsATargetIsReplacedAndWhatItNamesKept) {
  Write("elsewhere", "old a");
  ASSERT_EQ(::symlink(Path("elsewhere").c_str(), Path("a").c_str()), 0);
  Write(".a.new", "new a");
  std::string error;
  ASSERT_TRUE(blocks::ReplaceFiles({{Path(".a.new"), Path("a")}}, error)) << error;
  EXPECT_EQ(Read("a"), "new a");
  // This is the check that tells the two outcomes apart: had the write gone through the link,
  // reading a would give "new a" just the same.
  EXPECT_EQ(Read("elsewhere"), "old a");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a", "elsewhere"}));
}

TEST_F(FilesTest, ADirectoryInPlaceOfATargetRefusesBeforeAnythingMoves) {
  Write("a", "old a");
  ASSERT_EQ(::mkdir(Path("c").c_str(), 0777), 0);
  Write(".a.new", "new a");
  Write(".b.new", "new b");
  Write(".c.new", "new c");
  std::string error;
  // The directory is the last target, so code that checked each target only as it came to move it
  // would already have replaced a.
  EXPECT_FALSE(blocks::ReplaceFiles(
      {{Path(".a.new"), Path("a")}, {Path(".b.new"), Path("b")}, {Path(".c.new"), Path("c")}},
      error));
  EXPECT_EQ(error, Path("c") + ": is a directory, not a file; nothing was written");
  EXPECT_EQ(Read("a"), "old a");
  // The written files are gone as well: a refusal removes them, though none was moved.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a", "c"}));
}

// A move that fails after others have been made, here because the second
// written file is gone: the first target is the old one again, the one
// that was missing is missing again, and nothing else is left behind.
TEST_F(FilesTest, AFailedMoveRollsBackThoseMadeBefore) {
  Write("a", "old a");
  Write("c", "old c");
  Write(".a.new", "new a");
  Write(".c.new", "new c");
  std::string error;
  // The pair with no written file stands in the middle, so one move comes before the failure and
  // one would come after it.
  EXPECT_FALSE(blocks::ReplaceFiles(
      {{Path(".a.new"), Path("a")}, {Path(".d.new"), Path("d")}, {Path(".c.new"), Path("c")}},
      error));
  EXPECT_EQ(error, Path("d") + ": cannot write: No such file or directory; nothing was replaced");
  EXPECT_EQ(Read("a"), "old a");
  EXPECT_EQ(Read("c"), "old c");
  // Neither the unused .new files nor any saved copy of an old target may remain.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(FilesTest, WriteBookLeavesTheOldBookWhenOneTargetIsADirectory) {
  std::string error;
  bookindex::BookInput input;
  input.caption = "Alt";
  input.pages = {"altes Buch"};
  bookindex::BookOutput oldBook, newBook;
  ASSERT_TRUE(testbook::Build(input, {}, {}, oldBook, error)) << error;
  ASSERT_TRUE(bookindex::WriteBook(dir_, oldBook, error)) << error;
  // Kept as bytes to compare with after the failed write; the new book differs in both caption and
  // words.
  const std::string oldIndex = Read("wordindex.bin");
  input.caption = "Neu";
  input.pages = {"neues Buch"};
  ASSERT_TRUE(testbook::Build(input, {}, {}, newBook, error)) << error;
  // The caption's place taken by a directory: the second of three.
  ASSERT_EQ(std::remove(Path("contents.bin").c_str()), 0);
  ASSERT_EQ(::mkdir(Path("contents.bin").c_str(), 0777), 0);
  EXPECT_FALSE(bookindex::WriteBook(dir_, newBook, error));
  EXPECT_EQ(error, Path("contents.bin") + ": is a directory, not a file; nothing was written");
  EXPECT_EQ(Read("wordindex.bin"), oldIndex);
  // The caption was given as "Alt"; the line end is added on the way to the file.
  EXPECT_EQ(Read("caption.txt"), "Alt\n");
  // These are the names of a finished book, with contents.bin now the directory, so no temporary
  // file was left beside them.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"blocks.sha256", "caption.txt", "contents.bin",
                                                 "pdfpages.txt", "wordindex.bin"}));
}

}  // namespace
