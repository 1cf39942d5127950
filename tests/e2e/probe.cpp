// The probe: a Win32 console program that runs under the same Wine server as
// booksearch.exe and reads, pokes and times its window from outside, for the
// end-to-end test, the typing test and the window benchmark
// (tests/e2e/window_session.py drives it). Texts cross process borders only
// in wide form, so all calls here are the W variants; output is UTF-8, one
// JSON value or line of numbers per answer.
//
//   probe wait CAPTION MS               wait until the window is shown; prints its rect
//   probe state CAPTION                 fields, lists and focus as JSON
//   probe settext CAPTION ID TEXT       WM_SETTEXT to a control
//   probe insert CAPTION ID INDEX N C   inserts a line of N times C into a list
//   probe itemrect CAPTION ID INDEX     screen rect of a list line
//   probe line CAPTION ID INDEX         one list line as a screen reader reads
//                                       it, as JSON: {"length": LB_GETTEXT's
//                                       answer, "text"}
//   probe closebox CAPTION              screen point inside the close box
//   probe send CAPTION ID MSG WPARAM    sends a message without pointer to a control
//   probe measure CAPTION ID            widest word line of a list in the dialog's DC
//   probe popup CAPTION                 1 while a menu of the program is open, else 0
//   probe paint CAPTION                 returns once the window has painted what is due
//   probe post CAPTION MSG WPARAM       posts a message to the dialog
//   probe time CAPTION REPS OP...       times the last OP, REPS times (below)
//   probe await CAPTION ID TEXT MS      the moment a control shows TEXT, painted (below)
//   probe resources FILE                every resource of an image: type name lang size
//   probe dump FILE TYPE NAME           one resource's bytes in hex
//
// time: the OPs before the last set the scene before each repetition
// (untimed, each waited for until painted). OP:
//   set:ID:TEXT     WM_SETTEXT to a control (the field's EN_CHANGE runs its
//                   handler before the message returns)
//   click:ID:LINE   LB_SETCURSEL on a list (untimed, painted), then the list's
//                   LBN_SELCHANGE sent to the dialog (timed)
//   msg:MSG:WPARAM  a message sent to the dialog (the window benchmark's floor
//                   program takes the choice of its states so)
// Prints per repetition: microseconds until the message returned ("handled")
// and until the repaint it caused is done ("painted").
//
// await: prints "ready", then waits until the control shows TEXT and the
// window has painted; prints the Unix time of that moment in nanoseconds
// (the clock the driver reads too).
//
// "Painted": no window of the dialog has an update region left, and a
// WM_NULL round trip after that has come back, so that a paint that had
// begun has ended too.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "json_text.h"
#include "resource.h"

static std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

static std::string Json(const std::wstring& text) { return JsonText(Utf8(text)); }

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

// ------------------------------------------------------------ the window

static BOOL CALLBACK AddChild(HWND child, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(child);
  return TRUE;
}

struct Window {
  HWND dialog = nullptr;
  std::vector<HWND> all;  // the dialog and its controls

  bool Open(const wchar_t* caption) {
    dialog = FindDialog(caption);
    if (!dialog) return false;
    all.push_back(dialog);
    EnumChildWindows(dialog, AddChild, reinterpret_cast<LPARAM>(&all));
    return true;
  }

  bool RoundTrip() const {
    DWORD_PTR result;
    return SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result) != 0;
  }

  bool AnyUpdate() const {
    for (HWND w : all) {
      if (GetUpdateRect(w, nullptr, FALSE)) return true;
    }
    return false;
  }

  bool WaitPainted() const {
    for (;;) {
      // Asking the server too often would slow the program being timed.
      while (AnyUpdate()) Sleep(1);
      if (!RoundTrip()) return false;
      if (!AnyUpdate()) return true;
    }
  }
};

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

// One line as a screen reader reads it, into a buffer with room to spare,
// so that a cut shows as a short text.
static int Line(HWND list, int index) {
  std::vector<wchar_t> buf(4096, L'\0');
  LRESULT length = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buf.data()));
  Print("{\"length\": " + std::to_string(length) + ", \"text\": " + Json(buf.data()) + "}");
  return 0;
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
  const int fields[] = {IDC_TERM1, IDC_TERM2, IDC_TERM3, IDC_DISTANCE};
  for (int i = 0; i < 4; ++i) {
    HWND field = GetDlgItem(dialog, fields[i]);
    GetWindowRect(field, &r);
    out += (i ? ", \"" : "\"") + std::to_string(fields[i]) + "\": {\"text\": ";
    out += Json(WindowText(field)) + ", \"rect\": " + RectJson(r) + "}";
  }
  out += "}, \"lists\": {";
  const int lists[] = {IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS};
  for (int i = 0; i < 4; ++i) {
    out += (i ? ", \"" : "\"") + std::to_string(lists[i]) + "\": ";
    out += ListJson(GetDlgItem(dialog, lists[i]));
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

// ------------------------------------------------------------ timing

static double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) * 1e6 / double(frequency.QuadPart);
}

