// The validators of both blocks. Every read is preceded by a check that the
// bytes lie inside the block, so arbitrary input can never make them read
// past `size`.

#include <cstring>
#include <string>

#include "blocks.h"
#include "engine.h"
#include "messages.h"
#include "records.h"

namespace blocks {

/* ---------------------------------------------------------- word index */

// Where a record stands, for the message: its number, offset and word.
static std::string WordPlace(size_t record, size_t offset, const std::string& display) {
  std::string place = Format("word index: record %zu at offset %zu", record, offset);
  if (!display.empty()) place += " (" + Quote(display) + ")";
  return place + ": ";
}

// The key must be the display word run through the term mapping, since a
// word copied from a hit line is searched that way.
static bool CheckKey(const uint8_t* key, const std::string& display, std::string& why) {
  std::string codes = display;
  if (!NormalizeTerm(&codes[0])) {
    for (unsigned char b : display) {
      if (CharCode(b) == 0) {
        why = Format("display word holds byte 0x%02X, outside the search alphabet", b);
        break;
      }
    }
    return false;
  }
  for (size_t i = 0; i < codes.size(); i++) {
    if (static_cast<uint8_t>(codes[i]) != key[i]) {
      why = Format(
          "key code %d at position %zu is not %d, the code of the display word's "
          "character",
          key[i], i, static_cast<uint8_t>(codes[i]));
      return false;
    }
  }
  return true;
}

// A record's fields, each checked to lie inside the block before it is read.
struct IndexFields {
  size_t n = 0;  // codes in the key
  size_t c = 0;  // pages
  size_t pagesAt = 0;
  std::string display;
};

// The terminator at pos: both bytes present and zero, after a record, and the
// last bytes of the block.
static bool CheckIndexTerminator(const uint8_t* data, size_t size, size_t record, size_t pos,
                                 std::string& error) {
  if (pos + 1 >= size) {
    error = Format("word index: terminator at offset %zu cut short: one byte of two", pos);
    return false;
  }
  if (data[pos + 1] != 0) {
    error = WordPlace(record, pos, "") +
            Format("empty key (terminator's second byte is 0x%02X, not 0)", data[pos + 1]);
    return false;
  }
  if (record == 0) {
    error = "word index: no record before the terminator";
    return false;
  }
  if (pos + 2 != size) {
    error = Format("word index: %zu bytes after the terminator at offset %zu", size - pos - 2, pos);
    return false;
  }
  return true;
}

// Key, terminator, display word of the same length, page count, pages; each
// step checked against the end before it is taken.
static bool ReadIndexRecord(const uint8_t* data, size_t size, size_t record, size_t pos,
                            IndexFields& f, std::string& error) {
  size_t end = pos;
  while (end < size && data[end] != 0) {
    if (data[end] > kAlphabetSize) {
      error = WordPlace(record, pos, "") +
              Format("key code %d at offset %zu outside 1..%d", data[end], end, kAlphabetSize);
      return false;
    }
    end++;
  }
  if (end >= size) {
    error = WordPlace(record, pos, "") + "key runs past the end of the block (no key terminator)";
    return false;
  }
  const size_t n = end - pos;
  const size_t displayAt = pos + DisplayOffset(n);
  if (size - displayAt < n + 1) {
    error = WordPlace(record, pos, "") + "display word runs past the end of the block";
    return false;
  }
  const void* nul = std::memchr(data + displayAt, 0, n);
  if (nul != nullptr) {
    const size_t m = static_cast<const uint8_t*>(nul) - (data + displayAt);
    error =
        WordPlace(record, pos, std::string(reinterpret_cast<const char*>(data + displayAt), m)) +
        Format("display word of %zu characters shorter than its key of %zu codes", m, n);
    return false;
  }
  f.n = n;
  f.display.assign(reinterpret_cast<const char*>(data + displayAt), n);
  const std::string place = WordPlace(record, pos, f.display);
  if (data[displayAt + n] != 0) {
    error = place + Format(
                        "display word longer than its key of %zu codes (byte 0x%02X at "
                        "offset %zu where its terminator belongs)",
                        n, data[displayAt + n], displayAt + n);
    return false;
  }
  const size_t countAt = pos + PageCountOffset(n);
  if (size - countAt < 2) {
    error = place + "page count runs past the end of the block";
    return false;
  }
  f.c = Read16(data + countAt);
  f.pagesAt = pos + PagesOffset(n);
  if ((size - f.pagesAt) / 2 < f.c) {
    error = place + Format("%zu pages run past the end of the block", f.c);
    return false;
  }
  return true;
}

// The invariants of one record's key: its length, and its codes those of
// the display word.
static bool CheckIndexKey(const uint8_t* key, const IndexFields& f, std::string& why) {
  if (f.n < 2) {
    why = "key shorter than 2 codes";
    return false;
  }
  if (f.n > kMaxDisplayWord) {
    why = Format("display word of %zu characters, longer than %zu", f.n, kMaxDisplayWord);
    return false;
  }
  return CheckKey(key, f.display, why);
}

// The pages of a record: ascending, without repeats, below the limit.
static bool CheckIndexPages(const uint8_t* pages, size_t c, std::string& why) {
  int prevPage = -1;
  for (size_t i = 0; i < c; i++) {
    const int page = static_cast<int>(Read16(pages + 2 * i));
    if (page >= kPageLimit) {
      why = Format("page %d not below %d", page, kPageLimit);
      return false;
    }
    if (page == prevPage) {
      why = Format("page %d repeated: pages not ascending", page);
      return false;
    }
    if (page < prevPage) {
      why = Format("pages not ascending: %d after %d", page, prevPage);
      return false;
    }
    prevPage = page;
  }
  return true;
}

// A key strictly above the key of the record before, byte by byte, a key
// that begins another coming first.
static bool CheckAscending(const uint8_t* prevKey, size_t prevLength,
                           const std::string& prevDisplay, const uint8_t* key, size_t n,
                           std::string& why) {
  const int cmp = std::memcmp(prevKey, key, prevLength < n ? prevLength : n);
  if (cmp == 0 && prevLength == n) {
    why = "duplicate key: keys not ascending (the record before holds the same key, " +
          Quote(prevDisplay) + ")";
    return false;
  }
  if (cmp > 0 || (cmp == 0 && prevLength > n)) {
    why = "keys not ascending (the record before is " + Quote(prevDisplay) + ")";
    return false;
  }
  return true;
}

bool ValidateWordIndex(const uint8_t* data, size_t size, std::string& error) {
  size_t pos = 0;
  size_t record = 0;
  const uint8_t* prevKey = nullptr;
  size_t prevLength = 0;
  std::string prevDisplay;
  for (;;) {
    if (pos >= size) {
      error = Format("word index: block ends at offset %zu without its terminator", pos);
      return false;
    }
    if (data[pos] == 0) return CheckIndexTerminator(data, size, record, pos, error);
    IndexFields f;
    if (!ReadIndexRecord(data, size, record, pos, f, error)) return false;

    std::string why;
    const bool valid = CheckIndexKey(data + pos, f, why) &&
                       (prevKey == nullptr ||
                        CheckAscending(prevKey, prevLength, prevDisplay, data + pos, f.n, why)) &&
                       CheckIndexPages(data + f.pagesAt, f.c, why);
    if (!valid) {
      error = WordPlace(record, pos, f.display) + why;
      return false;
    }
    prevKey = data + pos;
    prevLength = f.n;
    prevDisplay = f.display;
    pos = f.pagesAt + 2 * f.c;
    record++;
  }
}

/* ------------------------------------------------------------ contents */

static std::string ContentsPlace(size_t record, size_t offset, const std::string* heading) {
  std::string place = Format("contents: record %zu at offset %zu", record, offset);
  if (heading != nullptr) place += " (" + Quote(*heading) + ")";
  return place + ": ";
}

// The headings a range line would show, applied as the listing applies
// them; they point into the block, whose headings are checked to be
// terminated before they are applied.
struct InForce {
  const char* text[3] = {nullptr, nullptr, nullptr};

