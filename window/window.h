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
