// What the four lists show, as engine steps: the hit list of a term, the
// result list of the combined terms, the word a hit line gives its field and
// the distance a field's text gives. The Win32 window and the web page both
// fill their lists through these, so each rule is stated once.
#pragma once

#include "engine.h"

// A list as the steps below fill it: lines appended at the end, and a message
// line put on top of what is there (line 0) and selected. The list is empty
// when a step begins; a line is only lent for the call.
struct ListSink {
  void* context;
  void (*append)(void* context, const char* line);
  void (*message)(void* context, const char* line);
};

// Searches ws.termText in the slot and gives its hit list: a word line per
// hit, at most 100, then the message the search left, if any, on top.
void ListHits(SearchWorkspace& ws, TermSlot slot, const ListSink& list);

// Combines the terms at PageDistance and gives the result list: the range
// lines; or one message line when the combination is refused or finds no
// page; or nothing while fewer than two terms are in use.
void ListResults(SearchWorkspace& ws, const ListSink& list);

// Cuts a hit line in place to the word it gives its term field: the text
// before the first comma, or all of it. False for a message line, which
// gives no word.
bool TakeHitWord(char* line);

// PageDistance for the distance field's text: one or two characters read as
// a decimal number (leading white space and one sign allowed), else 0.
int32_t ReadPageDistance(const char* text);
