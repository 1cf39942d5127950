// The control handlers: they drive the engine on the one global workspace and
// move the lines it builds, and its messages, into the lists.
#include <cstring>

#include "lists.h"
#include "resource.h"
#include "window.h"

static LPARAM Text(const char* text) { return reinterpret_cast<LPARAM>(text); }

static bool IsSlot(TermSlot slot) { return slot >= 0 && slot < kSlotCount; }

/* -------------------------------------------------------------- fills */

// Every list is filled the same way: begun (kept from drawing, lines
// cleared), given its lines, and ended (the sideways extent set once,
// redrawing on, the height kept, one paint of frame and lines). A list box
// with its redrawing off neither draws nor brings its scroll bars up to date
// for each line, which under Wine costs milliseconds a line and would show
// the list empty or half filled; so each scroll bar comes or goes at most
// once, when the final state needs it. The window itself is kept from
// drawing too (the platform's WM_SETREDRAW), so that neither a scroll bar
// coming or going nor the platform's cut of the height is seen before the
// list shows its new lines.
struct Fill {
  HWND dialog, list;
  bool measured;  // a hit list: its word lines set the sideways extent
  bool begun = false;
  int widest = 0;
  HDC dc = nullptr;  // the dialog's, for measuring
  RECT before = {};  // the list's window when the fill began, on the screen
};

// The template's list heights in dialog units: the height a list is given
// back after the platform has cut it.
static int TemplateHeight(int id) { return id == IDC_RESULTS ? RESULTS_HEIGHT : HITS_HEIGHT; }

// A list box of whole-line height cuts its window to its last whole line
// each time its client area changes (a horizontal scroll bar shown or
// hidden), and never grows back: after a few dozen searches a hit list
// would be two lines high. Its height is therefore set to the template's,
// cut once to whole lines with the scroll bars it now has, whenever it
// differs. The list accepts that height as it is, so it moves at most once.
void KeepListHeight(HWND dialog, HWND list) {
  RECT frame, client, height = {0, 0, 0, TemplateHeight(GetDlgCtrlID(list))};
  if (!GetWindowRect(list, &frame) || !GetClientRect(list, &client)) return;
  MapDialogRect(dialog, &height);
  int line = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  int edges = (frame.bottom - frame.top) - client.bottom;
  int wanted = height.bottom;
  if (line > 0 && height.bottom - edges > line) wanted -= (height.bottom - edges) % line;
  if (frame.bottom - frame.top == wanted) return;
  SetWindowPos(list, nullptr, 0, 0, frame.right - frame.left, wanted,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The fill begins with its first line; a list that gets none begins only if
// it has lines to lose.
static void BeginFill(Fill& fill) {
  fill.begun = true;
  GetWindowRect(fill.list, &fill.before);
  SendMessageA(fill.list, WM_SETREDRAW, FALSE, 0);
  DefWindowProcA(fill.list, WM_SETREDRAW, FALSE, 0);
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
// sets the vertical bar. Frame, bars and lines are painted together before
// the handler goes on. The list box paints every pixel of its client area
// itself, so no erase comes first to show it blank for a moment. A list
// that was empty and got no line is left as it was: nothing on it changed.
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
  KeepListHeight(fill.dialog, list);
  DefWindowProcA(list, WM_SETREDRAW, TRUE, 0);
  // A list now shorter than before leaves a strip of the dialog that still
  // shows its old bottom edge. It is painted in the same copy as the list:
  // the platform may put the window on the screen between two paints, and
  // the reader would see the new list above its old edge.
  RECT after;
  GetWindowRect(list, &after);
  RECT strip = {fill.before.left, after.bottom, fill.before.right, fill.before.bottom};
  bool shorter = after.bottom < fill.before.bottom;
  if (!PaintList(list, shorter ? &strip : nullptr)) {
    MapWindowPoints(nullptr, fill.dialog, reinterpret_cast<POINT*>(&strip), 2);
    RedrawWindow(fill.dialog, &strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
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
