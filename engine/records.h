// Byte-level helpers shared by the engine's sources; not part of its API.
#pragma once

#include <cstdint>

#include "engine.h"

inline const unsigned char* Bytes(const IndexRecord* record) {
  return reinterpret_cast<const unsigned char*>(record);
}

inline const unsigned char* Bytes(const ContentsRecord* record) {
  return reinterpret_cast<const unsigned char*>(record);
}

inline uint32_t Read16(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

// The record after one whose key has n codes, or none at the terminator.
inline const IndexRecord* StepOver(const unsigned char* record, uint32_t n) {
  const unsigned char* next = record + 2 * n + 4 + 2 * Read16(record + 2 * n + 2);
  if (next[0] == 0) return nullptr;
  return reinterpret_cast<const IndexRecord*>(next);
}
