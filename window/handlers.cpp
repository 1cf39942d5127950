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

// A list is filled with its redrawing off and then painted once, whole: a
// visible list box repaints itself and its scroll bars for every line it is
// given, which under Wine costs milliseconds a line, and it would show the
// list empty or half filled on the way. Turning redrawing on again brings
// the scroll bars up to date; the paint happens before the handler goes on,
// so that the list is never seen with new scroll bars around old lines.
static void BeginFill(HWND list) { SendMessageA(list, WM_SETREDRAW, FALSE, 0); }

static void RedrawOn(HWND list) { SendMessageA(list, WM_SETREDRAW, TRUE, 0); }

static void PaintNow(HWND list) {
  RedrawWindow(list, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

static void EndFill(HWND list) {
  RedrawOn(list);
  PaintNow(list);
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
  BeginFill(list);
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
    // The vertical bar first, then the horizontal one, as when the lines
    // came with redrawing on: under Wine a list of whole-line height sets
    // its height anew as its bars come and go, in that order.
    RedrawOn(list);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, widest, 0);
    ReleaseDC(dialog, dc);
  } else {
    if (ws.message) AppendMessageLine(list, ws.message);
    RedrawOn(list);
  }
  PaintNow(list);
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

// The result list's lines: the range lines, or one message line, or nothing
// while fewer than two terms are in use.
static void FillCombinedList(HWND list) {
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

// Rebuilds the result list from the current terms and distance.
void RefreshCombinedList(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_RESULTS);
  if (!list) return;
  BeginFill(list);
  FillCombinedList(list);
  EndFill(list);
}
