// Cutting a page's text into index words.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bookindex {

// What the tokeniser left out or mended, for the summary.
struct TokenCounts {
  size_t words = 0;    // words delivered
  size_t joined = 0;   // words put together again across a line-end hyphen
  size_t foreign = 0;  // words left out for a letter outside the alphabet
  size_t short_ = 0;   // runs left out for fewer than 2 characters
  size_t tooLong = 0;  // words left out for more than 879 characters
};

// The index words of one page of UTF-8 text, in Windows-1252, in the order
// they stand. A word is a run of the search alphabet's characters and the
// capitals A-Z, Ä, Ö, Ü; hyphens, slashes and apostrophes count only inside
// it. A word broken by a hyphen at a line end is joined when the next line
// goes on in lower case. A word holding any other letter is left out whole.
std::vector<std::string> PageWords(const std::string& utf8, TokenCounts* counts = nullptr);

}  // namespace bookindex
