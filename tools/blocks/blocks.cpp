// Encoders, keys and the checked builders of the two blocks.

#include "blocks.h"

#include <algorithm>

#include "cp1252.h"
#include "engine.h"
#include "messages.h"
#include "records.h"

namespace blocks {

/* ------------------------------------------------------------ encoders */

// A 16-bit field at `at`, little-endian, byte by byte.
static void Put16(std::vector<uint8_t>& out, size_t at, int value) {
  // Keeps the low 16 bits only: 70000 (0x11170) is stored as 70 11 and reads back as 4464. The
  // builders therefore check ranges before they encode.
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Overwrites in place and never grows `out`, so the caller must have resized it to hold the bytes
// first.
static void PutBytes(std::vector<uint8_t>& out, size_t at, const std::string& bytes) {
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

// Each record is laid out by the offsets of records.h over zeros, which
// give the terminators and the pad. A faulty record whose display word is
// not as long as its key moves what follows the display word by the
// difference, so that it is still written whole.
std::vector<uint8_t> EncodeRawWordIndex(const std::vector<RawRecord>& records, bool terminate) {
  std::vector<uint8_t> out;
  for (const RawRecord& r : records) {
    const size_t n = r.key.size(), c = r.pages.size(), at = out.size();
    // `count` is where the page count goes. With a display word two bytes longer than its key it
    // lies two bytes further on; with equal lengths it is the regular offset.
    const size_t count = at + PageCountOffset(n) + r.display.size() - n;
    // The size of a regular record less the part before its page count is the tail still to come,
    // so the resize covers the record wherever `count` landed.
    out.resize(count + IndexRecordSize(n, c) - PageCountOffset(n));
    PutBytes(out, at, r.key);
    PutBytes(out, at + DisplayOffset(n), r.display);
    Put16(out, count, static_cast<int>(c));
    for (size_t i = 0; i < c; i++) {
      // Measured from `count` and not from `at`, so that the pages move along with a shifted page
      // count.
      Put16(out, count + PagesOffset(n) - PageCountOffset(n) + 2 * i, r.pages[i]);
    }
  }
  // The decoder stops at a key whose first byte is zero, so these bytes end the block.
  if (terminate) out.resize(out.size() + 2, 0);
  return out;
}

std::vector<uint8_t> EncodeRawContents(const std::vector<Heading>& headings, bool terminate) {
  std::vector<uint8_t> out;
  for (const Heading& h : headings) {
    const size_t at = out.size();
    out.resize(at + ContentsRecordSize(h.text.size()));
    Put16(out, at, h.page);
    out[at + kLevelOffset] = static_cast<uint8_t>(h.level);
    PutBytes(out, at + kHeadingOffset, h.text);
  }
  // A page field of zero ends the block, which is why BuildContents refuses page 0.
  if (terminate) out.resize(out.size() + 2, 0);
  return out;
}

bool KeyOf(const std::string& display, std::string& key) {
  // NormalizeTerm gets a bare pointer and no length, so a NUL inside the word has to be caught
  // while the length is still known.
  if (display.find('\0') != std::string::npos) return false;
  // NormalizeTerm rewrites the characters in place, so it works on a copy: the display word keeps
  // its spelling, `key` is set only on success, and the key has as many bytes as the display word.
  std::string codes = display;
  if (!NormalizeTerm(&codes[0])) return false;
  key = codes;
  return true;
}

/* ------------------------------------------------------ checked builders */

// Faults the encoding could not express, or would hide by truncating a
// field, are caught before encoding; the validator judges the rest.
static bool CheckEntry(const WordEntry& e, size_t i, std::string& error) {
  const std::string where = Format("word index: entry %zu (%s): ", i, Quote(e.display).c_str());
  if (e.display.empty()) {
    error = where + "empty display word";
    return false;
  }
  // The count is stored in 16 bits: 65536 pages would be written as a count of 0.
  if (e.pages.size() > 0xFFFF) {
    error = where + Format("%zu pages, more than a page count can hold", e.pages.size());
    return false;
  }
  for (int page : e.pages) {
    // Unlike a heading, a word may have page 0, since the end of this block is told by the key.
    // Unchecked, page 65537 would be stored as 1 and pass for a real page.
    if (page < 0 || page >= kPageLimit) {
      error = where + Format("page %d not in 0..%d", page, kPageLimit - 1);
      return false;
    }
  }
  return true;
}

bool BuildWordIndex(std::vector<WordEntry> entries, std::vector<uint8_t>& out, std::string& error) {
  std::vector<RawRecord> records;
  records.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); i++) {
    if (!CheckEntry(entries[i], i, error)) return false;
    RawRecord r;
    // The key has to be computed, and the message built, before the display word is moved out of
    // the entry below.
    if (!KeyOf(entries[i].display, r.key)) {
      error = Format(
          "word index: entry %zu (%s): display word holds a character outside the "
          "search alphabet",
          i, Quote(entries[i].display).c_str());
      return false;
    }
    r.display = std::move(entries[i].display);
    r.pages = std::move(entries[i].pages);
    records.push_back(std::move(r));
  }
  // std::string compares its characters as unsigned, so codes from 0x80 up sort after the lower
  // ones. The stable sort keeps words with equal keys in the order given, which is the order the
  // message below names them in.
  std::stable_sort(records.begin(), records.end(),
                   [](const RawRecord& a, const RawRecord& b) { return a.key < b.key; });
  // After the sort equal keys are neighbours, so comparing each record with the one before it
  // finds any duplicate.
  for (size_t i = 1; i < records.size(); i++) {
    if (records[i].key == records[i - 1].key) {
      error = Format("word index: %s and %s have the same key",
                     Quote(records[i - 1].display).c_str(), Quote(records[i].display).c_str());
      return false;
    }
  }
  std::vector<uint8_t> block = EncodeRawWordIndex(records);
  if (!ValidateWordIndex(block.data(), block.size(), error)) return false;
  // Assigned only once the block has passed its validator, so a failed build leaves the caller's
  // block as it was.
  out = std::move(block);
  return true;
}

bool BuildContents(const std::vector<Heading>& headings, std::vector<uint8_t>& out,
                   std::string& error) {
  for (size_t i = 0; i < headings.size(); i++) {
    const Heading& h = headings[i];
    const std::string where = Format("contents: heading %zu (%s): ", i, Quote(h.text).c_str());
    if (h.page < 1 || h.page >= kPageLimit) {
      error = where + Format("page %d not in 1..%d", h.page, kPageLimit - 1);
      return false;
    }
    // 256 would be stored as 0; a level that fits its byte is still left to ValidateContents to
    // judge.
    if (h.level < 0 || h.level > 255) {
      error = where + Format("level %d does not fit its byte", h.level);
      return false;
    }
    // The decoder reads a heading up to its first NUL: "A", NUL, "B" would come back as "A", and
    // the next record would be sought by that shorter length.
    if (h.text.find('\0') != std::string::npos) {
      error = where + "heading holds a NUL byte";
      return false;
    }
  }
  std::vector<uint8_t> block = EncodeRawContents(headings);
  if (!ValidateContents(block.data(), block.size(), error)) return false;
  out = std::move(block);
  return true;
}

std::vector<uint8_t> WordIndexOf(const std::vector<WordEntry>& entries) {
  std::vector<uint8_t> out;
  std::string error;
  if (!BuildWordIndex(entries, out, error)) throw std::runtime_error(error);
  return out;
}

std::vector<uint8_t> ContentsOf(const std::vector<Heading>& headings) {
  std::vector<uint8_t> out;
  std::string error;
  if (!BuildContents(headings, out, error)) throw std::runtime_error(error);
  return out;
}

/* ------------------------------------------------------------- decoders */

bool DecodeWordIndex(const uint8_t* data, size_t size, std::vector<RawRecord>& records,
                     std::string& error) {
  // The loop below has no bounds checks of its own and relies on this validation. `records` is
  // cleared only afterwards, so it keeps its content on failure.
  if (!ValidateWordIndex(data, size, error)) return false;
  records.clear();
  size_t pos = 0;
  while (data[pos] != 0) {
    RawRecord r;
    const char* p = reinterpret_cast<const char*>(data + pos);
    r.key.assign(p);
    const size_t n = r.key.size();
    // The display word is read by the key's length, as a valid block holds both at the same
    // length; no length is stored.
    r.display.assign(p + DisplayOffset(n), n);
    const uint32_t c = PageCountAt(data + pos, static_cast<uint32_t>(n));
    for (uint32_t i = 0; i < c; i++) {
      r.pages.push_back(static_cast<int>(PageAt(data + pos, static_cast<uint32_t>(n), i)));
    }
    // The step uses the same size function as the encoder, so both agree on where the next record
    // starts.
    pos += IndexRecordSize(n, c);
    records.push_back(std::move(r));
  }
  return true;
}

bool DecodeContents(const uint8_t* data, size_t size, std::vector<Heading>& headings,
                    std::string& error) {
  if (!ValidateContents(data, size, error)) return false;
  headings.clear();
  size_t pos = 0;
  // Tests the page field, not the first byte alone: page 256 is stored as 00 01 and must not end
  // the loop.
  while (Read16(data + pos) != 0) {
    Heading h;
    h.page = static_cast<int>(Read16(data + pos));
    h.level = data[pos + kLevelOffset];
    h.text.assign(reinterpret_cast<const char*>(data + pos + kHeadingOffset));
    pos += ContentsRecordSize(h.text.size());
    headings.push_back(std::move(h));
  }
  return true;
}

}  // namespace blocks
