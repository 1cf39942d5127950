// How a list of the search window comes on the screen: its height and its
// whole paint. The fill protocol (handlers.cpp) holds a list before it
// changes its lines and shows it once they are all in; the dialog procedure
// gives each list its height at the start. Nothing here knows what a list
// holds.
#pragma once

#include <windows.h>

// A list kept from drawing while its lines change: where its window stood,
// for the strip of the dialog it may uncover.
struct HeldList {
  HWND dialog, list;
  RECT before;  // the list's window on the screen
};

// Sets a list's height to the template's, cut to whole lines with the scroll
// bars the list has, when it differs.
void KeepListHeight(HWND dialog, HWND list);

// Keeps the list's window from drawing, frame and bars included, until
// ShowFilledList. The list box's own redrawing is the fill's to turn off.
HeldList HoldList(HWND dialog, HWND list);

// Shows the filled list: its window drawing again, its height given back,
// and frame, bars, lines and the strip of the dialog it no longer covers put
// on the screen in one copy before it returns. The list box's own redrawing
// must be on again.
void ShowFilledList(const HeldList& held);

// Draws the list's whole window (frame, scroll bars, lines) through one
// bitmap in one copy. With `uncovered` (a screen rectangle of the parent just
// below the list that the list covered before it got shorter), the parent's
// background there goes into the same copy, and that strip of the parent is
// left with nothing to paint. False when nothing was put on the window.
bool PaintListWindow(HWND list, const RECT* uncovered = nullptr);
