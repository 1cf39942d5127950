// Writes the page's Windows-1252 tables as the search window's own ANSI edit
// field gives them under Wine: for every UTF-16 code unit put into the field
// (as pasting puts it), the byte the program reads back with the ANSI
// WM_GETTEXT; and checks that every byte shows as the character of the
// tools' table (tools/blocks/cp1252_high.h), which the page takes too. The
// output is web/cp1252_tables.inc; the Windows build's test web_code_page_tables
// checks that it still is what Wine gives.
#include <windows.h>

#include <cstdio>

#include "cp1252_high.h"

int wmain() {
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_BORDER, 0, 0, 400, 30, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  if (!edit) return 1;
  std::printf("// Written by web/tools/ansi_table.cpp under Wine (code page %u); do not edit.\n",
              GetACP());
  // Every byte must show as the character the shared table gives it (its
  // own code point outside 0x80..0x9F); say so loudly if not.
  for (int b = 1; b < 0x100; b++) {
    char text[2] = {static_cast<char>(b), 0};
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    wchar_t wide[4] = {0};
    SendMessageW(edit, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(wide));
    unsigned expected = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b;
    if (wide[0] != expected) {
      std::printf("#error byte 0x%02X shows as U+%04X, not U+%04X\n", b,
                  static_cast<unsigned>(wide[0]), expected);
    }
  }
  // The byte each code unit reads back as, where it is not the plain one:
  // below 0x100 the unit itself, from 0x100 on "?". The units of 0x80..0x9F
  // characters and the best-fit letters are listed, in ascending order.
  static unsigned char bytes[0x10000];
  for (unsigned u = 1; u < 0x10000; u++) {
    wchar_t text[2] = {static_cast<wchar_t>(u), 0};
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    char narrow[8] = {0};
    LRESULT got = SendMessageA(edit, WM_GETTEXT, sizeof narrow, reinterpret_cast<LPARAM>(narrow));
    if (got != 1) std::printf("#error U+%04X reads back as %ld bytes\n", u, static_cast<long>(got));
    bytes[u] = static_cast<unsigned char>(narrow[0]);
  }
  auto listed = [](unsigned u) { return bytes[u] != (u < 0x100 ? u : '?'); };
  std::printf("// Code units that read back as another byte than the plain one, ascending.\n");
  std::printf("static const uint16_t kOtherUnits[] = {");
  int n = 0;
  for (unsigned u = 1; u < 0x10000; u++) {
    if (listed(u)) std::printf("%s0x%04X,", n++ % 8 ? " " : "\n    ", u);
  }
  std::printf("\n};\nstatic const unsigned char kOtherBytes[] = {");
  n = 0;
  for (unsigned u = 1; u < 0x10000; u++) {
    if (listed(u)) std::printf("%s0x%02X,", n++ % 12 ? " " : "\n    ", bytes[u]);
  }
  std::printf("\n};\n");
  return 0;
}
