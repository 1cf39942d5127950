// Cutting a page's text into index words.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hyphens.h"

namespace bookindex {

// What the tokeniser left out or mended, for the summary.
struct TokenCounts {
  size_t words = 0;           // words delivered, compound parts included
  size_t joined = 0;          // words put together again across a line-end hyphen
  size_t joinedCompound = 0;  // of those, compounds whose own hyphen ended a line
  size_t keptHyphen = 0;      // of those, real hyphens kept before lower case (hyphens.h)
  size_t endedAtHyphen = 0;   // suspended compounds ended at a line-end hyphen
  size_t parts = 0;           // parts of hyphen and slash compounds delivered on their own
  size_t shortParts = 0;      // such parts left out for fewer than 2 characters
  size_t foreign = 0;         // words left out for a letter outside the alphabet
  size_t short_ = 0;          // runs left out for fewer than 2 characters
  size_t tooLong = 0;         // words left out for more than blocks::kMaxDisplayWord characters
  // The characters that made words be left out, after normalisation, and
  // how often each stood in such a word.
  std::map<char32_t, size_t> unmapped;
  // The words left out for a font's private-use glyph, as printed (the
  // glyph as "[U+E0E0]"), and the pages they stand on.
  std::map<std::string, std::set<int>> privateUse;
};

// The index words of one page of UTF-8 text, in Windows-1252, in the order
// they stand. The text is first normalised: decomposed letters composed,
// ligatures and other compatibility forms spelt out. A word is a run of the
// search alphabet's characters and its capitals; hyphens, slashes and
// apostrophes count only inside it. Each part of a hyphen or slash compound
// follows the compound as a word of its own. A word broken by a hyphen at a
// line end is joined with the next line when that line goes on with a
// letter: before a capital with the hyphen (a compound broken at its own
// hyphen), before lower case as the book's `vocabulary` decides
// (DecideLineEndHyphen; without one, joined without the hyphen). A run
// holding any other letter, of whatever script, is left out whole.
// `page` is the page the text stands on, for the words named in `counts`.
std::vector<std::string> PageWords(const std::string& utf8, TokenCounts* counts = nullptr,
                                   const Vocabulary* vocabulary = nullptr, int page = 0);

// Adds the words of one page of UTF-8 text that stand unbroken, cut as
// PageWords cuts them, without their parts and without the two pieces of a
// word broken at a line end, to the vocabulary.
void AddToVocabulary(const std::string& utf8, Vocabulary& vocabulary);

// The vocabulary of a whole book's pages.
Vocabulary BookVocabulary(const std::vector<std::string>& pages);

// Words broken by a hyphen at a page turn: where the last word of a page's
// text is broken and the next page's text begins with a letter, the next
// page's first word is moved to the end of the page, as the line after its
// last, so that PageWords joins the two as it joins them within a page. The
// word is the page's where it begins; the fragment is no word of the next.
// A suspended compound (DecideLineEndHyphen by `vocabulary`) keeps its
// following word on its own page. Where the next page's first word begins
// in a capital and the two make no word of `vocabulary`, the first word of
// a later block of that page that joins into one of its words is taken.
// Where `goesOn` is given, a page whose entry is 0 keeps its last word.
void JoinAcrossPageTurns(std::vector<std::string>& texts, const Vocabulary* vocabulary,
                         const std::vector<char>* goesOn = nullptr);

}  // namespace bookindex
