// Combination of the terms by page distance.
//
// A window s..s+PageDistance qualifies when every term has a marked page in
// it; the stretch between the terms' first marked pages in the window is
// marked. The first marked page of a term at or after s only moves down as s
// does, so walking the start pages from 1799 down to 0 finds it for every
// window in one step per term instead of a walk over the window.

#include <cstring>

#include "engine.h"

bool CombineTerms(SearchWorkspace& ws) {
  ws.message = nullptr;
  int inUse = 0;
  for (int t = 0; t < kSlotCount; t++) {
    if (ws.hitCounts[t] != 0) inUse++;
  }
  if (inUse < 2) return false;
  for (int t = 0; t < kSlotCount; t++) {
    if (ws.hitCounts[t] == 0) {
      std::memset(ws.pageMarks[t], 0xFF, kMarkCount);  // present everywhere, bounds nothing
    } else if (ws.hitCounts[t] > kListedHits) {
      ws.message = kMsgCombineRefused;
      return false;
    }
  }

  unsigned char* combined = ws.combinedMarks;
  std::memset(combined, 0, kMarkCount);
  if (PageDistance < 0) return true;  // every window is empty

  int32_t first[kSlotCount] = {kMarkCount, kMarkCount, kMarkCount};  // none yet
  int32_t runLo = kMarkCount, runHi = -1;  // the stretch gathered, not yet written
  for (int32_t s = kMarkCount - 1; s >= 0; s--) {
    int32_t e = PageDistance >= kMarkCount - 1 - s ? kMarkCount - 1 : s + PageDistance;
    int32_t lo = kMarkCount, hi = -1;
    bool present = true;
    // Every term's first page follows s down, whether or not the window
    // qualifies; none yet (kMarkCount) lies past every window.
    for (int t = 0; t < kSlotCount; t++) {
      if (ws.pageMarks[t][s] != 0) first[t] = s;
      if (first[t] > e) {
        present = false;
      } else if (ws.pageMarks[t][first[t]] == 1) {
        if (first[t] < lo) lo = first[t];
        if (first[t] > hi) hi = first[t];
      }
    }
    if (!present) continue;
    if (lo > hi) continue;  // only wildcards: nothing to bound a stretch
    if (hi + 1 >= runLo && lo <= runHi + 1) {
      if (lo < runLo) runLo = lo;
      if (hi > runHi) runHi = hi;
    } else {
      if (runLo <= runHi) std::memset(combined + runLo, 1, runHi - runLo + 1);
      runLo = lo;
      runHi = hi;
    }
  }
  if (runLo <= runHi) std::memset(combined + runLo, 1, runHi - runLo + 1);
  return true;
}
