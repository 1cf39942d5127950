// The dialog procedure: one switch that hands each notification to its handler.
#include <cstdio>

#include "resource.h"
#include "window.h"

// One tab stop for the result list, in quarters of the average character
// width: the heading part of a range line starts there.
static const int kResultTabStop = 50;

// Under Wine the window's pixels reach the screen whenever the platform
// flushes them, which can fall inside a list's paint: the reader would see a
// list half old, half new, or new scroll bars beside old lines. Each list
// therefore draws its whole window, frame and bars included, into a bitmap
// and puts it on the screen in one copy. It paints every pixel, so it needs
// no erase first. The frame's paint comes from BeginPaint; once it has drawn
// the lines too, the client area is not drawn a second time.
static HWND paintingList;
static bool paintedWhole;

// The strip of the dialog a list's next whole paint covers too (PaintList).
static struct {
  HWND list;
  RECT strip;
  bool painted;
} uncovering;

static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC own = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(list, GWLP_USERDATA));
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_NCPAINT) {
    const RECT* strip = list == uncovering.list ? &uncovering.strip : nullptr;
    if (!PaintListWindow(list, own, strip))
      return CallWindowProcA(own, list, message, wParam, lParam);
    if (strip) {
      uncovering.list = nullptr;
      uncovering.painted = true;
    }
    if (list == paintingList) paintedWhole = true;
    return 0;
  }
  if (message != WM_PAINT || wParam != 0)
    return CallWindowProcA(own, list, message, wParam, lParam);
  PAINTSTRUCT paint;
  HWND outer = paintingList;
  paintingList = list;
  paintedWhole = false;
  HDC screen = BeginPaint(list, &paint);
  paintingList = outer;
  if (paintedWhole) {
    EndPaint(list, &paint);
    return 0;
  }
  RECT client;
  GetClientRect(list, &client);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, client.right, client.bottom) : nullptr;
  if (bitmap) {
    HGDIOBJ before = SelectObject(memory, bitmap);
    CallWindowProcA(own, list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, before);
    DeleteObject(bitmap);
  } else {
    // Without a bitmap the list paints straight to the screen.
    CallWindowProcA(own, list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(screen), PRF_CLIENT);
  }
  if (memory) DeleteDC(memory);
  EndPaint(list, &paint);
  return 0;
}

bool PaintList(HWND list, const RECT* uncovered) {
  if (uncovered) {
    uncovering.list = list;
    uncovering.strip = *uncovered;
    uncovering.painted = false;
  }
  RedrawWindow(list, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
  uncovering.list = nullptr;
  return !uncovered || uncovering.painted;
}

// Sets the tab stop and the first distance. Setting the distance text makes
// the field report its change at once, so OnDistanceChanged runs inside.
static void OnInitDialog(HWND dialog) {
  // The lists take their whole-line height in the dialog's font now, not at
  // the first search.
  for (int id = IDC_HITS1; id <= IDC_RESULTS; id++) {
    HWND list = GetDlgItem(dialog, id);
    if (!list) continue;
    KeepListHeight(dialog, list);
    SetWindowLongPtrA(list, GWLP_USERDATA, GetWindowLongPtrA(list, GWLP_WNDPROC));
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc));
  }
  HWND results = GetDlgItem(dialog, IDC_RESULTS);
  if (results) {
    int stops[1] = {kResultTabStop};
    SendMessageA(results, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
  }
  PageDistance = 1;
  HWND distance = GetDlgItem(dialog, IDC_DISTANCE);
  if (distance) {
    std::snprintf(distanceText, sizeof distanceText, "%d", PageDistance);
    SendMessageA(distance, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(distanceText));
  }
}

// Only the command IDC_CLOSE ends the dialog; the platform's close (close box,
// system menu, Alt+F4) is turned into it. Enter and Esc arrive as commands 1
// and 2 and fall through to nothing.
INT_PTR CALLBACK SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_CLOSE:
          EndDialog(dialog, 0);
          return TRUE;
        case IDC_TERM1:
        case IDC_TERM2:
        case IDC_TERM3:
          if (HIWORD(wParam) == EN_CHANGE) OnTermChanged(dialog, LOWORD(wParam) - IDC_TERM1);
          return FALSE;
        case IDC_HITS1:
        case IDC_HITS2:
        case IDC_HITS3:
          if (HIWORD(wParam) == LBN_SELCHANGE) OnHitSelected(dialog, LOWORD(wParam) - IDC_HITS1);
          return FALSE;
        case IDC_DISTANCE:
          if (HIWORD(wParam) == EN_CHANGE) OnDistanceChanged(dialog);
          return FALSE;
      }
      return FALSE;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are the platform's own.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(dialog, WM_COMMAND, IDC_CLOSE, 0);
      return FALSE;
  }
  return FALSE;
}
