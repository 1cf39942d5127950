// The search engine: the word index and contents blocks read in place, the one
// search workspace, term search, hit lines, combination and range listing.
//
// Portable C++ with no platform header. Nothing here allocates, throws or
// touches memory outside the workspace, its buffers and the two blocks.
#pragma once

#include <cstddef>
#include <cstdint>

/* ---------------------------------------------------------------- limits */

constexpr int kTextSize = 1000;    // termText and outputLine, with terminator
constexpr int kMarkCount = 1800;   // pages 0..1799 in every mark array
constexpr int kAlphabetSize = 43;  // character codes 1..43
constexpr int kListedHits = 100;   // hits delivered per term
constexpr int kSlotCount = 3;      // term slots 0..2

typedef int TermSlot;  // 0, 1 or 2

/* -------------------------------------------------------- message texts */
// Every text the engine can leave in SearchWorkspace::message (Windows-1252).

extern const char kMsgInvalidTerm[];    // "[Suchbegriff enthält unzulässige Zeichen]"
extern const char kMsgShortStarTerm[];  // "[Suche mit Stern benötigt mindestens zwei Zeichen]"
extern const char kMsgNotFound[];       // "[Suchbegriff nicht gefunden]"
extern const char kMsgTooManyHits[];    // "[Mehr als 100 Funde. Bitte Suchbegriff erweitern]"
extern const char
    kMsgCombineRefused[];  // "[Für mindestens einen Suchbegriff existieren mehr als 100 Funde]"
extern const char
    kMsgNoCombination[];  // "[Keine Verknüpfung der Suchbegriffe gefunden]" (shown by the window)

/* ----------------------------------------------------------- alphabet */

// "-/aäbcdefghijklmnoöpqrsßtuüvwxyz'0123456789", NUL-terminated.
extern const char SearchAlphabet[kAlphabetSize + 1];

// The code 1..43 of a byte after folding A-Z, Ä, Ö, Ü to lower case; 0 for a
// byte outside the alphabet.
unsigned char CharCode(unsigned char byte);

// Encodes a NUL-terminated text in place into character codes. False at the
// first byte outside the alphabet; the buffer is then left half encoded.
bool NormalizeTerm(char* text);

/* ------------------------------------------------------ block records */
// Records are variable-length byte runs inside a block; these opaque types
// only give the pointers a meaning. "None" is a null pointer.

struct IndexRecord;
struct ContentsRecord;

// Word index record: key (codes) 0, display word 0, page count, pages.
const unsigned char* RecordKey(const IndexRecord* record);
uint32_t RecordKeyLength(const IndexRecord* record);
const char* RecordDisplayWord(const IndexRecord* record);
uint32_t RecordPageCount(const IndexRecord* record);
uint32_t RecordPage(const IndexRecord* record, uint32_t i);
const IndexRecord* NextIndexRecord(const IndexRecord* record);  // none at terminator

// Contents record: page, level, heading 0, padding to an even length.
uint32_t ContentsPage(const ContentsRecord* record);  // 0 is the terminator
unsigned char ContentsLevel(const ContentsRecord* record);
const char* ContentsHeading(const ContentsRecord* record);
const ContentsRecord* NextContentsRecord(const ContentsRecord* record);

/* ---------------------------------------------------------- workspace */

struct SearchWorkspace {
  char termText[kTextSize];
  char outputLine[kTextSize];
  const char* message;
  bool starMode;
  uint32_t termLength;
  int32_t rangeCursor;
  const IndexRecord* indexStart;
  const ContentsRecord* contentsStart;
  const ContentsRecord* contentsCursor;
  const char* headings[3];
  const IndexRecord* startTable[kAlphabetSize][kAlphabetSize];
  int32_t hitCounts[kSlotCount];
  unsigned char pageMarks[kSlotCount][kMarkCount];
  unsigned char combinedMarks[kMarkCount];
};

extern SearchWorkspace searchWorkspace;  // the one instance, zero at start
extern int32_t PageDistance;
extern char distanceText[3];

/* ------------------------------------------------------------ start-up */

// Binds the two blocks (either may be null) to the global workspace and
// builds the start table. A word index block that holds only its terminator
// counts as missing. LoadBookData calls this with the resources it found.
void BindBookBlocks(const void* wordIndex, const void* contents);

// Fills searchWorkspace.startTable from searchWorkspace.indexStart.
void BuildStartTable();

/* --------------------------------------------------------- term search */

const IndexRecord* FindFirstHit(SearchWorkspace& ws, TermSlot slot);
const IndexRecord* FindNextHit(const IndexRecord* previous, SearchWorkspace& ws, TermSlot slot);
const IndexRecord* FindSubstring(const IndexRecord* from, const char* term, uint32_t length);
void MarkHitPages(const IndexRecord* hit, SearchWorkspace& ws, TermSlot slot);

/* ----------------------------------------------------------- hit lines */

void FormatHitLine(const IndexRecord* hit, SearchWorkspace& ws);

/* ------------------------------------------------ combination, listing */

bool CombineTerms(SearchWorkspace& ws);
void ResetRangeListing(SearchWorkspace& ws);
bool NextRangeLine(SearchWorkspace& ws);
