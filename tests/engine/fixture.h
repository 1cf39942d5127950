// Shared helpers of the engine tests: fixture blocks bound to the one
// workspace, and a search driven the way the term handler drives it.
#pragma once

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "blocks.h"
#include "engine.h"
#include "engine_reset.h"
#include "texts.h"

struct Book {
  std::vector<uint8_t> index;
  std::vector<uint8_t> contents;
};

// Resets the engine and binds the blocks (an empty vector binds none).
// The blocks are kept until the next Bind, as the program keeps its own.
inline void Bind(Book book) {
  static Book held;
  held = std::move(book);
  support::ResetEngine(held.index.empty() ? nullptr : held.index.data(),
                       held.contents.empty() ? nullptr : held.contents.data());
}

inline void SetTerm(const std::string& term) {
  std::memset(searchWorkspace.termText, 0, sizeof searchWorkspace.termText);
  std::memcpy(searchWorkspace.termText, term.data(), term.size());
}

// Searches a term in a slot, delivering hits until none, and returns the
// display words of the hits in order.
inline std::vector<std::string> Search(const std::string& term, TermSlot slot = 0) {
  SetTerm(term);
  std::vector<std::string> words;
  for (const IndexRecord* hit = FindFirstHit(searchWorkspace, slot); hit != nullptr;
       hit = FindNextHit(hit, searchWorkspace, slot)) {
    words.emplace_back(RecordDisplayWord(hit));
  }
  return words;
}

inline std::string Message() {
  return searchWorkspace.message == nullptr ? std::string() : searchWorkspace.message;
}

// Pages marked in a slot's marks with the value 1.
inline std::vector<int> MarkedPages(const unsigned char* marks) {
  std::vector<int> pages;
  for (int p = 0; p < kMarkCount; p++) {
    if (marks[p] == 1) pages.push_back(p);
  }
  return pages;
}

// Texts in test names: Windows-1252 bytes beyond ASCII as \xNN.
inline std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += (c >= 0x20 && c < 0x7F) ? std::string(1, static_cast<char>(c)) : std::string(hex);
  }
  return out;
}
