// Times booksearch.exe's window from outside, under the same Wine server: a
// Win32 console program, so every text crosses the process border in wide
// form. Output is plain numbers, one line per measurement.
//
//   paint_probe time CAPTION REPS OP...
//       The last OP is timed, REPS times; the OPs before it set the scene
//       before each repetition (untimed, each waited for until painted). OP:
//         set:ID:TEXT     WM_SETTEXT to a control (the field's EN_CHANGE runs
//                         its handler before the message returns)
//         click:ID:LINE   LB_SETCURSEL on a list (untimed, painted), then the
//                         list's LBN_SELCHANGE sent to the dialog (timed)
//         msg:MSG:WPARAM  a message sent to the dialog (the floor program's
//                         choice of its states)
//       Prints per repetition: microseconds until the message returned
//       ("handled") and until the repaint it caused is done ("painted").
//   paint_probe await CAPTION ID TEXT MS
//       Prints "ready", then waits until the control shows TEXT and the
//       window has painted; prints the Unix time of that moment in
//       nanoseconds (the clock the driver reads too).
//
// "Painted": no window of the dialog has an update region left, and a
// WM_NULL round trip after that has come back, so that a paint that had
// begun has ended too.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Fail(const char* why) {
  std::fprintf(stderr, "paint_probe: %s\n", why);
  return 2;
}

BOOL CALLBACK AddChild(HWND child, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(child);
  return TRUE;
}

struct Window {
  HWND dialog = nullptr;
  std::vector<HWND> all;  // the dialog and its controls

  bool Open(const wchar_t* caption) {
    dialog = FindWindowW(L"#32770", caption);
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

double Now() {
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
  bool click = false;
  bool message = false;
  int id = 0;
  std::wstring text;  // set: the text
  int line = 0;       // click: the line
};

bool ParseOp(const std::wstring& arg, Op& op) {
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
double Run(const Window& w, const Op& op) {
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

int Time(const Window& w, int reps, const std::vector<Op>& ops) {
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

std::wstring TextOf(HWND control) {
  wchar_t buf[1024] = {};
  SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf));
  return buf;
}

long long UnixNanoseconds() {
  FILETIME ft;
  GetSystemTimePreciseAsFileTime(&ft);
  long long ticks = (static_cast<long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return (ticks - 116444736000000000LL) * 100;
}

int Await(const Window& w, int id, const std::wstring& text, int ms) {
  HWND control = GetDlgItem(w.dialog, id);
  std::printf("ready\n");
  std::fflush(stdout);
  DWORD deadline = GetTickCount() + ms;
  while (TextOf(control) != text) {
    if (static_cast<LONG>(GetTickCount() - deadline) > 0) return Fail("the text never came");
    Sleep(1);
  }
  if (!w.WaitPainted()) return Fail("the window does not answer");
  std::printf("%lld\n", UnixNanoseconds());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return Fail("usage: see the source");
  std::wstring command = argv[1];
  Window w;
  if (!w.Open(argv[2])) return Fail("no window with that caption");
  if (command == L"time" && argc >= 5) {
    std::vector<Op> ops(argc - 4);
    for (int i = 4; i < argc; i++) {
      if (!ParseOp(argv[i], ops[i - 4])) return Fail("bad op");
    }
    return Time(w, _wtoi(argv[3]), ops);
  }
  if (command == L"await" && argc == 6) return Await(w, _wtoi(argv[3]), argv[4], _wtoi(argv[5]));
  return Fail("unknown command");
}
