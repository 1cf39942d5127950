// Cutting a page's text into index words.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace bookindex {

// What the tokeniser left out or mended, for the summary.
struct TokenCounts {
  size_t words = 0;           // words delivered, compound parts included
  size_t joined = 0;          // words put together again across a line-end hyphen
  size_t joinedCompound = 0;  // of those, compounds whose own hyphen ended a line
  size_t parts = 0;           // parts of hyphen and slash compounds delivered on their own
  size_t shortParts = 0;      // such parts left out for fewer than 2 characters
  size_t foreign = 0;         // words left out for a letter outside the alphabet
  size_t short_ = 0;          // runs left out for fewer than 2 characters
  size_t tooLong = 0;         // words left out for more than 879 characters
  // The characters that made words be left out, after normalisation, and
  // how often each stood in such a word.
  std::map<char32_t, size_t> unmapped;
};

// The index words of one page of UTF-8 text, in Windows-1252, in the order
// they stand. The text is first normalised: decomposed letters composed,
// ligatures and other compatibility forms spelt out. A word is a run of the
// search alphabet's characters and its capitals; hyphens, slashes and
// apostrophes count only inside it. Each part of a hyphen or slash compound
// follows the compound as a word of its own. A word broken by a hyphen at a
// line end is joined with the next line when that line goes on with a
// letter: without the hyphen before lower case, with it before a capital
// (a compound broken at its own hyphen). A run holding any other letter,
// of whatever script, is left out whole.
std::vector<std::string> PageWords(const std::string& utf8, TokenCounts* counts = nullptr);

}  // namespace bookindex
