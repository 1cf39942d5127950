// The tokeniser: characters are classed once, then runs are cut and mended.

#include "tokenizer.h"

#include "blocks.h"
#include "cp1252.h"

namespace bookindex {

/* ------------------------------------------------------ character classes */

enum class Kind { kSeparator, kLetter, kJoiner, kForeign, kLineEnd, kBlank };

// One character after the mapping below: its class and its Windows-1252 byte.
struct Char {
  Kind kind;
  unsigned char byte;
};

// Letters of other scripts and accented Latin letters: a word holding one
// is not a word of the index, and cutting it would make a wrong one.
static bool IsForeignLetter(char32_t c) {
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  return (c >= 0x100 && c <= 0x2AF) ||    // Latin extended, IPA
         (c >= 0x300 && c <= 0x36F) ||    // combining accents
         (c >= 0x370 && c <= 0x52F) ||    // Greek, Cyrillic
         (c >= 0x530 && c <= 0x6FF) ||    // Armenian, Hebrew, Arabic
         (c >= 0x1E00 && c <= 0x1FFF) ||  // Latin and Greek additions
         (c >= 0xE000 && c <= 0xF8FF) ||  // private glyphs of a font
         c == 0xFFFD;                     // a malformed byte of the text
}

static bool IsLower(unsigned char b) {
  return (b >= 'a' && b <= 'z') || b == 0xE4 || b == 0xF6 || b == 0xFC || b == 0xDF;
}

// Classes one code point; ligatures are expanded by the caller.
static Char Classify(char32_t c) {
  if (c == '\n') return {Kind::kLineEnd, 0};
  if (c == ' ' || c == '\t' || c == '\r' || c == 0xA0) return {Kind::kBlank, 0};
  if (c == '-' || c == 0x2010 || c == 0x2011) return {Kind::kJoiner, '-'};
  if (c == '/') return {Kind::kJoiner, '/'};
  if (c == '\'' || c == 0x2019) return {Kind::kJoiner, '\''};
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    return {Kind::kLetter, static_cast<unsigned char>(c)};
  }
  switch (c) {
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xDF:
    case 0xE4:
    case 0xF6:
    case 0xFC:
      return {Kind::kLetter, static_cast<unsigned char>(c)};
    default:
      break;
  }
  if (IsForeignLetter(c)) return {Kind::kForeign, 0};
  return {Kind::kSeparator, 0};
}

// The page as classed characters, ligatures spelt out.
static std::vector<Char> ClassText(const std::string& utf8) {
  static const char* const kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
  std::vector<Char> out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = blocks::NextUtf8(utf8, i);
    if (c >= 0xFB00 && c <= 0xFB06) {
      for (const char* p = kLigatures[c - 0xFB00]; *p != 0; p++) {
        out.push_back({Kind::kLetter, static_cast<unsigned char>(*p)});
      }
    } else {
      out.push_back(Classify(c));
    }
  }
  return out;
}

/* --------------------------------------------------------------- the cut */

// Where a run that ends in a hyphen goes on: the first letter of the next
// line when the hyphen ends its line and that line begins in lower case;
// otherwise npos.
static size_t Continuation(const std::vector<Char>& t, size_t i) {
  while (i < t.size() && t[i].kind == Kind::kBlank) i++;
  if (i >= t.size() || t[i].kind != Kind::kLineEnd) return std::string::npos;
  i++;
  while (i < t.size() && t[i].kind == Kind::kBlank) i++;
  if (i < t.size() && t[i].kind == Kind::kLetter && IsLower(t[i].byte)) return i;
  return std::string::npos;
}

static bool IsJoiner(unsigned char b) { return b == '-' || b == '/' || b == '\''; }

std::vector<std::string> PageWords(const std::string& utf8, TokenCounts* counts) {
  TokenCounts local;
  TokenCounts& n = counts != nullptr ? *counts : local;
  const std::vector<Char> t = ClassText(utf8);
  std::vector<std::string> words;
  size_t i = 0;
  while (i < t.size()) {
    const Kind k = t[i].kind;
    if (k != Kind::kLetter && k != Kind::kJoiner && k != Kind::kForeign) {
      i++;
      continue;
    }
    std::string word;
    bool foreign = false;
    bool joined = false;
    for (;;) {
      while (i < t.size() && (t[i].kind == Kind::kLetter || t[i].kind == Kind::kJoiner ||
                              t[i].kind == Kind::kForeign)) {
        if (t[i].kind == Kind::kForeign) {
          foreign = true;
        } else {
          word += static_cast<char>(t[i].byte);
        }
        i++;
      }
      const bool brokenWord = word.size() >= 2 && word.back() == '-' &&
                              !IsJoiner(static_cast<unsigned char>(word[word.size() - 2]));
      if (!brokenWord) break;
      const size_t next = Continuation(t, i);
      if (next == std::string::npos) break;
      word.pop_back();
      joined = true;
      i = next;
    }
    if (foreign) {
      n.foreign++;
      continue;
    }
    size_t first = 0, last = word.size();
    while (first < last && IsJoiner(static_cast<unsigned char>(word[first]))) first++;
    while (last > first && IsJoiner(static_cast<unsigned char>(word[last - 1]))) last--;
    word = word.substr(first, last - first);
    if (word.size() < 2) {
      if (!word.empty()) n.short_++;
      continue;
    }
    if (word.size() > blocks::kMaxDisplayWord) {
      n.tooLong++;
      continue;
    }
    if (joined) n.joined++;
    n.words++;
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace bookindex