struct Op {
  bool click = false, message = false;
  int id = 0;
  std::wstring text;  // set: the text
  int line = 0;       // click: the line
};

static bool ParseOp(const std::wstring& arg, Op& op) {
  size_t first = arg.find(L':');
  size_t second = first == std::wstring::npos ? first : arg.find(L':', first + 1);
  if (second == std::wstring::npos) return false;
  std::wstring kind = arg.substr(0, first);
  op.id = _wtoi(arg.substr(first + 1, second - first - 1).c_str());
  op.text = arg.substr(second + 1);
  if (kind == L"set") return true;
  if (kind == L"msg") {
    op.message = true;
    op.line = _wtoi(op.text.c_str());
    return true;
  }
  op.click = true;
  op.line = _wtoi(op.text.c_str());
  return kind == L"click";
}

// Runs one op; returns the microseconds its timed message took.
static double Run(const Window& w, const Op& op) {
  if (op.message) {
    double start = Now();
    SendMessageW(w.dialog, op.id, op.line, 0);
    return Now() - start;
  }
  HWND control = GetDlgItem(w.dialog, op.id);
  if (op.click) {
    SendMessageW(control, LB_SETCURSEL, op.line, 0);
    w.WaitPainted();
    double start = Now();
    SendMessageW(w.dialog, WM_COMMAND, MAKEWPARAM(op.id, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
    return Now() - start;
  }
  double start = Now();
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(op.text.c_str()));
  return Now() - start;
}

static int Time(const Window& w, int reps, const std::vector<Op>& ops) {
  for (int r = 0; r < reps; r++) {
    for (size_t i = 0; i + 1 < ops.size(); i++) {
      Run(w, ops[i]);
      if (!w.WaitPainted()) return Fail("the window does not answer");
    }
    w.WaitPainted();
    double handled = Run(w, ops.back());
    double start = Now() - handled;
    if (!w.WaitPainted()) return Fail("the window does not answer");
    double painted = Now() - start;
    std::printf("%.1f %.1f\n", handled, painted);
    std::fflush(stdout);
  }
  return 0;
}

static long long UnixNanoseconds() {
  FILETIME ft;
  GetSystemTimePreciseAsFileTime(&ft);
  long long ticks = (static_cast<long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return (ticks - 116444736000000000LL) * 100;
}

static int Await(const Window& w, int id, const std::wstring& text, int ms) {
  HWND control = GetDlgItem(w.dialog, id);
  std::printf("ready\n");
  std::fflush(stdout);
  DWORD deadline = GetTickCount() + ms;
  while (WindowText(control) != text) {
    if (static_cast<LONG>(GetTickCount() - deadline) > 0) return Fail("the text never came");
    Sleep(1);
  }
  if (!w.WaitPainted()) return Fail("the window does not answer");
  std::printf("%lld\n", UnixNanoseconds());
  return 0;
}

// ------------------------------------------------------------ commands

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return Fail("usage: see the source");
  std::wstring command = argv[1];
  if (command == L"resources") return Resources(argv[2], nullptr, nullptr);
  if (command == L"dump" && argc == 5) return Resources(argv[2], argv[3], argv[4]);
  if (command == L"wait" && argc == 4) return Wait(argv[2], _wtoi(argv[3]));
  Window w;
  if (!w.Open(argv[2])) return Fail("no window with that caption");
  HWND dialog = w.dialog;
  if (command == L"state") return State(dialog);
  if (command == L"closebox") return CloseBox(dialog);
  if (command == L"settext" && argc == 5) {
    Op op;
    op.id = _wtoi(argv[3]);
    op.text = argv[4];
    Run(w, op);
    return 0;
  }
  if (command == L"time" && argc >= 5) {
    std::vector<Op> ops(argc - 4);
    for (int i = 4; i < argc; i++) {
      if (!ParseOp(argv[i], ops[i - 4])) return Fail("bad op");
    }
    return Time(w, _wtoi(argv[3]), ops);
  }
  if (command == L"await" && argc == 6) return Await(w, _wtoi(argv[3]), argv[4], _wtoi(argv[5]));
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
  if (command == L"line" && argc == 5) {
    return Line(GetDlgItem(dialog, _wtoi(argv[3])), _wtoi(argv[4]));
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
    return w.WaitPainted() ? 0 : Fail("the window does not answer");
  }
  if (command == L"post" && argc == 5) {
    PostMessageW(dialog, std::wcstoul(argv[3], nullptr, 0), std::wcstoul(argv[4], nullptr, 0), 0);
    return 0;
  }
  return Fail("unknown command");
}
