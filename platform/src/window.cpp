// Windows of the stand-in: the tree of a dialog and its controls, message
// dispatch, visibility, focus, and the timers that a modal run fires.

#include <algorithm>
#include <set>

#include "stand_in.h"

namespace {

HWND focusWindow = nullptr;
HWND activeWindow = nullptr;

struct Timer {
  HWND window;
  UINT_PTR id;
  TIMERPROC proc;
};

// The tables are made on first use and never destroyed: a dialog a test or
// benchmark holds in a static of its own is destroyed at exit, in an order
// no file decides, and must still find them.
std::set<HWND>& LiveWindows() {
  static std::set<HWND>* windows = new std::set<HWND>;
  return *windows;
}
std::vector<Timer>& Timers() {
  static std::vector<Timer>* timers = new std::vector<Timer>;
  return *timers;
}
size_t nextTimer = 0;
UINT_PTR lastTimerId = 0;
DWORD tickCount = 0;

bool Contains(HWND ancestor, HWND window) {
  for (; window != nullptr; window = window->parent) {
    if (window == ancestor) return true;
  }
  return false;
}

}  // namespace

/* ------------------------------------------------------------- shared */

HWND NewWindow(WindowKind kind, HWND parent) {
  HWND window = new HWND__;
  window->kind = kind;
  window->parent = parent;
  if (parent != nullptr) parent->children.push_back(window);
  LiveWindows().insert(window);
  return window;
}

// Timers take turns, in the order set; each turn moves the clock on.
bool DeliverOne() {
  std::vector<Timer>& timers = Timers();
  if (timers.empty()) return false;
  if (nextTimer >= timers.size()) nextTimer = 0;
  Timer timer = timers[nextTimer++];
  tickCount += 10;
  timer.proc(timer.window, WM_TIMER, timer.id, tickCount);
  return true;
}

void SetFocusTo(HWND window) { focusWindow = window; }

/* --------------------------------------------------------- operations */

// A message the dialog procedure leaves to the platform gets the window
// text handling; the stand-in's dialog manager does nothing else.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  switch (window->kind) {
    case WindowKind::kDialog: {
      INT_PTR handled = window->proc(window, message, wParam, lParam);
      // The WM_INITDIALOG result goes back as it is, since CreateDialogParamA decides on the focus
      // by it. The procedure may also have destroyed the window, so it is checked again before its
      // text is touched.
      if (message == WM_INITDIALOG || handled || !IsWindow(window)) return handled;
      return TextMessage(window, message, wParam, lParam);
    }
    case WindowKind::kEdit:
      return EditMessage(window, message, wParam, lParam);
    case WindowKind::kListBox:
      return ListBoxMessage(window, message, wParam, lParam);
    default:
      return TextMessage(window, message, wParam, lParam);
  }
}

BOOL DestroyWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  while (!window->children.empty()) DestroyWindow(window->children.back());
  if (window->parent != nullptr) {
    std::vector<HWND>& siblings = window->parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), window));
  }
  if (focusWindow == window) focusWindow = nullptr;
  if (activeWindow == window) activeWindow = nullptr;
  std::vector<Timer>& timers = Timers();
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [window](const Timer& t) { return t.window == window; }),
               timers.end());
  LiveWindows().erase(window);
  delete window;
  return TRUE;
}

BOOL IsWindow(HWND window) { return window != nullptr && LiveWindows().count(window) != 0; }

BOOL IsWindowVisible(HWND window) {
  if (!IsWindow(window)) return FALSE;
  // A control counts as visible only if its dialog is too, so during WM_INITDIALOG, with the
  // dialog still hidden, its controls report FALSE.
  for (; window != nullptr; window = window->parent) {
    if ((window->style & WS_VISIBLE) == 0) return FALSE;
  }
  return TRUE;
}

// A shown dialog becomes the active window; hiding it gives up activation
// and the focus inside it.
BOOL ShowWindow(HWND window, int command) {
  if (!IsWindow(window)) return FALSE;
  // The window's own bit, regardless of its parent's.
  BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
  if (command == SW_HIDE) {
    window->style &= ~DWORD(WS_VISIBLE);
    if (activeWindow == window) activeWindow = nullptr;
    if (Contains(window, focusWindow)) focusWindow = nullptr;
  } else {
    window->style |= WS_VISIBLE;
    if (window->parent == nullptr) activeWindow = window;
  }
  return wasVisible;
}

