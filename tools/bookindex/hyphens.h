// Whether a hyphen at a line end belongs to the word, decided by the
// book's own words.
//
// The rule, in this order, for a hyphen that ends a line before a word in
// lower case ("head-" then "tail"), against the words the book prints
// unbroken (its vocabulary):
//   1. "head-tail" stands in the book and "headtail" does not: the hyphen
//      is real and stays ("e-mail").
//   2. "headtail" stands in the book: a word broken by hyphenation, joined.
//   3. tail is a conjunction (und, oder, als, bis, sowie, wie, bzw.): a
//      suspended compound ("64-Bit-" before "und 32-Bit"); the word ends
//      at its hyphen, even where the conjunction stands nowhere else.
//   4. head holds a hyphen or slash already. Where the part after it
//      joined with tail stands in the book ("BibLaTeX-Ver-" "sion", as
//      Version stands), or joined with tail's first part up to tail's own
//      hyphen or slash (".../soft-" "ware/GSettings", as software stands):
//      joined. Where tail is a word of the book by itself, the compound is
//      a suspended one: the word ends at its hyphen. Otherwise, where
//      head's last part begins with a capital, that part was hyphenated
//      ("Font-Lademecha-" "nismus"): joined; where it is in lower case the
//      break is at the compound's own hyphen, which stays
//      ("foreign-area-code-" "sep").
//   5. Otherwise the word was hyphenated by the typesetter: joined.
// Before a capital the hyphen is a compound's own and stays, joined
// ("Daten-" "Bank"), unless a name in capitals was hyphenated
// (JoinsInCapitals).
#pragma once

#include <string>
#include <unordered_set>

namespace bookindex {

// The words a book prints unbroken (not across a line end), by their
// search keys: case and the search alphabet's folding ignored.
class Vocabulary {
 public:
  void Add(const std::string& cp1252);
  bool Has(const std::string& cp1252) const;
  size_t Size() const { return keys_.size(); }

 private:
  std::unordered_set<std::string> keys_;
};

enum class LineEndHyphen {
  kJoin,      // hyphenation: the hyphen goes, the parts are one word
  kKeep,      // a real hyphen: it stays, the parts are one word
  kEndsWord,  // a suspended compound: the word ends at its hyphen
};

// The decision for "head-" at a line end before "tail" (both Windows-1252,
// without the hyphen; tail begins in lower case). Without a vocabulary the
// word is joined, as the typesetter's hyphen is the common case.
LineEndHyphen DecideLineEndHyphen(const std::string& head, const std::string& tail,
                                  const Vocabulary* vocabulary);

// Whether "head-" at a line end before "tail", which begins in a capital,
// is a name in capitals hyphenated ("GT-" "K_CONFIG_HOME", "WIT-"
// "H_AQBANKING"): head's last part and tail have no small letter, and the
// two make a word the book prints ("GTK", "with"). Both Windows-1252.
bool JoinsInCapitals(const std::string& head, const std::string& tail,
                     const Vocabulary* vocabulary);

}  // namespace bookindex
