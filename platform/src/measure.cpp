// Drawing, which the stand-in leaves out, and device contexts for measuring
// text. The widths are fixed per byte, so that every measure is known in
// advance: 6 pixels, 3 for a space or a comma, every line 16 pixels high.

#include "stand_in.h"

struct HDC__ {
  HWND window;
};

BOOL RedrawWindow(HWND window, const RECT*, HRGN, UINT) { return IsWindow(window); }

HDC GetDC(HWND window) {
  if (window != nullptr && !IsWindow(window)) return nullptr;
  return new HDC__{window};
}

int ReleaseDC(HWND window, HDC context) {
  if (context == nullptr || context->window != window) return 0;
  delete context;
  return 1;
}

BOOL GetTextExtentPoint32A(HDC context, LPCSTR text, int length, LPSIZE size) {
  if (context == nullptr || text == nullptr || length < 0 || size == nullptr) return FALSE;
  LONG width = 0;
  for (int i = 0; i < length; i++) width += (text[i] == ' ' || text[i] == ',') ? 3 : 6;
  size->cx = width;
  size->cy = kLineHeight;
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!IsWindow(window) || paint == nullptr) return nullptr;
  *paint = {};
  paint->hdc = GetDC(window);
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  return paint != nullptr && ReleaseDC(window, paint->hdc) == 1;
}

HDC CreateCompatibleDC(HDC) { return new HDC__{nullptr}; }

HBITMAP CreateCompatibleBitmap(HDC context, int, int) { return context; }

HGDIOBJ SelectObject(HDC, HGDIOBJ object) { return object; }

BOOL BitBlt(HDC to, int, int, int, int, HDC from, int, int, DWORD) {
  return to != nullptr && from != nullptr;
}

BOOL DeleteObject(HGDIOBJ) { return TRUE; }

BOOL DeleteDC(HDC context) {
  delete context;
  return TRUE;
}
