// The stand-in draws nothing: a filled list is left to its own paint.
#include "listpaint.h"

bool PaintListWindow(HWND, const RECT*) { return false; }