  size_t Shown() const {
    size_t n = 0;
    for (int k = 0; k < 3 && text[k] != nullptr; k++) n += std::strlen(text[k]);
    return n;
  }

  std::string Describe() const {
    static const char* const kNames[3] = {"chapter", "section", "subsection"};
    std::string out;
    for (int k = 0; k < 3 && text[k] != nullptr; k++) {
      if (k > 0) out += ", ";
      out += Format("%s %s", kNames[k], Quote(text[k]).c_str());
    }
    return out;
  }
};

// A record's level and heading, each checked to lie inside the block, and
// its padding.
struct ContentsFields {
  int level = 0;
  size_t length = 0;  // of the heading
  std::string heading;
};

static bool ReadContentsRecord(const uint8_t* data, size_t size, size_t record, size_t pos,
                               ContentsFields& f, std::string& error) {
  if (size - pos < 3) {
    error = ContentsPlace(record, pos, nullptr) + "level runs past the end of the block";
    return false;
  }
  f.level = data[pos + kLevelOffset];
  const size_t textAt = pos + kHeadingOffset;
  const void* nul = std::memchr(data + textAt, 0, size - textAt);
  if (nul == nullptr) {
    error = ContentsPlace(record, pos, nullptr) +
            "heading runs past the end of the block (no heading terminator)";
    return false;
  }
  f.length = static_cast<const uint8_t*>(nul) - (data + textAt);
  f.heading.assign(reinterpret_cast<const char*>(data + textAt), f.length);
  if (f.length % 2 != 0) {
    const size_t padAt = textAt + f.length + 1;
    const std::string place = ContentsPlace(record, pos, &f.heading);
    if (padAt >= size) {
      error = place + "padding byte runs past the end of the block";
      return false;
    }
    if (data[padAt] != 0) {
      error = place + Format("padding byte at offset %zu is 0x%02X, not 0", padAt, data[padAt]);
      return false;
    }
  }
  return true;
}

// A record's page: below the limit, and not below the page before.
static bool CheckContentsPage(int page, int prevPage, std::string& why) {
  if (page >= kPageLimit) {
    why = Format("page %d not in 1..%d", page, kPageLimit - 1);
    return false;
  }
  if (page < prevPage) {
    why = Format("page %d after page %d: pages decrease", page, prevPage);
    return false;
  }
  return true;
}

bool ValidateContents(const uint8_t* data, size_t size, std::string& error) {
  size_t pos = 0;
  size_t record = 0;
  int prevPage = 0;
  size_t lastAt = 0;
  std::string lastHeading;
  InForce inForce;
  for (;;) {
    if (pos >= size) {
      error = Format("contents: block ends at offset %zu without its terminator", pos);
      return false;
    }
    if (size - pos < 2) {
      error = ContentsPlace(record, pos, nullptr) + "page field runs past the end of the block";
      return false;
    }
    const int page = static_cast<int>(Read16(data + pos));

    // A page's records all take effect before a range line shows them, so
    // the headings in force are judged once a page's records are applied.
    if (record > 0 && (page == 0 || page > prevPage) && inForce.Shown() > kMaxHeadingsInForce) {
      error = ContentsPlace(record - 1, lastAt, &lastHeading) +
              Format("headings in force together hold %zu bytes, more than %zu (%s)",
                     inForce.Shown(), kMaxHeadingsInForce, inForce.Describe().c_str());
      return false;
    }
    if (page == 0) {
      if (pos + 2 == size) return true;
      // What follows a page of 0 with a level of its own is a heading on
      // page 0, not stray bytes: said as such.
      const size_t after = size - pos - 2;
      if (after >= 2 && data[pos + 2] >= 1 && data[pos + 2] <= 3) {
        error = Format(
            "contents: record %zu at offset %zu has page 0, which ends the block, yet %zu bytes "
            "follow it: a heading's page runs from 1 to %d",
            record, pos, after, kPageLimit - 1);
      } else {
        error = Format("contents: %zu bytes after the terminator at offset %zu", after, pos);
      }
      return false;
    }
    ContentsFields f;
    if (!ReadContentsRecord(data, size, record, pos, f, error)) return false;
    std::string why;
    if (!CheckContentsPage(page, prevPage, why)) {
      error = ContentsPlace(record, pos, &f.heading) + why;
      return false;
    }
    ApplyHeading(inForce.text, static_cast<unsigned char>(f.level),
                 reinterpret_cast<const char*>(data + pos + kHeadingOffset));
    prevPage = page;
    lastAt = pos;
    lastHeading = f.heading;
    pos += ContentsRecordSize(f.length);
    record++;
  }
}

/* ------------------------------------------------------------- caption */

std::string CaptionFault(const std::string& cp1252) {
  if (cp1252.empty()) return "the caption is empty";
  if (cp1252.find_first_of("\r\n") != std::string::npos) return "the caption must be one line";
  bool visible = false;
  for (size_t i = 0; i < cp1252.size(); i++) {
    const unsigned char b = static_cast<unsigned char>(cp1252[i]);
    if (b < 0x20 || b == 0x7F) {
      return Format(
          "the caption holds the control character 0x%02X at byte %zu; a caption is one line "
          "of plain text",
          b, i + 1);
    }
    // The five bytes Windows-1252 leaves undefined show as nothing or a box.
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
      return Format(
          "the caption holds the byte 0x%02X at byte %zu, which is no character of "
          "Windows-1252",
          b, i + 1);
    }
    visible = visible || (b != 0x20 && b != 0xA0 && b != 0xAD);
  }
  if (cp1252.size() > kCaptionLimit) {
    return Format("the caption has %zu bytes, more than the %zu a window's title bar shows",
                  cp1252.size(), kCaptionLimit);
  }
  if (!visible) {
    return "the caption has no visible character: only spaces, no-break spaces or soft hyphens";
  }
  return "";
}

}  // namespace blocks
