// Decoding the two blocks for the tests.

#include "decoded_book.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "records.h"

namespace model {

[[noreturn]] static void Fail(const std::string& what) {
  std::fprintf(stderr, "decoded book: %s\n", what.c_str());
  std::abort();
}

// The record number is the hit's position in offsets, which runs parallel to records.
size_t Book::RecordOf(const IndexRecord* hit) const {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(hit);
  if (index == nullptr || p < index) Fail("a hit outside the block");
  const size_t offset = static_cast<size_t>(p - index);
  // The offsets ascend, so a binary search finds the first start at or after the hit. A pointer
  // into the middle of a record gets the next record's start, one inside the last record gets
  // end(), and both are refused.
  auto at = std::lower_bound(offsets.begin(), offsets.end(), offset);
  if (at == offsets.end() || *at != offset) {
    Fail("a hit at offset " + std::to_string(offset) + " is no record's start");
  }
  return static_cast<size_t>(at - offsets.begin());
}

Book DecodeBook(const uint8_t* index, size_t indexSize, const uint8_t* contents,
                size_t contentsSize) {
  Book book;
  std::string error;
  if (index != nullptr) {
    if (!blocks::DecodeWordIndex(index, indexSize, book.records, error)) Fail(error);
    book.index = index;
    size_t offset = 0;
    for (const blocks::RawRecord& r : book.records) {
      book.offsets.push_back(offset);
      // Records vary in size with their key length and page count, so each start is the sum of the
      // sizes before it.
      offset += IndexRecordSize(r.key.size(), r.pages.size());
    }
  }
  if (contents != nullptr) {
    if (!blocks::DecodeContents(contents, contentsSize, book.headings, error)) Fail(error);
  }
  return book;
}

}  // namespace model
