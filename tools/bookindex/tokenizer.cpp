// The tokeniser: the text is normalised, its characters are classed once,
// then runs are cut, mended and split into their parts.

#include "tokenizer.h"

#include <glib.h>

#include <cstdio>

#include "blocks.h"
#include "cp1252.h"
#include "engine.h"
#include "hyphens.h"
#include "text_rules.h"

namespace bookindex {

/* --------------------------------------------------------- normalisation */

// The compatibility form (NFKC) of one character, as UTF-8.
static std::string CompatibilityForm(char32_t c) {
  std::string one;
  blocks::AppendUtf8(one, c);
  gchar* mapped =
      g_utf8_normalize(one.data(), static_cast<gssize>(one.size()), G_NORMALIZE_ALL_COMPOSE);
  if (mapped == nullptr) return one;
  std::string out(mapped);
  g_free(mapped);
  return out.empty() ? one : out;
}

// The page as composed (NFC) code points. Characters outside Windows-1252
// are first spelt out in their compatibility forms (ligatures, long s,
// full-width letters), but those of Windows-1252 are kept as they are, so
// that "²" or "½" do not turn into digits of a word; super- and subscripts
// are kept too, for the same reason. The capital sharp s
// becomes the small one, as the index has no capital of it. Malformed bytes
// stay U+FFFD; NUL bytes become spaces.
static std::u32string Normalized(const std::string& utf8) {
  std::map<char32_t, std::string> cache;
  std::string spelt;
  spelt.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = blocks::NextUtf8(utf8, i);
    if (c == 0) {
      spelt += ' ';
    } else if (c == 0x1E9E) {
      blocks::AppendUtf8(spelt, 0xDF);
    } else if (blocks::Cp1252ByteOf(c) >= 0 || (c >= 0x2070 && c <= 0x209F)) {
      blocks::AppendUtf8(spelt, c);
    } else {
      auto found = cache.find(c);
      if (found == cache.end()) found = cache.emplace(c, CompatibilityForm(c)).first;
      spelt += found->second;
    }
  }
  std::u32string out;
  out.reserve(spelt.size());
  gchar* composed = g_utf8_normalize(spelt.data(), static_cast<gssize>(spelt.size()),
                                     G_NORMALIZE_DEFAULT_COMPOSE);
  const std::string text = composed != nullptr ? std::string(composed) : spelt;
  g_free(composed);
  for (i = 0; i < text.size();) out += blocks::NextUtf8(text, i);
  return out;
}

/* ------------------------------------------------------ character classes */

enum class Kind { kSeparator, kLetter, kJoiner, kForeign, kLineEnd, kBlank, kInvisible };

// One character: its class, its Windows-1252 byte for letters and joiners,
// and its code point.
struct Char {
  Kind kind;
  unsigned char byte;
  char32_t code;
};

// Letters of other scripts and accented letters, marks left over from
// composition, digits of other scripts, emoji, a font's private glyphs and
// malformed bytes: a word holding one is not a word of the index, and
// cutting it there would make a wrong one.
static bool IsForeign(char32_t c) {
  if (g_unichar_isalpha(c) || g_unichar_ismark(c) || g_unichar_isdigit(c)) return true;
  const GUnicodeType type = g_unichar_type(c);
  return type == G_UNICODE_PRIVATE_USE || type == G_UNICODE_UNASSIGNED || c == 0xFFFD ||
         (c >= 0x1F000 && c <= 0x1FAFF);
}

static Char Classify(char32_t c) {
  if (c == '\n') return {Kind::kLineEnd, 0, c};
  if (c == '\t' || c == '\r' || g_unichar_type(c) == G_UNICODE_SPACE_SEPARATOR) {
    return {Kind::kBlank, 0, c};
  }
  if (c == '-' || c == 0x2010 || c == 0x2011) return {Kind::kJoiner, '-', c};
  if (c == '/') return {Kind::kJoiner, '/', c};
  if (c == '\'' || c == 0x2019) return {Kind::kJoiner, '\'', c};
  const int b = blocks::Cp1252ByteOf(c);
  if (b >= 0 && CharCode(static_cast<unsigned char>(b)) != 0) {
    return {Kind::kLetter, static_cast<unsigned char>(b), c};
  }
  if (IsForeign(c)) return {Kind::kForeign, 0, c};
  // Joiners of letters and direction marks show nothing and part no word;
  // a zero-width space does part words.
  if (c != 0x200B && g_unichar_type(c) == G_UNICODE_FORMAT) return {Kind::kInvisible, 0, c};
  return {Kind::kSeparator, 0, c};
}

