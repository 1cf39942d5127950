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
// One bit for each run of three codes (43 x 43 x 43).
constexpr int kTripleCount = kAlphabetSize * kAlphabetSize * kAlphabetSize;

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

// Encodes a NUL-terminated text in place into character codes; true for an
// empty text. False at the first byte outside the alphabet: the bytes before
// it are then codes, it and the rest are as they were.
bool NormalizeTerm(char* text);

/* ------------------------------------------------------ block records */
// Records are variable-length byte runs inside a block; these opaque types
// only give the pointers a meaning. "None" is a null pointer.

struct IndexRecord;
struct ContentsRecord;

// Readers of a word index record in place (the layout is in records.h): its
// key of codes, the key's length, the display word, the page count and page
// i, and the next record.
const unsigned char* RecordKey(const IndexRecord* record);
uint32_t RecordKeyLength(const IndexRecord* record);
const char* RecordDisplayWord(const IndexRecord* record);
uint32_t RecordPageCount(const IndexRecord* record);
uint32_t RecordPage(const IndexRecord* record, uint32_t i);
const IndexRecord* NextIndexRecord(const IndexRecord* record);  // none at terminator

// Readers of a contents record in place: page, level, heading, and the next
// record, none at the terminator.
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
  // Bit ((a-1) * 43 + b-1) * 43 + c-1 set when some key holds the codes a,
  // b, c one after the other: a star term with a run of three codes that no
  // key holds is answered without a scan.
  unsigned char tripleTable[(kTripleCount + 7) / 8];
  int32_t hitCounts[kSlotCount];
  unsigned char pageMarks[kSlotCount][kMarkCount];
  unsigned char combinedMarks[kMarkCount];
};

extern SearchWorkspace searchWorkspace;  // the one instance, zero at start
extern int32_t PageDistance;
// The distance a search starts with: the distance field's first text in
// the window and in the page.
constexpr int32_t kFirstPageDistance = 1;
extern char distanceText[3];

/* ------------------------------------------------------------ start-up */

// Binds the two blocks (either may be null) to the global workspace
// (indexStart, contentsStart) and builds the start table. A word index block
// that holds only its terminator counts as missing. LoadBookData calls this
// with the resources it found.
void BindBookBlocks(const void* wordIndex, const void* contents);

// Fills searchWorkspace.startTable from searchWorkspace.indexStart: each cell
// the first record whose key begins with its two codes, or none; and, in the
// same pass, searchWorkspace.tripleTable from every key's runs of three codes.
void BuildStartTable();

// False when no key of the bound block holds the three codes at `codes`
// (each 1..43) one after the other; true when some key may (a code outside
// 1..43 is never ruled out).
bool TripleOccurs(const SearchWorkspace& ws, const unsigned char* codes);

/* --------------------------------------------------------- term search */
// A slot's hit count: 0 no term, -1 a term without hits (message set),
// 1..100 hits delivered, 101 a 101st hit exists (message set; that hit is
// neither counted nor marked). An invalid slot changes nothing and gives none.

// Starts the search of ws.termText in a slot: clears the message, the slot's
// count and page marks, removes a leading star (starMode), encodes the term in
// place (termText then holds codes, termLength their number) and returns the
// first hit, counted and its pages marked. None for an empty term (count 0)
// and for a refused one: invalid characters, a star term of fewer than two
// codes, no hit (count -1, the message says which).
const IndexRecord* FindFirstHit(SearchWorkspace& ws, TermSlot slot);

// The hit after `previous` for the term FindFirstHit left, counted and
// marked, with the message cleared. None when there is no further hit, and
// none with count 101 and kMsgTooManyHits when 100 hits are delivered and a
// further one exists.
const IndexRecord* FindNextHit(const IndexRecord* previous, SearchWorkspace& ws, TermSlot slot);

// The first record from `from` on whose key holds the `length` codes of
// `term` anywhere; none when no record does or length is 0. Reads only.
const IndexRecord* FindSubstring(const IndexRecord* from, const char* term, uint32_t length);

// Counts a hit in the slot and marks its pages below 1800 with 1; nothing for
// none.
void MarkHitPages(const IndexRecord* hit, SearchWorkspace& ws, TermSlot slot);

/* ----------------------------------------------------------- hit lines */

// Writes the hit's line into ws.outputLine: the display word, then ", " and
// each page, or ", [c Seiten]" for more than 20 pages, cut at 999
// characters. An empty line for none.
void FormatHitLine(const IndexRecord* hit, SearchWorkspace& ws);

/* ------------------------------------------------ combination, listing */

// Combines the slots' page marks at PageDistance into ws.combinedMarks
// (0 or 1 per page). False, with combinedMarks untouched, when fewer than two
// slots hold a term, and with kMsgCombineRefused when one in use has 101 hits.
// On true the message is none and the marks of an unused slot are 0xFF.
bool CombineTerms(SearchWorkspace& ws);

// Starts the listing of combinedMarks at page 0 with no heading in force.
void ResetRangeListing(SearchWorkspace& ws);

// Writes the next run of combined pages into ws.outputLine ("p" or "p - q",
// a tab, then the chapter, section and subsection in force at p joined by
// " --- ") and moves past it; false, leaving outputLine as it was, when no
// run is left.
bool NextRangeLine(SearchWorkspace& ws);

// Brings three headings in force (chapter, section, subsection) up to one
// contents record: its heading replaces the one of its level and clears the
// deeper ones; a record of a level other than 1..3 changes nothing.
void ApplyHeading(const char* inForce[3], unsigned char level, const char* heading);
