// Gathering the words of all pages into one record per key.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "blocks.h"

namespace bookindex {

class WordList {
 public:
  // Notes one occurrence of a word (Windows-1252) on a page. False when the
  // word has no key; the tokeniser delivers none such.
  bool Add(const std::string& word, int page);

  // One entry per key: the spelling seen most often, ties going to the one
  // that sorts first bytewise (so capitals before lower case), and the
  // key's pages ascending without repeats.
  std::vector<blocks::WordEntry> Entries() const;

  size_t Occurrences() const { return occurrences_; }

 private:
  struct Word {
    std::map<std::string, size_t> spellings;
    std::set<int> pages;
  };
  std::map<std::string, Word> byKey_;
  size_t occurrences_ = 0;
};

}  // namespace bookindex
