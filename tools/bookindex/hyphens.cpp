// Line-end hyphens decided by the book's vocabulary (the rule is at the
// head of hyphens.h).

#include "hyphens.h"

#include "engine.h"
#include "text_rules.h"

namespace bookindex {

// The search key of a word: each byte by its alphabet code, so that case
// and the alphabet's folding do not matter; joiners stay as they are.
static std::string Key(const std::string& cp1252) {
  std::string key = cp1252;
  for (char& c : key) {
    const unsigned char code = CharCode(static_cast<unsigned char>(c));
    if (code != 0) c = static_cast<char>(code);
  }
  return key;
}

// A capital is a letter that folds into a code whose alphabet character is
// another byte.

void Vocabulary::Add(const std::string& cp1252) { keys_.insert(Key(cp1252)); }

bool Vocabulary::Has(const std::string& cp1252) const { return keys_.count(Key(cp1252)) > 0; }

LineEndHyphen DecideLineEndHyphen(const std::string& head, const std::string& tail,
                                  const Vocabulary* vocabulary) {
  if (vocabulary == nullptr) return LineEndHyphen::kJoin;
  const Vocabulary& v = *vocabulary;
  const bool joined = v.Has(head + tail);
  if (v.Has(head + "-" + tail) && !joined) return LineEndHyphen::kKeep;
  if (joined) return LineEndHyphen::kJoin;
  // A suspended compound before a conjunction ("64-Bit-" "und 32-Bit"),
  // whether or not the conjunction stands elsewhere in a short book.
  for (const char* conjunction : {"und", "oder", "als", "bis", "sowie", "wie", "bzw"}) {
    if (tail == conjunction) return LineEndHyphen::kEndsWord;
  }
  const size_t inner = head.find_last_of("-/");
  if (inner == std::string::npos) return LineEndHyphen::kJoin;
  const std::string last = head.substr(inner + 1);
  if (v.Has(last + tail)) return LineEndHyphen::kJoin;
  // A path or compound broken inside its part: "soft-" "ware/GSettings"
  // goes on as "software".
  const std::string first = tail.substr(0, tail.find_first_of("-/"));
  if (last.size() >= 2 && first.size() >= 2 && first.size() < tail.size() && v.Has(last + first)) {
    return LineEndHyphen::kJoin;
  }
  if (v.Has(tail)) return LineEndHyphen::kEndsWord;
  // A part in capitals goes on in lower case only where it was hyphenated
  // ("Font-Lademecha-" "nismus"); a part in lower case is a name's.
  return !last.empty() && IsCapital(static_cast<unsigned char>(last[0])) ? LineEndHyphen::kJoin
                                                                         : LineEndHyphen::kKeep;
}

// Whether a letter of the word is a small one: in the search alphabet and
// no capital (digits and joiners aside).
static bool HasSmallLetter(const std::string& cp1252) {
  for (char c : cp1252) {
    const unsigned char b = static_cast<unsigned char>(c);
    const bool other = (b >= '0' && b <= '9') || b == '-' || b == '/' || b == '\'';
    if (CharCode(b) != 0 && !IsCapital(b) && !other) return true;
  }
  return false;
}

bool JoinsInCapitals(const std::string& head, const std::string& tail,
                     const Vocabulary* vocabulary) {
  const size_t inner = head.find_last_of("-/");
  const std::string last = inner == std::string::npos ? head : head.substr(inner + 1);
  return vocabulary != nullptr && last.size() >= 2 && !tail.empty() && !HasSmallLetter(last) &&
         !HasSmallLetter(tail) && vocabulary->Has(last + tail);
}

}  // namespace bookindex