static bool InRun(Kind k) {
  return k == Kind::kLetter || k == Kind::kJoiner || k == Kind::kForeign;
}

// Whether a line end follows position i, after blanks.
static bool LineEndsAt(const std::u32string& text, size_t i) {
  while (i < text.size() && Classify(text[i]).kind == Kind::kBlank) i++;
  return i < text.size() && text[i] == '\n';
}

// The page as classed characters. A soft hyphen is a hyphen where it ends
// a line and invisible elsewhere; invisible characters are dropped. A
// combining mark that follows no letter stands on its own, as a grave
// accent set as a backtick before a word does: it parts words.
static std::vector<Char> ClassText(const std::string& utf8) {
  const std::u32string text = Normalized(utf8);
  std::vector<Char> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    Char c = Classify(text[i]);
    if (text[i] == 0xAD && LineEndsAt(text, i + 1)) c = {Kind::kJoiner, '-', text[i]};
    if (g_unichar_ismark(text[i]) && (out.empty() || !InRun(out.back().kind))) {
      c = {Kind::kSeparator, 0, text[i]};
    }
    if (c.kind != Kind::kInvisible) out.push_back(c);
  }
  return out;
}

/* --------------------------------------------------------------- the cut */

static bool IsJoiner(unsigned char b) { return b == '-' || b == '/' || b == '\''; }

// A capital is a letter that folds into a code whose alphabet character is
// another byte.

static bool IsLowerCase(const Char& c) {
  return c.kind == Kind::kLetter && !IsCapital(c.byte) && !(c.byte >= '0' && c.byte <= '9');
}

// Where a run that ends in a hyphen goes on: the first character of the
// next line when the hyphen ends its line and that line begins with a
// letter; otherwise npos. Only the line right after counts: an empty line
// in between ends the word.
static size_t Continuation(const std::vector<Char>& t, size_t i) {
  while (i < t.size() && t[i].kind == Kind::kBlank) i++;
  if (i >= t.size() || t[i].kind != Kind::kLineEnd) return std::string::npos;
  i++;
  while (i < t.size() && t[i].kind == Kind::kBlank) i++;
  if (i < t.size() && t[i].kind == Kind::kLetter) return i;
  return std::string::npos;
}

// The word without joiners at its edges.
static std::string Trimmed(const std::string& word) {
  size_t first = 0, last = word.size();
  while (first < last && IsJoiner(static_cast<unsigned char>(word[first]))) first++;
  while (last > first && IsJoiner(static_cast<unsigned char>(word[last - 1]))) last--;
  return word.substr(first, last - first);
}

// Adds the parts of a compound, split at its hyphens and slashes, as words.
static void AddParts(const std::string& word, std::vector<std::string>& words, TokenCounts& n) {
  if (word.find_first_of("-/") == std::string::npos) return;
  size_t start = 0;
  while (start <= word.size()) {
    size_t end = word.find_first_of("-/", start);
    if (end == std::string::npos) end = word.size();
    const std::string part = Trimmed(word.substr(start, end - start));
    if (part.size() >= 2) {
      n.parts++;
      n.words++;
      words.push_back(part);
    } else if (!part.empty()) {
      n.shortParts++;
    }
    start = end + 1;
  }
}

// Whether a run ends in a hyphen after a letter, as a word broken at a
// line end does ("Silben-"; not "--").
static bool EndsInHyphen(const std::string& run) {
  return run.size() >= 2 && run.back() == '-' &&
         !IsJoiner(static_cast<unsigned char>(run[run.size() - 2]));
}

// The word that begins at `i`, without joiners at its end, as far as the
// characters of the index reach: the part of a broken word on the next line.
static std::string RunAt(const std::vector<Char>& t, size_t i) {
  std::string run;
  while (i < t.size() && (t[i].kind == Kind::kLetter || t[i].kind == Kind::kJoiner)) {
    run += static_cast<char>(t[i++].byte);
  }
  return Trimmed(run);
}

