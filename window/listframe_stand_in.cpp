// The stand-in draws nothing, and sends a list no paint of its frame.
#include "window.h"

bool PaintListWindow(HWND, WNDPROC, const RECT*) { return false; }
