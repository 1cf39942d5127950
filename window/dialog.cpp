// The dialog procedure: one switch that hands each notification to its handler.
#include <cstdio>

#include "listpaint.h"
#include "resource.h"
#include "window.h"

// One tab stop for the result list, in quarters of the average character
// width: the heading part of a range line starts there.
static const int kResultTabStop = 50;

// Sets the tab stop and the first distance. Setting the distance text makes
// the field report its change at once, so OnDistanceChanged runs inside.
static void OnInitDialog(HWND dialog) {
  // The lists take their whole-line height in the dialog's font now, not at
  // the first search.
  for (int id = IDC_HITS1; id <= IDC_RESULTS; id++) {
    HWND list = GetDlgItem(dialog, id);
    if (!list) continue;
    KeepListHeight(dialog, list);
  }
  HWND results = GetDlgItem(dialog, IDC_RESULTS);
  if (results) {
    int stops[1] = {kResultTabStop};
    SendMessageA(results, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
  }
  PageDistance = kFirstPageDistance;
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
