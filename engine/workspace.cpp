// The one search workspace, the messages, and binding the book's blocks.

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

// One forward pass: the scan position rests on the first record whose
// two-code prefix is not below the cell being filled, so every record is
// stepped over at most once.
void BuildStartTable() {
  SearchWorkspace& ws = searchWorkspace;
  const IndexRecord* scan = ws.indexStart;
  for (int a = 1; a <= kAlphabetSize; a++) {
    for (int b = 1; b <= kAlphabetSize; b++) {
      const IndexRecord* cell = nullptr;
      while (scan != nullptr) {
        const unsigned char* key = Bytes(scan);
        // A one-code key has its terminator as second byte: below every prefix.
        int order = key[0] != a ? key[0] - a : key[1] - b;
        if (order >= 0) {
          if (order == 0) cell = scan;
          break;
        }
        scan = NextIndexRecord(scan);
      }
      ws.startTable[a - 1][b - 1] = cell;
    }
  }
}
