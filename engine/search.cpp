// Term search: prefix search through the start table, star search by a
// forward scan unless the triple table rules the term out, at most 100 hits
// delivered per term.

#include <cstring>

#include "engine.h"
#include "records.h"

static bool ValidSlot(TermSlot slot) { return slot >= 0 && slot < kSlotCount; }

static const unsigned char* Codes(const char* text) {
  return reinterpret_cast<const unsigned char*>(text);
}

// True when the key begins with the n codes of the term. Stops at the key's
// terminator, which differs from every code, so it never reads past the key.
static bool KeyBeginsWith(const unsigned char* key, const unsigned char* term, uint32_t n) {
  for (uint32_t i = 0; i < n; i++) {
    if (key[i] != term[i]) return false;
  }
  return true;
}

// From the start table's candidate on, the first key that begins with the
// whole term; none once a key sorts above the term. One pass over each key's
// bytes finds both where it leaves the term and where it ends.
static const IndexRecord* WalkToPrefix(const IndexRecord* record, const unsigned char* term,
                                       uint32_t n) {
  const unsigned char* p = Bytes(record);
  for (;;) {
    uint32_t i = 0;
    while (i < n && p[i] == term[i]) i++;
    if (i == n) return reinterpret_cast<const IndexRecord*>(p);
    // A key that ends here is a shorter beginning of the term: pass over it.
    if (p[i] != 0 && term[i] < p[i]) return nullptr;
    uint32_t k = i;
    while (p[k] != 0) k++;
    p = AfterRecord(p, k);
    if (p[0] == 0) return nullptr;
  }
}

const IndexRecord* FindSubstring(const IndexRecord* from, const char* term, uint32_t length) {
  if (length == 0) return nullptr;
  const unsigned char* t = Codes(term);
  for (const IndexRecord* record = from; record != nullptr;) {
    const unsigned char* key = Bytes(record);
    uint32_t k = static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(key)));
    if (k >= length) {
      const unsigned char* last = key + (k - length);
      for (const unsigned char* p = key; p <= last; p++) {
        p = static_cast<const unsigned char*>(std::memchr(p, t[0], last - p + 1));
        if (p == nullptr) break;
        if (std::memcmp(p + 1, t + 1, length - 1) == 0) return record;
      }
    }
    record = StepOver(key, k);
  }
  return nullptr;
}

void MarkHitPages(const IndexRecord* hit, SearchWorkspace& ws, TermSlot slot) {
  if (hit == nullptr || !ValidSlot(slot)) return;
  ws.hitCounts[slot]++;
  const unsigned char* p = Bytes(hit);
  uint32_t n = RecordKeyLength(hit);
  uint32_t count = PageCountAt(p, n);
  unsigned char* marks = ws.pageMarks[slot];
  for (uint32_t i = 0; i < count; i++) {
    uint32_t page = PageAt(p, n, i);
    // The marks end at page 1799; a larger page still shows in its hit line.
    if (page < kMarkCount) marks[page] = 1;
  }
}

// A term that finds nothing: counted -1, with the message that says why.
static const IndexRecord* Refuse(SearchWorkspace& ws, TermSlot slot, const char* message) {
  ws.message = message;
  ws.hitCounts[slot] = -1;
  return nullptr;
}

const IndexRecord* FindFirstHit(SearchWorkspace& ws, TermSlot slot) {
  if (!ValidSlot(slot)) return nullptr;
  ws.message = nullptr;
  ws.hitCounts[slot] = 0;
  std::memset(ws.pageMarks[slot], 0, kMarkCount);

  ws.termText[kTextSize - 1] = 0;  // the term is a text, whatever the caller left
  ws.starMode = ws.termText[0] == '*';
  if (ws.starMode) {
    std::memmove(ws.termText, ws.termText + 1, std::strlen(ws.termText + 1) + 1);
  }
  ws.termLength = static_cast<uint32_t>(std::strlen(ws.termText));

  if (ws.termLength == 0) return ws.starMode ? Refuse(ws, slot, kMsgShortStarTerm) : nullptr;
  if (!NormalizeTerm(ws.termText)) return Refuse(ws, slot, kMsgInvalidTerm);

  const unsigned char* term = Codes(ws.termText);
  const IndexRecord* candidate = nullptr;
  if (ws.starMode) {
    if (ws.termLength == 1) return Refuse(ws, slot, kMsgShortStarTerm);
    // A run of three of the term's codes that no key holds: the scan would
    // find nothing.
    for (uint32_t i = 0; i + 3 <= ws.termLength; i++) {
      if (!TripleOccurs(ws, term + i)) return Refuse(ws, slot, kMsgNotFound);
    }
    candidate = FindSubstring(ws.indexStart, ws.termText, ws.termLength);
  } else {
    const IndexRecord* const* row = ws.startTable[term[0] - 1];
    if (ws.termLength == 1) {
      for (int b = 0; b < kAlphabetSize && candidate == nullptr; b++) candidate = row[b];
    } else {
      candidate = row[term[1] - 1];
      if (ws.termLength >= 3 && candidate != nullptr) {
        candidate = WalkToPrefix(candidate, term, ws.termLength);
      }
    }
  }

  if (candidate == nullptr) return Refuse(ws, slot, kMsgNotFound);
  MarkHitPages(candidate, ws, slot);
  return candidate;
}

const IndexRecord* FindNextHit(const IndexRecord* previous, SearchWorkspace& ws, TermSlot slot) {
  if (previous == nullptr || !ValidSlot(slot)) return nullptr;
  const IndexRecord* next = NextIndexRecord(previous);
  const IndexRecord* candidate = nullptr;
  if (next != nullptr) {
    if (ws.starMode) {
      candidate = FindSubstring(next, ws.termText, ws.termLength);
    } else if (KeyBeginsWith(Bytes(next), Codes(ws.termText), ws.termLength)) {
      candidate = next;
    }
  }
  if (candidate != nullptr && ws.hitCounts[slot] >= kListedHits) {
    // The 101st hit is neither counted nor marked.
    ws.message = kMsgTooManyHits;
    ws.hitCounts[slot] = kListedHits + 1;
    return nullptr;
  }
  MarkHitPages(candidate, ws, slot);
  ws.message = nullptr;
  return candidate;
}
