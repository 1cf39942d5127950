// The one search workspace, the messages, and binding the book's blocks.

#include <cstring>

#include "engine.h"
#include "records.h"

SearchWorkspace searchWorkspace;
int32_t PageDistance;
char distanceText[3];

const char kMsgInvalidTerm[] =
    "[Suchbegriff enth\xE4"
    "lt unzul\xE4"
    "ssige Zeichen]";
const char kMsgShortStarTerm[] =
    "[Suche mit Stern ben\xF6"
    "tigt mindestens zwei Zeichen]";
const char kMsgNotFound[] = "[Suchbegriff nicht gefunden]";
const char kMsgTooManyHits[] = "[Mehr als 100 Funde. Bitte Suchbegriff erweitern]";
const char kMsgCombineRefused[] =
    "[F\xFC"
    "r mindestens einen Suchbegriff existieren mehr als 100 Funde]";
const char kMsgNoCombination[] =
    "[Keine Verkn\xFC"
    "pfung der Suchbegriffe gefunden]";

void BindBookBlocks(const void* wordIndex, const void* contents) {
  SearchWorkspace& ws = searchWorkspace;
  const unsigned char* index = static_cast<const unsigned char*>(wordIndex);
  // A block of nothing but its terminator has no first record to examine.
  ws.indexStart =
      (index != nullptr && index[0] != 0) ? reinterpret_cast<const IndexRecord*>(index) : nullptr;
  ws.contentsStart = static_cast<const ContentsRecord*>(contents);
  BuildStartTable();
}

// One forward pass over the records. The keys ascend, so the first record of
// each two-code prefix is the one whose prefix differs from the record's
// before it; every key's runs of three codes go into the triple table on the
// way, as its bytes are read to find its end.
void BuildStartTable() {
  SearchWorkspace& ws = searchWorkspace;
  std::memset(ws.startTable, 0, sizeof ws.startTable);
  std::memset(ws.tripleTable, 0, sizeof ws.tripleTable);
  unsigned char* bits = ws.tripleTable;
  unsigned a = 0, b = 0;  // the prefix of the record before, none at first
  for (const IndexRecord* record = ws.indexStart; record != nullptr;) {
    const unsigned char* key = Bytes(record);
    uint32_t n = 1;
    // A one-code key has its terminator as second byte: it begins no cell.
    if (key[1] != 0) {
      if (key[0] != a || key[1] != b) {
        a = key[0], b = key[1];
        // Codes outside 1..43 are in no checked block; they fill no cell.
        if (a - 1 < kAlphabetSize && b - 1 < kAlphabetSize) {
          const IndexRecord*& cell = ws.startTable[a - 1][b - 1];
          if (cell == nullptr) cell = record;  // a checked block has each prefix once
        }
      }
      for (n = 2; key[n] != 0; n++) {
        uint32_t t = TripleIndex(key + n - 2);
        if (t < kTripleCount) bits[t >> 3] |= static_cast<unsigned char>(1u << (t & 7));
      }
    }
    record = StepOver(key, n);
  }
}

bool TripleOccurs(const SearchWorkspace& ws, const unsigned char* codes) {
  uint32_t t = TripleIndex(codes);
  return t >= kTripleCount || (ws.tripleTable[t >> 3] >> (t & 7) & 1) != 0;
}
