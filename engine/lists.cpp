// The lines of the four lists, built from the engine's steps.

#include "lists.h"

#include <cstdlib>
#include <cstring>

void ListHits(SearchWorkspace& ws, TermSlot slot, const ListSink& list) {
  for (const IndexRecord* hit = FindFirstHit(ws, slot); hit; hit = FindNextHit(hit, ws, slot)) {
    FormatHitLine(hit, ws);
    list.append(list.context, ws.outputLine);
  }
  // With hits the message can only be that more than 100 exist; without,
  // it says why the term found nothing.
  if (ws.message) list.message(list.context, ws.message);
}

void ListResults(SearchWorkspace& ws, const ListSink& list) {
  if (!CombineTerms(ws)) {
    if (ws.message) list.message(list.context, ws.message);
    return;
  }
  ResetRangeListing(ws);
  if (!NextRangeLine(ws)) {
    list.message(list.context, kMsgNoCombination);
    return;
  }
  do {
    list.append(list.context, ws.outputLine);
  } while (NextRangeLine(ws));
}

bool TakeHitWord(char* line) {
  if (line[0] == '[') return false;
  char* comma = std::strchr(line, ',');
  if (comma) *comma = '\0';
  return true;
}

int32_t ReadPageDistance(const char* text) {
  size_t length = std::strlen(text);
  if (length != 1 && length != 2) return 0;
  // Two characters at most: no overflow, and no digits means 0.
  return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}