HWND GetFocus(void) { return focusWindow; }

HWND GetActiveWindow(void) { return activeWindow; }

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
  if (size <= 0) return 0;
  // Leaves an empty string if the message writes nothing, as when the window is no longer live.
  buffer[0] = 0;
  return int(SendMessageA(window, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

// A dialog's rectangle is on the screen, a control's in the dialog's client
// area, which starts at the dialog's top left corner.
BOOL GetWindowRect(HWND window, LPRECT rect) {
  if (!IsWindow(window)) return FALSE;
  *rect = window->rect;
  // One step up is enough, as template controls are direct children of the dialog. A control at
  // left 10 in a dialog at left 100 gives 110.
  if (window->parent != nullptr) {
    const RECT& dialog = window->parent->rect;
    *rect = {rect->left + dialog.left, rect->top + dialog.top, rect->right + dialog.left,
             rect->bottom + dialog.top};
  }
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (!IsWindow(window)) return FALSE;
  *rect = {0, 0, window->rect.right - window->rect.left, ClientHeight(window)};
  return TRUE;
}

// A list box given a new size cuts it to whole lines, as it does whenever
// its client area changes.
BOOL SetWindowPos(HWND window, HWND, int, int, int cx, int cy, UINT flags) {
  if (!IsWindow(window) || window->parent == nullptr) return FALSE;
  if ((flags & SWP_NOSIZE) == 0) {
    window->rect.right = window->rect.left + cx;
    window->rect.bottom = window->rect.top + cy;
    // With the bar showing, a height of 100 leaves 83 for lines; 83 % 16 = 3 is cut, giving 97 and
    // five whole lines.
    if (window->kind == WindowKind::kListBox) CutToWholeLines(window);
  }
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  // A null window stands for the screen, whose origin stays 0, 0. From the screen to a dialog at
  // left 100, x 110 becomes 10.
  RECT origin[2] = {};
  if (from != nullptr) GetWindowRect(from, &origin[0]);
  if (to != nullptr) GetWindowRect(to, &origin[1]);
  for (UINT i = 0; i < count; i++) {
    points[i].x += origin[0].left - origin[1].left;
    points[i].y += origin[0].top - origin[1].top;
  }
  return 0;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  if (!IsWindow(window)) return 0;
  return index == GWLP_WNDPROC ? window->windowProc : index == GWLP_USERDATA ? window->userData : 0;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  if (!IsWindow(window)) return 0;
  LONG_PTR& field = index == GWLP_WNDPROC ? window->windowProc : window->userData;
  // An unknown index has bound field to userData by now, so this must return before the write.
  if (index != GWLP_WNDPROC && index != GWLP_USERDATA) return 0;
  LONG_PTR before = field;
  field = value;
  return before;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // GetWindowLongPtrA gives 0 for a control whose procedure was never set, so a replacement
  // passing messages on to the former one arrives here with null.
  return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM) {
  if (!IsWindow(window) || message != WM_SETREDRAW) return 0;
  // Only the style bit changes; unlike ShowWindow, this leaves activation and focus alone.
  if (wParam) {
    window->style |= WS_VISIBLE;
  } else {
    window->style &= ~DWORD(WS_VISIBLE);
  }
  return 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!IsWindow(dialog) || rect == nullptr) return FALSE;
  *rect = {rect->left * kBaseUnitX / 4, rect->top * kBaseUnitY / 8, rect->right * kBaseUnitX / 4,
           rect->bottom * kBaseUnitY / 8};
  return TRUE;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT, TIMERPROC proc) {
  if (proc == nullptr || (window != nullptr && !IsWindow(window))) return 0;
  if (window == nullptr) id = ++lastTimerId;
  KillTimer(window, id);
  Timers().push_back({window, id, proc});
  return window == nullptr ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  std::vector<Timer>& timers = Timers();
  auto it = std::find_if(timers.begin(), timers.end(),
                         [=](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}
