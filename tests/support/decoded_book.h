// One decoded book for the tests: the records and headings of the two
// blocks as the block library decodes them, with each record's offset, so
// that a hit (a pointer into the block) names its record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "blocks.h"
#include "engine.h"

namespace model {

struct Book {
  const uint8_t* index = nullptr;
  std::vector<blocks::RawRecord> records;
  std::vector<size_t> offsets;
  std::vector<blocks::Heading> headings;

  // The record number of a hit; aborts when the hit is no record's start.
  size_t RecordOf(const IndexRecord* hit) const;
};

// Decodes both blocks (either may be null, then left empty); aborts with the
// validator's message on a faulty block.
Book DecodeBook(const uint8_t* index, size_t indexSize, const uint8_t* contents,
                size_t contentsSize);

}  // namespace model
