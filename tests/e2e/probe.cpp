// A helper for the end-to-end test: a Win32 console program that runs under
// the same Wine server as the program under test and reads or pokes its
// window from outside. Texts cross process borders only in wide form, so all
// calls here are the W variants; output is UTF-8, one JSON value or line.
//
//   probe wait CAPTION MS               wait until the window is shown; prints its rect
//   probe state CAPTION                 fields, lists and focus as JSON
//   probe settext CAPTION ID TEXT       WM_SETTEXT to a control
//   probe insert CAPTION ID INDEX N C   inserts a line of N times C into a list
//   probe itemrect CAPTION ID INDEX     screen rect of a list line
//   probe closebox CAPTION              screen point inside the close box
//   probe send CAPTION ID MSG WPARAM    sends a message without pointer to a control
//   probe measure CAPTION ID            widest word line of a list in the dialog's DC
//   probe post CAPTION MSG WPARAM       posts a message to the dialog
//   probe resources FILE                every resource of an image: type name lang size
//   probe dump FILE TYPE NAME           one resource's bytes in hex
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

static std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

static std::string Json(const std::wstring& text) {
  std::string out = "\"";
  for (wchar_t c : text) {
    if (c == L'"' || c == L'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += Utf8(std::wstring(1, c));
    }
  }
  return out + "\"";
}

static void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

static int Fail(const std::string& why) {
  std::fprintf(stderr, "probe: %s\n", why.c_str());
  return 2;
}

static HWND FindDialog(const wchar_t* caption) { return FindWindowW(L"#32770", caption); }

static std::string RectJson(const RECT& r) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "[%ld, %ld, %ld, %ld]", r.left, r.top, r.right, r.bottom);
  return buf;
}

static std::wstring WindowText(HWND window) {
  LRESULT n = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::vector<wchar_t> buf(n + 1);
  SendMessageW(window, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(buf.data()));
  return std::wstring(buf.data());
}

static std::string ListJson(HWND list) {
  std::string out = "{\"lines\": [";
  LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The program may be refilling the list meanwhile: a line can vanish or
    // grow between the calls, so the buffer has room to spare, and a list
    // read half is left for the caller's next look.
    LRESULT n = SendMessageW(list, LB_GETTEXTLEN, i, 0);
    if (n < 0) break;
    std::vector<wchar_t> buf(n + 4096, L'\0');
    if (SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf.data())) < 0) break;
    out += (i ? ", " : "") + Json(buf.data());
  }
  RECT r;
  GetWindowRect(list, &r);
  char buf[160];
  std::snprintf(buf, sizeof buf, "], \"rect\": %s, \"sel\": %ld, \"top\": %ld, \"extent\": %ld}",
                RectJson(r).c_str(), static_cast<long>(SendMessageW(list, LB_GETCURSEL, 0, 0)),
                static_cast<long>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)),
                static_cast<long>(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0)));
  return out + buf;
}

static int Wait(const wchar_t* caption, int ms) {
  for (int waited = 0; waited <= ms; waited += 100) {
    HWND dialog = FindDialog(caption);
    if (dialog && IsWindowVisible(dialog)) {
      RECT r;
      GetWindowRect(dialog, &r);
      Print(RectJson(r));
      return 0;
    }
    Sleep(100);
  }
  return Fail("no window with that caption");
}

static int State(HWND dialog) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
  RECT r;
  GetWindowRect(dialog, &r);
  std::string out = "{\"rect\": " + RectJson(r) + ", \"caption\": " + Json(WindowText(dialog));
  out += ", \"focus\": " + std::to_string(info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0);
  out += ", \"fields\": {";
  const int fields[] = {1002, 1003, 1004, 1009};
  for (int i = 0; i < 4; ++i) {
    HWND field = GetDlgItem(dialog, fields[i]);
    GetWindowRect(field, &r);
    out += (i ? ", \"" : "\"") + std::to_string(fields[i]) + "\": {\"text\": ";
    out += Json(WindowText(field)) + ", \"rect\": " + RectJson(r) + "}";
  }
  out += "}, \"lists\": {";
  for (int id = 1005; id <= 1008; ++id) {
    out += (id > 1005 ? ", \"" : "\"") + std::to_string(id) + "\": ";
    out += ListJson(GetDlgItem(dialog, id));
  }
  Print(out + "}}");
  return 0;
}

// The close box found the way the window itself answers: by hit-testing
// points along the title bar from the right.
static int CloseBox(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  for (int y = r.top; y < r.top + 40; ++y) {
    for (int x = r.right - 1; x > r.right - 80; --x) {
      if (SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        // Aim at the middle of the box: walk on to its far edges.
        int left = x, bottom = y;
        while (SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(left - 1, y)) == HTCLOSE) --left;
        while (SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(x, bottom + 1)) == HTCLOSE) {
          ++bottom;
        }
        std::printf("%d %d\n", (left + x) / 2, (y + bottom) / 2);
        return 0;
      }
    }
  }
  return Fail("no close box");
}

