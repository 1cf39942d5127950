// Conversions between Windows-1252 and UTF-8.

#include "cp1252.h"

#include "cp1252_high.h"

namespace blocks {

// Each branch puts the high bits in a lead byte and six bits in each byte after it: U+0178 gives
// 0xC5 (0xC0 | 5) and 0xB8 (0x80 | 0x38). The value is not validated here, so a surrogate would be
// encoded as it stands.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  // Unsigned, because where char is signed a byte from 0x80 up would be negative and miss the
  // range test below.
  for (unsigned char b : text) {
    if (b >= 0x80 && b <= 0x9F) {
      AppendUtf8(out, kCp1252High[b - 0x80]);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

char32_t NextUtf8(const std::string& text, size_t& i) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  int extra;
  char32_t c;
  if (b < 0x80) {
    i++;
    return b;
  } else if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    c = b & 0x07;
  } else {
    // A continuation byte, 0xC0, 0xC1 or anything from 0xF5 up cannot begin a character.
    i++;
    return 0xFFFD;
  }
  // The lead byte and its `extra` followers must all be present. The subtraction relies on i being
  // below text.size() on entry.
  if (text.size() - i <= static_cast<size_t>(extra)) {
    i++;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; k++) {
    const unsigned char t = static_cast<unsigned char>(text[i + k]);
    if ((t & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: 0xE2
      // 0x41 gives U+FFFD, then "A".
      i++;
      return 0xFFFD;
    }
    c = (c << 6) | (t & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are malformed.
  static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  // 0xE0 0x81 0x81 decodes to 0x41, below the 0x800 that three bytes must reach, and is refused.
  if (c < kMin[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    i++;
    return 0xFFFD;
  }
  i += extra + 1;
  return c;
}

namespace {

// The letters of Windows-1252 that are a base letter and one combining
// mark, by mark: the base letters, and what each composes to.
struct Composition {
  char32_t mark;
  // Runs parallel to `composed`: bases[k] with the mark gives composed[k], so both must keep the
  // same order and at most 12 letters.
  const char* bases;
  char32_t composed[12];
};
const Composition kCompositions[] = {
    {0x300, "AEIOUaeiou", {0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0xF2, 0xF9}},
    {0x301,
     "AEIOUYaeiouy",
     {0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xDD, 0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xFD}},
    {0x302, "AEIOUaeiou", {0xC2, 0xCA, 0xCE, 0xD4, 0xDB, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB}},
    {0x303, "ANOano", {0xC3, 0xD1, 0xD5, 0xE3, 0xF1, 0xF5}},
    {0x308,
     "AEIOUYaeiouy",
     {0xC4, 0xCB, 0xCF, 0xD6, 0xDC, 0x178, 0xE4, 0xEB, 0xEF, 0xF6, 0xFC, 0xFF}},
    {0x30A, "Aa", {0xC5, 0xE5}},
    {0x30C, "SZsz", {0x160, 0x17D, 0x161, 0x17E}},
    {0x327, "Cc", {0xC7, 0xE7}},
};

// The letter `base` followed by `mark` composes to; 0 for none.
char32_t Composed(char32_t base, char32_t mark) {
  if (base == 0 || base >= 0x80) return 0;
  for (const Composition& c : kCompositions) {
    if (c.mark != mark) continue;
    for (size_t k = 0; c.bases[k] != 0; k++) {
      if (static_cast<char32_t>(c.bases[k]) == base) return c.composed[k];
    }
  }
  return 0;
}

}  // namespace

std::string ComposeLatin(const std::string& utf8) {
  std::string out;
  char32_t last = 0;  // the character before, where it may take a mark
  size_t lastAt = 0;  // where it begins in `out`
  for (size_t i = 0; i < utf8.size();) {
    const size_t at = i;
    const char32_t c = NextUtf8(utf8, i);
    if (const char32_t letter = Composed(last, c)) {
      // Cuts the base letter already written, so that the composed one takes its place. Clearing
      // `last` then leaves a second mark uncomposed.
      out.resize(lastAt);
      AppendUtf8(out, letter);
      last = 0;
      continue;
    }
    lastAt = out.size();
    // The source bytes are copied, not the decoded value, so malformed input passes through
    // unchanged.
    out.append(utf8, at, i - at);
    // A malformed byte also has length one, but its U+FFFD is refused by Composed as a base.
    last = i - at == 1 ? c : 0;
  }
  return out;
}

int Cp1252ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int k = 0; k < 32; k++) {
    // The undefined five are no characters of the code page.
    if (kCp1252High[k] == c && kCp1252High[k] >= 0x100) return 0x80 + k;
  }
  return -1;
}

size_t Utf8ToCp1252(const std::string& text, std::string& out, char replacement) {
  // Cleared before `text` is read, so the two must be different strings.
  out.clear();
  size_t replaced = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char32_t c = NextUtf8(text, i);
    // U+FFFD counts as replaced whether decoded from valid bytes or reported for malformed ones. A
    // cut-off 0xE2 0x82 at the end counts twice, once per byte.
    const int b = (c == 0xFFFD) ? -1 : Cp1252ByteOf(c);
    if (b < 0) {
      out += replacement;
      replaced++;
    } else {
      out += static_cast<char>(b);
    }
  }
  return replaced;
}

}  // namespace blocks
