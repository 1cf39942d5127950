// One record per key, with its most frequent spelling.

#include "wordlist.h"

namespace bookindex {

bool WordList::Add(const std::string& word, int page) {
  std::string key;
  if (!blocks::KeyOf(word, key)) return false;
  Word& w = byKey_[key];
  w.spellings[word]++;
  w.pages.insert(page);
  occurrences_++;
  return true;
}

std::vector<blocks::WordEntry> WordList::Entries() const {
  std::vector<blocks::WordEntry> entries;
  entries.reserve(byKey_.size());
  for (const auto& [key, w] : byKey_) {
    // The map walks spellings in bytewise order; only a strictly larger
    // count displaces the first, so ties keep the first in that order.
    const std::string* best = nullptr;
    size_t bestCount = 0;
    for (const auto& [spelling, count] : w.spellings) {
      if (count > bestCount) {
        best = &spelling;
        bestCount = count;
      }
    }
    entries.push_back({*best, std::vector<int>(w.pages.begin(), w.pages.end())});
  }
  return entries;
}

}  // namespace bookindex
