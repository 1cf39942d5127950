// The list's height and the one paint that shows a filled list.
//
// Why a list draws its whole window itself: Wine copies a window's pixels to
// the X server whenever a drawing context has been in use for about 50 ms,
// and the list box's own paint (frame and scroll bars in WM_NCPAINT, then the
// lines in WM_PAINT) takes 10-80 ms, so such a copy can fall inside it. The
// reader would then see new scroll bars beside old lines, a list half old and
// half new, or a list shorter than before above the edge it had. So the fill
// keeps the window from drawing while its lines change, and here the whole
// window, frame and bars drawn as the platform draws them and the lines by
// the list box itself (WM_PRINTCLIENT), goes into one bitmap, together with
// the strip of the dialog a shorter list uncovers, and onto the screen in one
// copy; what the platform still had to paint there is then validated. Wine's
// WM_PRINT draws no frame into a bitmap, so the frame and bars are drawn
// here (listframe.cpp).
//
// The list box keeps its own window procedure: no procedure of this program
// stands in front of it. Wine passes a message between procedures of two
// character sets through a buffer of its own of 512 characters, so a line
// of up to 999 characters read in the other form would come back cut, or
// overflow that buffer; the list box's own procedure answers both forms
// directly.
#include "listpaint.h"

#include "resource.h"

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

// The window itself is kept from drawing (the platform's WM_SETREDRAW), so
// that neither a scroll bar coming or going nor the platform's cut of the
// height is seen before the list shows its new lines.
HeldList HoldList(HWND dialog, HWND list) {
  HeldList held = {dialog, list, {}};
  GetWindowRect(list, &held.before);
  DefWindowProcA(list, WM_SETREDRAW, FALSE, 0);
  return held;
}

void ShowFilledList(const HeldList& held) {
  HWND dialog = held.dialog, list = held.list;
  KeepListHeight(dialog, list);
  DefWindowProcA(list, WM_SETREDRAW, TRUE, 0);
  // A list now shorter than before leaves a strip of the dialog that still
  // shows its old bottom edge; it goes into the list's copy.
  RECT after;
  GetWindowRect(list, &after);
  RECT strip = {held.before.left, after.bottom, held.before.right, held.before.bottom};
  bool shorter = after.bottom < held.before.bottom;
  if (PaintListWindow(list, shorter ? &strip : nullptr)) {
    // Frame, bars and lines are on the screen: nothing of the list is left
    // for the platform to paint, or to erase first.
    RedrawWindow(list, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE);
    return;
  }
  // Where no bitmap could be had (or on the stand-in, which draws nothing),
  // the platform paints the list and the strip itself, now.
  RedrawWindow(list, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
  if (shorter) {
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&strip), 2);
    RedrawWindow(dialog, &strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}