void AddToVocabulary(const std::string& utf8, Vocabulary& vocabulary) {
  const std::vector<Char> t = ClassText(utf8);
  size_t i = 0;
  bool continued = false;  // the run goes on a word broken at the line before
  while (i < t.size()) {
    if (!InRun(t[i].kind)) {
      i++;
      continue;
    }
    std::string word;
    bool foreign = false;
    for (; i < t.size() && InRun(t[i].kind); i++) {
      foreign = foreign || t[i].kind == Kind::kForeign;
      word += static_cast<char>(t[i].byte);
    }
    // The parts of a word broken at a line end are no words of the book.
    const bool broken = EndsInHyphen(word) && Continuation(t, i) != std::string::npos;
    if (!broken && !continued && !foreign) {
      word = Trimmed(word);
      if (word.size() >= 2) vocabulary.Add(word);
    }
    continued = broken;
  }
}

Vocabulary BookVocabulary(const std::vector<std::string>& pages) {
  Vocabulary vocabulary;
  for (const std::string& page : pages) AddToVocabulary(page, vocabulary);
  return vocabulary;
}

// The end of the first word of `next`, which begins at `begin`, where the
// last word of `page` is broken by a hyphen that the word goes on from;
// otherwise 0. `printed` tells whether the two make a word the book prints
// unbroken, `capital` whether the word begins in a capital.
static size_t TurnedWord(const std::string& page, const std::string& next, size_t& begin,
                         const Vocabulary* vocabulary, bool& printed, bool& capital) {
  printed = capital = false;
  begin = next.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return 0;
  size_t end = begin;
  while (end < next.size()) {
    size_t at = end;
    const Kind k = Classify(blocks::NextUtf8(next, at)).kind;
    if (!InRun(k) && k != Kind::kInvisible) break;
    end = at;
  }
  const size_t stop = page.find_last_not_of(" \t\r\n");
  if (end == begin || stop == std::string::npos) return 0;
  const size_t line = page.find_last_of('\n', stop);
  const size_t from = line == std::string::npos ? 0 : line + 1;
  // The page's last line and the word, read as two lines of one page.
  const std::vector<Char> t =
      ClassText(page.substr(from, stop + 1 - from) + "\n" + next.substr(begin, end - begin));
  size_t q = 0;
  while (q < t.size() && t[q].kind != Kind::kLineEnd) q++;
  while (q > 0 && t[q - 1].kind == Kind::kBlank) q--;
  size_t s = q;
  while (s > 0 && InRun(t[s - 1].kind)) s--;
  std::string word;
  for (size_t k = s; k < q; k++) {
    if (t[k].kind != Kind::kForeign) word += static_cast<char>(t[k].byte);
  }
  if (!EndsInHyphen(word)) return 0;
  const size_t at = Continuation(t, q);
  if (at == std::string::npos) return 0;
  const std::string head = Trimmed(word.substr(0, word.size() - 1)), tail = RunAt(t, at);
  printed =
      vocabulary != nullptr && (vocabulary->Has(head + tail) || vocabulary->Has(head + "-" + tail));
  if (IsLowerCase(t[at])) {
    return DecideLineEndHyphen(head, tail, vocabulary) == LineEndHyphen::kEndsWord ? 0 : end;
  }
  capital = IsCapital(t[at].byte);
  return capital ? end : 0;
}

void JoinAcrossPageTurns(std::vector<std::string>& texts, const Vocabulary* vocabulary,
                         const std::vector<char>* goesOn) {
  for (size_t i = 0; i + 1 < texts.size(); i++) {
    if (goesOn != nullptr && i < goesOn->size() && (*goesOn)[i] == 0) continue;
    size_t begin = 0;
    bool printed = false, capital = false;
    size_t end = TurnedWord(texts[i], texts[i + 1], begin, vocabulary, printed, capital);
    size_t from = 0;  // where the text taken away begins
    // A next page that begins with a head or a table in capitals where
    // the two make no word of the book: the word goes on in the first of
    // its blocks whose first word, in lower case, joins into one the book
    // prints ("Ge-" over the head "Getreidesorten", then "treide").
    if (end != 0 && capital && !printed) {
      const std::string& next = texts[i + 1];
      for (size_t at = next.find("\n\n"); at != std::string::npos; at = next.find("\n\n", at + 2)) {
        size_t b = 0;
        bool known = false, upper = false;
        const size_t e = TurnedWord(texts[i], next.substr(at + 2), b, vocabulary, known, upper);
        if (e != 0 && known && !upper) {
          from = begin = at + 2 + b;
          end = at + 2 + e;
          break;
        }
      }
    }
    if (end == 0) continue;
    texts[i].erase(texts[i].find_last_not_of(" \t\r\n") + 1);
    texts[i] += "\n" + texts[i + 1].substr(begin, end - begin);
    texts[i + 1].erase(from, end - from);
  }
}

