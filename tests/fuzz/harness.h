// What the fuzz targets share: a check that ends the run with a message, a
// block held in a heap buffer of exactly its size (so that the address
// sanitizer sees every read past it), and a term search driven the way the
// term handler drives it, compared with the model.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "blocks.h"
#include "decoded_book.h"
#include "engine.h"
#include "engine_reset.h"
#include "model.h"

// Ends the run when a condition that must always hold does not.
#define REQUIRE(condition, ...)                                                        \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: violated: %s\n  ", __FILE__, __LINE__, #condition); \
      std::fprintf(stderr, __VA_ARGS__);                                               \
      std::fprintf(stderr, "\n");                                                      \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

namespace fuzz {

// A block in a heap buffer of exactly its size, never moved.
class HeapBlock {
 public:
  HeapBlock() = default;
  HeapBlock(const uint8_t* data, size_t size)
      : bytes_(new uint8_t[size > 0 ? size : 1]), size_(size) {
    if (size > 0) std::memcpy(bytes_.get(), data, size);
  }
  explicit HeapBlock(const std::vector<uint8_t>& data) : HeapBlock(data.data(), data.size()) {}
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0;
};

using Book = model::Book;

// Puts a term into termText as the term handler does (at most 999 bytes and
// a terminator), searches it in a slot and delivers every hit, formatting
// each; then compares hits, count, message, marks and lines with the model.
// Returns the model's search.
model::Search CheckSearch(const Book& book, TermSlot slot, const std::string& term);

// The same for a termText that the caller has filled; `seen` is the term as
// the engine must read it (up to the first NUL, at most 999 bytes).
model::Search CheckPreparedSearch(const Book& book, TermSlot slot, const std::string& seen);

// Checks the invariants of the workspace that hold between any two steps:
// counts in -1..101, marks 0, 1 or 0xFF, combined marks 0 or 1, the message
// none or one of the engine's texts.
void CheckWorkspace();

// Combines the three slots at a distance and lists the result, comparing
// both with the model given the slots' searches.
void CheckCombination(const Book& book, const model::Search* searches[3], int distance);

// Lists given combined marks under the bound contents block and compares the
// lines with the model.
void CheckListing(const Book& book, const std::vector<uint8_t>& combined);

}  // namespace fuzz
