// Windows of the stand-in: the tree of a dialog and its controls, message
// dispatch, visibility, focus, geometry, and the posted messages and
// timers that a modal run delivers.

#include <algorithm>
#include <cstring>
#include <deque>
#include <set>

#include "stand_in.h"

namespace {

std::set<HWND> liveWindows;
HWND focusWindow = nullptr;
HWND activeWindow = nullptr;

struct Posted {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::deque<Posted> postedMessages;

struct Timer {
  HWND window;
  UINT_PTR id;
  TIMERPROC proc;
};
std::vector<Timer> timers;
size_t nextTimer = 0;
UINT_PTR lastTimerId = 0;
DWORD tickCount = 0;

bool Contains(HWND ancestor, HWND window) {
  for (; window != nullptr; window = window->parent) {
    if (window == ancestor) return true;
  }
  return false;
}

// The screen position of a window's client area.
POINT ClientOrigin(HWND window) {
  POINT origin = {window->rect.left + window->frame.left, window->rect.top + window->frame.top};
  if (window->parent != nullptr) {
    POINT parent = ClientOrigin(window->parent);
    origin.x += parent.x;
    origin.y += parent.y;
  }
  return origin;
}

// What the dialog manager does with a message the dialog procedure left to
// it: the caption's text, and the close command turned into Cancel.
LRESULT DefaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(dialog, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      return 0;
    default:
      return TextMessage(dialog, message, wParam, lParam);
  }
}

}  // namespace

/* ------------------------------------------------------------- shared */

HWND NewWindow(WindowKind kind, HWND parent) {
  HWND window = new HWND__;
  window->kind = kind;
  window->parent = parent;
  if (parent != nullptr) parent->children.push_back(window);
  liveWindows.insert(window);
  return window;
}

void NotifyParent(HWND control, WORD code) {
  if (control->parent == nullptr) return;
  SendMessageA(control->parent, WM_COMMAND, MAKEWPARAM(control->id, code), LPARAM(control));
}

bool DeliverOne() {
  while (!postedMessages.empty()) {
    Posted posted = postedMessages.front();
    postedMessages.pop_front();
    if (IsWindow(posted.window)) {
      SendMessageA(posted.window, posted.message, posted.wParam, posted.lParam);
      return true;
    }
  }
  if (timers.empty()) return false;
  if (nextTimer >= timers.size()) nextTimer = 0;
  Timer timer = timers[nextTimer++];
  tickCount += 10;
  timer.proc(timer.window, WM_TIMER, timer.id, tickCount);
  return true;
}

/* --------------------------------------------------------- operations */

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  switch (window->kind) {
    case WindowKind::kDialog: {
      INT_PTR handled = window->proc(window, message, wParam, lParam);
      if (message == WM_INITDIALOG) return handled;
      if (handled || !IsWindow(window)) return handled;
      return DefaultDialogMessage(window, message, wParam, lParam);
    }
    case WindowKind::kEdit:
      return EditMessage(window, message, wParam, lParam);
    case WindowKind::kListBox:
      return ListBoxMessage(window, message, wParam, lParam);
    default:
      return TextMessage(window, message, wParam, lParam);
  }
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return FALSE;
  postedMessages.push_back({window, message, wParam, lParam});
  return TRUE;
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
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [window](const Timer& t) { return t.window == window; }),
               timers.end());
  postedMessages.erase(std::remove_if(postedMessages.begin(), postedMessages.end(),
                                      [window](const Posted& p) { return p.window == window; }),
                       postedMessages.end());
  liveWindows.erase(window);
  delete window;
  return TRUE;
}

BOOL IsWindow(HWND window) { return window != nullptr && liveWindows.count(window) != 0; }

BOOL IsWindowVisible(HWND window) {
  if (!IsWindow(window)) return FALSE;
  for (; window != nullptr; window = window->parent) {
    if ((window->style & WS_VISIBLE) == 0) return FALSE;
  }
  return TRUE;
}

// A shown dialog becomes the active window; hiding it gives up activation
// and the focus inside it.
BOOL ShowWindow(HWND window, int command) {
  if (!IsWindow(window)) return FALSE;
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

void SetFocusTo(HWND window) { focusWindow = window; }

HWND GetFocus(void) { return focusWindow; }

HWND GetActiveWindow(void) { return activeWindow; }

HWND GetWindow(HWND window, UINT relation) {
  if (!IsWindow(window)) return nullptr;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (relation != GW_HWNDNEXT || window->parent == nullptr) return nullptr;
  const std::vector<HWND>& siblings = window->parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), window);
  return it + 1 == siblings.end() ? nullptr : *(it + 1);
}

LONG GetWindowLongA(HWND window, int index) {
  if (!IsWindow(window)) return 0;
  switch (index) {
    case GWL_STYLE:
      return LONG(window->style);
    case GWL_EXSTYLE:
      return LONG(window->exStyle);
    case GWL_ID:
      return window->id;
    default:
      return 0;
  }
}

int GetClassNameA(HWND window, LPSTR buffer, int size) {
  static const char* const kNames[] = {"#32770", "Button", "Edit", "Static", "ListBox"};
  if (!IsWindow(window) || size <= 0) return 0;
  return int(CopyText(kNames[int(window->kind)], WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
  if (size <= 0) return 0;
  buffer[0] = 0;
  return int(SendMessageA(window, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  if (!IsWindow(window)) return FALSE;
  *rect = window->rect;
  if (window->parent != nullptr) {
    POINT origin = ClientOrigin(window->parent);
    rect->left += origin.x;
    rect->right += origin.x;
    rect->top += origin.y;
    rect->bottom += origin.y;
  }
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  if (!IsWindow(window)) return FALSE;
  const RECT& r = window->rect;
  const RECT& f = window->frame;
  *rect = {0, 0, r.right - r.left - f.left - f.right, r.bottom - r.top - f.top - f.bottom};
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  if (!IsWindow(window)) return FALSE;
  POINT origin = ClientOrigin(window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// Timers fire only inside a modal run, one per turn, in the order set.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT, TIMERPROC proc) {
  if (proc == nullptr || (window != nullptr && !IsWindow(window))) return 0;
  if (window == nullptr) id = ++lastTimerId;
  KillTimer(window, id);
  timers.push_back({window, id, proc});
  return window == nullptr ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto it = std::find_if(timers.begin(), timers.end(),
                         [=](const Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}
