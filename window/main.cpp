// Program entry: load the book, run the search window, exit with its result.
#include "resource.h"
#include "window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  LoadBookData(instance);
  return static_cast<int>(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SEARCH),
                                          nullptr, SearchDialogProc, 0));
}