// The word as printed, in UTF-8, a private glyph shown by its code point.
static std::string ShownWord(const std::vector<Char>& t, const std::vector<size_t>& taken) {
  std::string shown;
  for (size_t k : taken) {
    if (g_unichar_type(t[k].code) == G_UNICODE_PRIVATE_USE) {
      char code[16];
      std::snprintf(code, sizeof code, "[U+%04X]", static_cast<unsigned>(t[k].code));
      shown += code;
    } else {
      blocks::AppendUtf8(shown, t[k].code);
    }
  }
  return shown;
}

// A line-end hyphen taken out of the word it broke, and out of its
// characters.
static void DropHyphen(std::string& word, std::vector<size_t>& taken, const std::vector<Char>& t) {
  word.pop_back();
  for (size_t k = taken.size(); k-- > 0;) {
    if (t[taken[k]].kind == Kind::kJoiner) {
      taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  }
}

std::vector<std::string> PageWords(const std::string& utf8, TokenCounts* counts,
                                   const Vocabulary* vocabulary, int page) {
  TokenCounts local;
  TokenCounts& n = counts != nullptr ? *counts : local;
  const std::vector<Char> t = ClassText(utf8);
  std::vector<std::string> words;
  size_t i = 0;
  while (i < t.size()) {
    if (!InRun(t[i].kind)) {
      i++;
      continue;
    }
    std::string word;
    std::vector<char32_t> foreign;
    std::vector<size_t> taken;  // the characters of the word, to name it where it is left out
    bool joined = false, joinedCompound = false;
    for (;;) {
      while (i < t.size() && InRun(t[i].kind)) {
        if (t[i].kind == Kind::kForeign) {
          foreign.push_back(t[i].code);
        } else {
          word += static_cast<char>(t[i].byte);
        }
        taken.push_back(i);
        i++;
      }
      const bool brokenWord = EndsInHyphen(word);
      if (!brokenWord) break;
      const size_t next = Continuation(t, i);
      if (next == std::string::npos) break;
      if (IsLowerCase(t[next])) {
        const LineEndHyphen how = DecideLineEndHyphen(Trimmed(word.substr(0, word.size() - 1)),
                                                      RunAt(t, next), vocabulary);
        if (how == LineEndHyphen::kEndsWord) {
          n.endedAtHyphen++;
          break;
        }
        if (how == LineEndHyphen::kJoin) {
          DropHyphen(word, taken, t);
        } else {
          n.keptHyphen++;
        }
      } else if (IsCapital(t[next].byte) &&
                 !JoinsInCapitals(Trimmed(word.substr(0, word.size() - 1)), RunAt(t, next),
                                  vocabulary)) {
        joinedCompound = true;
      } else if (IsCapital(t[next].byte)) {
        DropHyphen(word, taken, t);
      } else {
        break;
      }
      joined = true;
      i = next;
    }
    if (!foreign.empty()) {
      n.foreign++;
      bool privateUse = false;
      for (char32_t c : foreign) {
        n.unmapped[c]++;
        privateUse = privateUse || g_unichar_type(c) == G_UNICODE_PRIVATE_USE;
      }
      // A font's private glyph stands for letters the PDF does not give:
      // the word is named rather than indexed with a guess. A glyph with
      // no letters beside it is a symbol, no word.
      bool letters = false;
      for (unsigned char b : word) {
        letters = letters || (CharCode(b) != 0 && !IsJoiner(b) && !(b >= '0' && b <= '9'));
      }
      if (privateUse && letters) n.privateUse[ShownWord(t, taken)].insert(page);
      continue;
    }
    word = Trimmed(word);
    if (word.size() < 2) {
      if (!word.empty()) n.short_++;
      continue;
    }
    if (word.size() > blocks::kMaxDisplayWord) {
      n.tooLong++;
      continue;
    }
    if (joined) n.joined++;
    if (joinedCompound) n.joinedCompound++;
    n.words++;
    words.push_back(word);
    AddParts(word, words, n);
  }
  return words;
}

}  // namespace bookindex