static BOOL CALLBACK OnLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD lang, LONG_PTR) {
  auto id = [](LPCWSTR s) {
    return IS_INTRESOURCE(s) ? std::to_wstring(reinterpret_cast<ULONG_PTR>(s)) : std::wstring(s);
  };
  HRSRC info = FindResourceExW(module, type, name, lang);
  Print(Utf8(id(type) + L" " + id(name) + L" " + std::to_wstring(lang) + L" " +
             std::to_wstring(info ? SizeofResource(module, info) : 0)));
  return TRUE;
}

static BOOL CALLBACK OnName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR) {
  EnumResourceLanguagesW(module, type, name, OnLanguage, 0);
  return TRUE;
}

static BOOL CALLBACK OnType(HMODULE module, LPWSTR type, LONG_PTR) {
  EnumResourceNamesW(module, type, OnName, 0);
  return TRUE;
}

static LPCWSTR ResourceId(const wchar_t* text) {
  wchar_t* end;
  unsigned long n = std::wcstoul(text, &end, 10);
  return *end ? text : MAKEINTRESOURCEW(n);
}

static int Resources(const wchar_t* file, const wchar_t* type, const wchar_t* name) {
  HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return Fail("cannot load the image");
  if (!type) {
    EnumResourceTypesW(module, OnType, 0);
    return 0;
  }
  HRSRC info = FindResourceW(module, ResourceId(name), ResourceId(type));
  if (!info) return Fail("no such resource");
  const unsigned char* p =
      static_cast<const unsigned char*>(LockResource(LoadResource(module, info)));
  std::string hex;
  for (DWORD i = 0, n = SizeofResource(module, info); i < n; ++i) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", p[i]);
    hex += buf;
  }
  Print(hex);
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return Fail("usage: see the source");
  std::wstring command = argv[1];
  if (command == L"resources") return Resources(argv[2], nullptr, nullptr);
  if (command == L"dump" && argc == 5) return Resources(argv[2], argv[3], argv[4]);
  if (command == L"wait" && argc == 4) return Wait(argv[2], _wtoi(argv[3]));
  HWND dialog = FindDialog(argv[2]);
  if (!dialog) return Fail("no window with that caption");
  if (command == L"state") return State(dialog);
  if (command == L"closebox") return CloseBox(dialog);
  if (command == L"settext" && argc == 5) {
    SendMessageW(GetDlgItem(dialog, _wtoi(argv[3])), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(argv[4]));
    return 0;
  }
  if (command == L"insert" && argc == 7) {
    std::wstring line(_wtoi(argv[5]), argv[6][0]);
    LRESULT at = SendMessageW(GetDlgItem(dialog, _wtoi(argv[3])), LB_INSERTSTRING, _wtoi(argv[4]),
                              reinterpret_cast<LPARAM>(line.c_str()));
    return at < 0 ? Fail("insert failed") : 0;
  }
  if (command == L"itemrect" && argc == 5) {
    HWND list = GetDlgItem(dialog, _wtoi(argv[3]));
    RECT r;
    if (SendMessageW(list, LB_GETITEMRECT, _wtoi(argv[4]), reinterpret_cast<LPARAM>(&r)) < 0) {
      return Fail("no such line");
    }
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
    Print(RectJson(r));
    return 0;
  }
  if (command == L"send" && argc == 6) {
    LRESULT result =
        SendMessageW(GetDlgItem(dialog, _wtoi(argv[3])), std::wcstoul(argv[4], nullptr, 0),
                     std::wcstoul(argv[5], nullptr, 0), 0);
    std::printf("%ld\n", static_cast<long>(result));
    return 0;
  }
  if (command == L"measure" && argc == 4) {
    // The widest word line of a list as the dialog's own fresh device
    // context measures it, in the font such a context starts with.
    HWND list = GetDlgItem(dialog, _wtoi(argv[3]));
    HDC dc = GetDC(dialog);
    long widest = 0;
    for (LRESULT i = 0, n = SendMessageW(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
      std::vector<wchar_t> buf(SendMessageW(list, LB_GETTEXTLEN, i, 0) + 4096, L'\0');
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf.data()));
      SIZE size = {0, 0};
      if (buf[0] != L'[' &&
          GetTextExtentPoint32W(dc, buf.data(), static_cast<int>(wcslen(buf.data())), &size) &&
          size.cx > widest) {
        widest = size.cx;
      }
    }
    ReleaseDC(dialog, dc);
    std::printf("%ld\n", widest);
    return 0;
  }
  if (command == L"popup") {
    // 1 while a menu of the program's thread is open, else 0.
    const DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
    HWND menu = nullptr;
    while ((menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) != nullptr) {
      if (IsWindowVisible(menu) && GetWindowThreadProcessId(menu, nullptr) == thread) break;
    }
    std::printf("%d\n", menu != nullptr ? 1 : 0);
    return 0;
  }
  if (command == L"paint") {
    // Returns once the window and its controls have painted what is due.
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SendMessageW(dialog, WM_NULL, 0, 0);
    return 0;
  }
  if (command == L"post" && argc == 5) {
    PostMessageW(dialog, std::wcstoul(argv[3], nullptr, 0), std::wcstoul(argv[4], nullptr, 0), 0);
    return 0;
  }
  return Fail("unknown command");
}
