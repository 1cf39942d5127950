// Writing and checking the two data blocks: the word index block and the
// contents block. Shared by the book builder, the build-time check and the
// tests. Record numbers in messages count from 0, offsets are bytes from the
// block's start; words and headings in messages are shown in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace blocks {

constexpr int kPageLimit = 1800;             // every page below this
constexpr size_t kMaxDisplayWord = 879;      // longest display word whose hit line fits
constexpr size_t kMaxHeadingsInForce = 977;  // chapter + section + subsection bytes
// Bytes of the caption, one line of the window's title bar: what one shows
// across a wide screen (data/book_header.cmake holds the same number).
constexpr size_t kCaptionLimit = 400;
// Bytes of a caption file, its line ends included, beyond which it is
// refused by its size alone, so that neither the check nor the CMake step
// that writes the caption's header reads a file of any length (both count
// the same way: data/book_header.cmake).
constexpr size_t kCaptionFileLimit = 4096;

struct WordEntry {
  std::string display;  // Windows-1252
  std::vector<int> pages;
};

struct Heading {
  int page;
  int level;
  std::string text;  // Windows-1252
};

struct RawRecord {
  std::string key;  // character codes, as stored
  std::string display;
  std::vector<int> pages;
};

/* ------------------------------------------------------------ encoders */

// Raw encoders write exactly what they are given, in order and unchecked
// (pages truncated to 16 bits), so that tests and fuzzers can make faulty
// blocks. terminate=false leaves the terminator out.
std::vector<uint8_t> EncodeRawWordIndex(const std::vector<RawRecord>& records,
                                        bool terminate = true);
std::vector<uint8_t> EncodeRawContents(const std::vector<Heading>& headings, bool terminate = true);

// The key of a display word, its character codes; false when a character lies
// outside the search alphabet (or the word holds a NUL byte).
bool KeyOf(const std::string& display, std::string& key);

/* ------------------------------------------------------ checked builders */

// Compute the keys, sort the records by key, encode and validate. On any
// fault: false, `out` untouched, `error` says what broke and where.
bool BuildWordIndex(std::vector<WordEntry> entries, std::vector<uint8_t>& out, std::string& error);
// Encodes the headings in the order given and validates the block.
bool BuildContents(const std::vector<Heading>& headings, std::vector<uint8_t>& out,
                   std::string& error);

// Throwing forms for tests: std::runtime_error carries the error.
std::vector<uint8_t> WordIndexOf(const std::vector<WordEntry>& entries);
std::vector<uint8_t> ContentsOf(const std::vector<Heading>& headings);

/* ---------------------------------------------------------- validators */

// Check every format rule and invariant of a block of `size` bytes, never
// reading outside it. The block must end exactly with its terminator: bytes
// after it are refused, since the build embeds the file as it is.
bool ValidateWordIndex(const uint8_t* data, size_t size, std::string& error);
bool ValidateContents(const uint8_t* data, size_t size, std::string& error);

// Empty when `cp1252`, a caption without its line end, can be the window's
// caption: one line of Windows-1252 characters, none of them a control, at
// most kCaptionLimit bytes, at least one of them visible (not only blanks,
// no-break spaces and soft hyphens). Otherwise the fault, beginning "the
// caption".
std::string CaptionFault(const std::string& cp1252);

/* ------------------------------------------------------------- decoders */

// The records of a block that passes its validator; false with the
// validator's error otherwise.
bool DecodeWordIndex(const uint8_t* data, size_t size, std::vector<RawRecord>& records,
                     std::string& error);
bool DecodeContents(const uint8_t* data, size_t size, std::vector<Heading>& headings,
                    std::string& error);

}  // namespace blocks
