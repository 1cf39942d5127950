// The control handlers: they drive the engine on the one global workspace and
// move the lines it builds, and its messages, into the lists.
#include <cstring>

#include "listpaint.h"
#include "lists.h"
#include "resource.h"
#include "window.h"

static LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text); }

static bool IsSlot(TermSlot slot) { return slot >= 0 && slot < kSlotCount; }

/* -------------------------------------------------------------- fills */

// Every list is filled the same way: begun (held from drawing, its lines
// cleared), given its lines, and ended (the sideways extent set once,
// redrawing on, then shown: listpaint.h). A list box with its redrawing off
// neither draws nor brings its scroll bars up to date for each line, which
// under Wine costs milliseconds a line and would show the list empty or half
// filled; so each scroll bar comes or goes at most once, when the final
// state needs it.
struct Fill {
  HWND dialog, list;
  bool measured;  // a hit list: its word lines set the sideways extent
  bool begun = false;
  int widest = 0;
  HDC dc = nullptr;  // the dialog's, for measuring
  HeldList held = {};
};

// The fill begins with its first line; a list that gets none begins only if
// it has lines to lose.
static void BeginFill(Fill& fill) {
  fill.begun = true;
  SendMessageA(fill.list, WM_SETREDRAW, FALSE, 0);
  fill.held = HoldList(fill.dialog, fill.list);
  SendMessageA(fill.list, LB_RESETCONTENT, 0, 0);
  // Each search shows its list from the left edge, wherever the reader had
  // scrolled it.
  SendMessageA(fill.list, WM_HSCROLL, SB_LEFT, 0);
}

// A word line of a hit list is measured in the dialog's default font: the
// widest sets the sideways extent.
static void AddLine(void* context, const char* line) {
  Fill& fill = *static_cast<Fill*>(context);
  if (!fill.begun) BeginFill(fill);
  SendMessageA(fill.list, LB_ADDSTRING, 0, Text(line));
  if (!fill.measured) return;
  if (!fill.dc) fill.dc = GetDC(fill.dialog);
  SIZE size = {0, 0};
  int length = static_cast<int>(std::strlen(line));
  if (GetTextExtentPoint32A(fill.dc, line, length, &size) && size.cx > fill.widest) {
    fill.widest = size.cx;
  }
}

// A message always stands as line 0 of its list, selected: above the word
// lines when there are any, else alone. It is never measured.
static void AddMessageLine(void* context, const char* message) {
  Fill& fill = *static_cast<Fill*>(context);
  if (!fill.begun) BeginFill(fill);
  SendMessageA(fill.list, LB_INSERTSTRING, 0, Text(message));
  SendMessageA(fill.list, LB_SETCURSEL, 0, 0);
}

static ListSink SinkOf(Fill& fill) { return {&fill, AddLine, AddMessageLine}; }

// The extent is set while redrawing is still off; turning redrawing on then
// sets the vertical bar. The list is shown before the handler goes on. A
// list that was empty and got no line is left as it was: nothing on it
// changed.
static void EndFill(Fill& fill) {
  HWND list = fill.list;
  if (fill.dc) ReleaseDC(fill.dialog, fill.dc);
  if (!fill.begun) {
    if (SendMessageA(list, LB_GETCOUNT, 0, 0) == 0) return;
    BeginFill(fill);
  }
  if (SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0) != fill.widest) {
    SendMessageA(list, LB_SETHORIZONTALEXTENT, fill.widest, 0);
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  ShowFilledList(fill.held);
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
  Fill fill = {dialog, list, true};
  ListHits(ws, slot, SinkOf(fill));
  EndFill(fill);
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
  if (!TakeHitWord(ws.termText)) return;
  HWND field = GetDlgItem(dialog, IDC_TERM1 + slot);
  if (!field) return;
  SendMessageA(field, WM_SETTEXT, 0, Text(ws.termText));
}

// Reads the page distance: one or two characters as a decimal number, anything
// else (empty, longer, or no number at all) as 0.
void OnDistanceChanged(HWND dialog) {
  HWND field = GetDlgItem(dialog, IDC_DISTANCE);
  if (!field) return;
  int32_t distance = 0;
  LRESULT length = SendMessageA(field, WM_GETTEXTLENGTH, 0, 0);
  if (length == 1 || length == 2) {
    SendMessageA(field, WM_GETTEXT, sizeof distanceText, reinterpret_cast<LPARAM>(distanceText));
    distance = ReadPageDistance(distanceText);
  }
  PageDistance = distance;
  RefreshCombinedList(dialog);
}

// Rebuilds the result list from the current terms and distance: the range
// lines, or one message line, or nothing while fewer than two terms are in
// use. Its sideways extent stays the platform's 0.
void RefreshCombinedList(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_RESULTS);
  if (!list) return;
  Fill fill = {dialog, list, false};
  ListResults(searchWorkspace, SinkOf(fill));
  EndFill(fill);
}
