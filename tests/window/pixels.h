// What a window shows, read back through a DC of it as 0xRRGGBB values, row
// by row: its whole window, or a rectangle of its client area.
#pragma once

#include <windows.h>

#include <vector>

namespace pixels {

inline std::vector<DWORD> Read(HWND window, HDC dc, const RECT& r) {
  int width = r.right - r.left, height = r.bottom - r.top;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ before = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, width, height, dc, r.left, r.top, SRCCOPY);
  GdiFlush();
  std::vector<DWORD> out(static_cast<const DWORD*>(bits),
                         static_cast<const DWORD*>(bits) + size_t(width) * size_t(height));
  SelectObject(memory, before);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(window, dc);
  for (DWORD& pixel : out) pixel &= 0xFFFFFF;
  return out;
}

// The whole window, frame and scroll bars included.
inline std::vector<DWORD> OfWindow(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  RECT whole = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
  return Read(window, GetWindowDC(window), whole);
}

// A rectangle of the client area.
inline std::vector<DWORD> OfClient(HWND window, const RECT& r) {
  return Read(window, GetDC(window), r);
}

}  // namespace pixels
