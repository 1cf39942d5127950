// Readers of the two blocks' records, in place. The blocks are checked when
// they are built into the program, so the walks trust their terminators.

#include "records.h"

#include <cstring>

#include "engine.h"

const unsigned char* RecordKey(const IndexRecord* record) { return Bytes(record); }

uint32_t RecordKeyLength(const IndexRecord* record) {
  // Codes run from 1 to 43, so the first 0 byte can only be the key's terminator.
  return static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(Bytes(record))));
}

const char* RecordDisplayWord(const IndexRecord* record) {
  // With a 3-code key the word starts at offset 4, just past the key's terminator.
  return reinterpret_cast<const char*>(Bytes(record) + DisplayOffset(RecordKeyLength(record)));
}

uint32_t RecordPageCount(const IndexRecord* record) {
  return PageCountAt(Bytes(record), RecordKeyLength(record));
}

// No bounds check: i must be below RecordPageCount. Each call measures the key again, so loops
// over pages use PageAt with a length taken once.
uint32_t RecordPage(const IndexRecord* record, uint32_t i) {
  return PageAt(Bytes(record), RecordKeyLength(record), i);
}

const IndexRecord* NextIndexRecord(const IndexRecord* record) {
  return StepOver(Bytes(record), RecordKeyLength(record));
}

uint32_t ContentsPage(const ContentsRecord* record) { return Read16(Bytes(record)); }

unsigned char ContentsLevel(const ContentsRecord* record) { return Bytes(record)[kLevelOffset]; }

const char* ContentsHeading(const ContentsRecord* record) {
  return reinterpret_cast<const char*>(Bytes(record) + kHeadingOffset);
}

// The given record must not be the terminator; BringHeadingsTo tests for page 0 before it steps.
const ContentsRecord* NextContentsRecord(const ContentsRecord* record) {
  const unsigned char* p = Bytes(record);
  // Headings of 3 and 4 bytes both advance 8 bytes, because the odd length gets a padding 0.
  const unsigned char* next =
      p + ContentsRecordSize(std::strlen(reinterpret_cast<const char*>(p + kHeadingOffset)));
  if (Read16(next) == 0) return nullptr;
  return reinterpret_cast<const ContentsRecord*>(next);
}
