// The validators of both blocks. Every read is preceded by a check that the
// bytes lie inside the block, so arbitrary input can never make them read
// past `size`.

#include <cstring>
#include <string>

#include "blocks.h"
#include "engine.h"
#include "messages.h"

namespace blocks {

static int Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }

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
    if (data[pos] == 0) {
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
        error =
            Format("word index: %zu bytes after the terminator at offset %zu", size - pos - 2, pos);
        return false;
      }
      return true;
    }

    // Format: key, terminator, display word of the same length, page count,
    // pages; each step checked against the end before it is taken.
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
    const size_t displayAt = end + 1;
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
    const std::string display(reinterpret_cast<const char*>(data + displayAt), n);
    const std::string place = WordPlace(record, pos, display);
    if (data[displayAt + n] != 0) {
      error = place + Format(
                          "display word longer than its key of %zu codes (byte 0x%02X at "
                          "offset %zu where its terminator belongs)",
                          n, data[displayAt + n], displayAt + n);
      return false;
    }
    const size_t countAt = pos + 2 * n + 2;
    if (size - countAt < 2) {
      error = place + "page count runs past the end of the block";
      return false;
    }
    const size_t c = static_cast<size_t>(Get16(data + countAt));
    const size_t pagesAt = countAt + 2;
    if ((size - pagesAt) / 2 < c) {
      error = place + Format("%zu pages run past the end of the block", c);
      return false;
    }

    // Invariants of the record and of its place in the order.
    if (n < 2) {
      error = place + "key shorter than 2 codes";
      return false;
    }
    if (n > kMaxDisplayWord) {
      error = place + Format("display word of %zu characters, longer than %zu", n, kMaxDisplayWord);
      return false;
    }
    std::string why;
    if (!CheckKey(data + pos, display, why)) {
      error = place + why;
      return false;
    }
    if (prevKey != nullptr) {
      const size_t common = prevLength < n ? prevLength : n;
      const int cmp = std::memcmp(prevKey, data + pos, common);
      if (cmp == 0 && prevLength == n) {
        error = place +
                "duplicate key: keys not ascending (the record before holds the same key, " +
                Quote(prevDisplay) + ")";
        return false;
      }
      if (cmp > 0 || (cmp == 0 && prevLength > n)) {
        error = place + "keys not ascending (the record before is " + Quote(prevDisplay) + ")";
        return false;
      }
    }
    int prevPage = -1;
    for (size_t i = 0; i < c; i++) {
      const int page = Get16(data + pagesAt + 2 * i);
      if (page >= kPageLimit) {
        error = place + Format("page %d not below %d", page, kPageLimit);
        return false;
      }
      if (page == prevPage) {
        error = place + Format("page %d repeated: pages not ascending", page);
        return false;
      }
      if (page < prevPage) {
        error = place + Format("pages not ascending: %d after %d", page, prevPage);
        return false;
      }
      prevPage = page;
    }

    prevKey = data + pos;
    prevLength = n;
    prevDisplay = display;
    pos = pagesAt + 2 * c;
    record++;
  }
}

/* ------------------------------------------------------------ contents */

static std::string ContentsPlace(size_t record, size_t offset, const std::string* heading) {
  std::string place = Format("contents: record %zu at offset %zu", record, offset);
  if (heading != nullptr) place += " (" + Quote(*heading) + ")";
  return place + ": ";
}

// The headings a range line would show, as the listing applies the records.
struct InForce {
  const std::string* text[3] = {nullptr, nullptr, nullptr};
  std::string store[3];

  void Apply(int level, const std::string& heading) {
    if (level < 1 || level > 3) return;
    store[level - 1] = heading;
    text[level - 1] = &store[level - 1];
    for (int k = level; k < 3; k++) text[k] = nullptr;
  }

  size_t Shown() const {
    size_t n = 0;
    for (int k = 0; k < 3 && text[k] != nullptr; k++) n += text[k]->size();
    return n;
  }

  std::string Describe() const {
    static const char* const kNames[3] = {"chapter", "section", "subsection"};
    std::string out;
    for (int k = 0; k < 3 && text[k] != nullptr; k++) {
      if (k > 0) out += ", ";
      out += Format("%s %s", kNames[k], Quote(*text[k]).c_str());
    }
    return out;
  }
};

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
    const int page = Get16(data + pos);

    // A page's records all take effect before a range line shows them, so
    // the headings in force are judged once a page's records are applied.
    if (record > 0 && (page == 0 || page > prevPage) && inForce.Shown() > kMaxHeadingsInForce) {
      error = ContentsPlace(record - 1, lastAt, &lastHeading) +
              Format("headings in force together hold %zu bytes, more than %zu (%s)",
                     inForce.Shown(), kMaxHeadingsInForce, inForce.Describe().c_str());
      return false;
    }
    if (page == 0) {
      if (pos + 2 != size) {
        error =
            Format("contents: %zu bytes after the terminator at offset %zu", size - pos - 2, pos);
        return false;
      }
      return true;
    }
    if (size - pos < 3) {
      error = ContentsPlace(record, pos, nullptr) + "level runs past the end of the block";
      return false;
    }
    const int level = data[pos + 2];
    const size_t textAt = pos + 3;
    const void* nul = std::memchr(data + textAt, 0, size - textAt);
    if (nul == nullptr) {
      error = ContentsPlace(record, pos, nullptr) +
              "heading runs past the end of the block (no heading terminator)";
      return false;
    }
    const size_t length = static_cast<const uint8_t*>(nul) - (data + textAt);
    const std::string heading(reinterpret_cast<const char*>(data + textAt), length);
    const std::string place = ContentsPlace(record, pos, &heading);
    if (length % 2 != 0) {
      const size_t padAt = textAt + length + 1;
      if (padAt >= size) {
        error = place + "padding byte runs past the end of the block";
        return false;
      }
      if (data[padAt] != 0) {
        error = place + Format("padding byte at offset %zu is 0x%02X, not 0", padAt, data[padAt]);
        return false;
      }
    }
    if (page >= kPageLimit) {
      error = place + Format("page %d not in 1..%d", page, kPageLimit - 1);
      return false;
    }
    if (page < prevPage) {
      error = place + Format("page %d after page %d: pages decrease", page, prevPage);
      return false;
    }
    inForce.Apply(level, heading);
    prevPage = page;
    lastAt = pos;
    lastHeading = heading;
    pos = textAt + length + 1 + length % 2;
    record++;
  }
}

}  // namespace blocks
