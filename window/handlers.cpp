// The control handlers: they drive the engine on the one global workspace and
// move the lines it builds, and its messages, into the lists.
#include <cstdio>
#include <cstring>

#include "resource.h"
#include "window.h"

static LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text); }

static bool IsSlot(TermSlot slot) { return slot >= 0 && slot < kSlotCount; }

// A message always stands as line 0 of its list, selected: inserted above the
// word lines, or appended to a list just cleared.
static void InsertMessageLine(HWND list, const char* message) {
  SendMessageA(list, LB_INSERTSTRING, 0, Text(message));
  SendMessageA(list, LB_SETCURSEL, 0, 0);
}

static void AppendMessageLine(HWND list, const char* message) {
  SendMessageA(list, LB_ADDSTRING, 0, Text(message));
  SendMessageA(list, LB_SETCURSEL, 0, 0);
}

// Searches the slot's term anew and fills its hit list: at most 100 word
// lines, a message line at the top when the search left one, and a sideways
// scroll range as wide as the widest word line in the dialog's default font.
void OnTermChanged(HWND dialog, TermSlot slot) {
  if (!IsSlot(slot)) return;
  SearchWorkspace& ws = searchWorkspace;
  HWND field = GetDlgItem(dialog, IDC_TERM1 + slot);
  if (!field) return;
  SendMessageA(field, WM_GETTEXT, kTextSize, reinterpret_cast<LPARAM>(ws.termText));
  HWND list = GetDlgItem(dialog, IDC_HITS1 + slot);
  if (!list) return;
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 0, 0);

  const IndexRecord* hit = FindFirstHit(ws, slot);
  if (hit) {
    int widest = 0;
    HDC dc = GetDC(dialog);
    for (; hit; hit = FindNextHit(hit, ws, slot)) {
      FormatHitLine(hit, ws);
      SendMessageA(list, LB_ADDSTRING, 0, Text(ws.outputLine));
      SIZE size = {0, 0};
      int length = static_cast<int>(std::strlen(ws.outputLine));
      if (GetTextExtentPoint32A(dc, ws.outputLine, length, &size) && size.cx > widest) {
        widest = size.cx;
      }
    }
    if (ws.message) InsertMessageLine(list, ws.message);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, widest, 0);
    ReleaseDC(dialog, dc);
  } else if (ws.message) {
    AppendMessageLine(list, ws.message);
  }
  RefreshCombinedList(dialog);
}

// Takes the word of a selected word line into the slot's term field. Setting
// the text makes the field report its change at once, so the whole search of
// the word runs inside WM_SETTEXT. A line too long for termText, and a message
// line, are left alone.
void OnHitSelected(HWND dialog, TermSlot slot) {
  if (!IsSlot(slot)) return;
  SearchWorkspace& ws = searchWorkspace;
  HWND list = GetDlgItem(dialog, IDC_HITS1 + slot);
  if (!list) return;
  LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return;
  LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR || length >= kTextSize) return;
  if (SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(ws.termText)) == LB_ERR) {
    return;
  }
  if (ws.termText[0] == '[') return;
  char* comma = std::strchr(ws.termText, ',');
  if (comma) *comma = '\0';
  HWND field = GetDlgItem(dialog, IDC_TERM1 + slot);
  if (!field) return;
  SendMessageA(field, WM_SETTEXT, 0, Text(ws.termText));
}

// Reads the page distance: one or two characters as a decimal number, anything
// else (empty, longer, or no number at all) as 0.
void OnDistanceChanged(HWND dialog) {
  HWND field = GetDlgItem(dialog, IDC_DISTANCE);
  if (!field) return;
  int distance = 0;
  LRESULT length = SendMessageA(field, WM_GETTEXTLENGTH, 0, 0);
  if (length == 1 || length == 2) {
    SendMessageA(field, WM_GETTEXT, sizeof distanceText, reinterpret_cast<LPARAM>(distanceText));
    // A failed conversion leaves its target as it was; say 0 outright.
    if (std::sscanf(distanceText, "%d", &distance) != 1) distance = 0;
  }
  PageDistance = distance;
  RefreshCombinedList(dialog);
}

// Rebuilds the result list from the current terms and distance: the range
// lines, or one message line, or nothing while fewer than two terms are in use.
void RefreshCombinedList(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_RESULTS);
  if (!list) return;
  SearchWorkspace& ws = searchWorkspace;
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  if (!CombineTerms(ws)) {
    if (ws.message) AppendMessageLine(list, ws.message);
    return;
  }
  ResetRangeListing(ws);
  if (!NextRangeLine(ws)) {
    AppendMessageLine(list, kMsgNoCombination);
    return;
  }
  do {
    SendMessageA(list, LB_ADDSTRING, 0, Text(ws.outputLine));
  } while (NextRangeLine(ws));
}
