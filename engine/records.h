// The layout of the two blocks' records, stated once: the engine's readers
// and the block tools both take their offsets from here. Not part of the
// engine's API.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine.h"

// 16-bit fields are little-endian and read byte by byte, never through a cast.
inline uint32_t Read16(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

/* Word index record, key of n codes and c pages:
     key (n codes), 0, display word (n bytes), 0, page count c, c pages.
   The key's terminator alone gives n; the display word's is never needed. */
constexpr size_t DisplayOffset(size_t n) { return n + 1; }
constexpr size_t PageCountOffset(size_t n) { return 2 * n + 2; }
constexpr size_t PagesOffset(size_t n) { return 2 * n + 4; }
constexpr size_t IndexRecordSize(size_t n, size_t c) { return 2 * n + 4 + 2 * c; }

/* Contents record, heading of L bytes:
     page, level (1 byte), heading (L bytes), 0, one 0 more when L is odd.
   A page of 0 is the terminator. */
constexpr size_t kLevelOffset = 2;
constexpr size_t kHeadingOffset = 3;
constexpr size_t ContentsRecordSize(size_t L) { return L + 4 + L % 2; }

inline const unsigned char* Bytes(const IndexRecord* record) {
  return reinterpret_cast<const unsigned char*>(record);
}

inline const unsigned char* Bytes(const ContentsRecord* record) {
  return reinterpret_cast<const unsigned char*>(record);
}

// The page count of the record at p whose key has n codes, and its page i.
inline uint32_t PageCountAt(const unsigned char* p, uint32_t n) {
  return Read16(p + PageCountOffset(n));
}
inline uint32_t PageAt(const unsigned char* p, uint32_t n, uint32_t i) {
  return Read16(p + PagesOffset(n) + 2 * i);
}

// The bytes after the record at p whose key has n codes: the next record or
// the terminator.
inline const unsigned char* AfterRecord(const unsigned char* p, uint32_t n) {
  return p + IndexRecordSize(n, PageCountAt(p, n));
}

// The record after one whose key has n codes, or none at the terminator.
inline const IndexRecord* StepOver(const unsigned char* record, uint32_t n) {
  const unsigned char* next = AfterRecord(record, n);
  if (next[0] == 0) return nullptr;
  return reinterpret_cast<const IndexRecord*>(next);
}

// The bit of the triple table for the three codes at p. A byte above 43 (in
// no block that passed its check) gives a bit beyond the table or another
// triple's bit: a bit set too many only costs a scan.
inline uint32_t TripleIndex(const unsigned char* p) {
  return ((p[0] - 1u) * kAlphabetSize + (p[1] - 1u)) * kAlphabetSize + (p[2] - 1u);
}
