// The search window: program entry, dialog procedure and control handlers.
// They work on the engine's one global workspace; none keeps state of its own.
#pragma once

#include <windows.h>

#include "engine.h"

// Finds the two book blocks among the module's resources and binds them to the
// workspace; a block that cannot be found is left out.
void LoadBookData(HINSTANCE instance);

// The dialog procedure of IDD_SEARCH.
INT_PTR CALLBACK SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void OnTermChanged(HWND dialog, TermSlot slot);
void OnHitSelected(HWND dialog, TermSlot slot);
void OnDistanceChanged(HWND dialog);
void RefreshCombinedList(HWND dialog);

// Sets a list's height to the template's, cut to whole lines with the scroll
// bars the list has, when it differs.
void KeepListHeight(HWND dialog, HWND list);

// Draws a list's whole window (frame, scroll bars, lines) through one bitmap
// in one copy; `own` is the list box's own procedure. With `uncovered` (a
// screen rectangle of the parent just below the list that the list covered
// before it got shorter), the parent's background there goes into the same
// copy, and that strip of the parent is left with nothing to paint. False
// when nothing was put on the window.
bool PaintListWindow(HWND list, WNDPROC own, const RECT* uncovered = nullptr);

// Paints one of the dialog's lists whole, now; with `uncovered`, the strip
// of the dialog below it goes into the same copy. False when the strip is
// still to be painted (the platform drew the list itself).
bool PaintList(HWND list, const RECT* uncovered);
