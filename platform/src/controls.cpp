// The predefined controls: window text for every window, edit fields that
// report each change of their text, and list boxes that never sort.

#include <cstring>

#include "stand_in.h"

namespace {

// Lines a list box shows at once.
int VisibleLines(HWND list) {
  int lines = ClientHeight(list) / kLineHeight;
  return lines < 1 ? 1 : lines;
}

// Scrolls the least distance that brings a line into view.
void ScrollIntoView(HWND list, int index) {
  if (index < list->topIndex) list->topIndex = index;
  int visible = VisibleLines(list);
  if (index >= list->topIndex + visible) list->topIndex = index - visible + 1;
}

bool ValidLine(HWND list, WPARAM index) { return index < list->lines.size(); }

LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
  if (size == 0) return 0;
  size_t count = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(reinterpret_cast<char*>(buffer), text.data(), count);
  reinterpret_cast<char*>(buffer)[count] = 0;
  return LRESULT(count);
}

void NotifyParent(HWND control, WORD code) {
  SendMessageA(control->parent, WM_COMMAND, MAKEWPARAM(control->id, code), LPARAM(control));
}

// The horizontal bar shows while the extent is wider than the list; each
// time it comes or goes the client height changes.
void UpdateBars(HWND list) {
  bool wanted = list->extent > list->rect.right - list->rect.left;
  if (wanted == list->horizontalBar) return;
  list->horizontalBar = wanted;
  CutToWholeLines(list);
}

}  // namespace

int ClientHeight(HWND window) {
  int height = window->rect.bottom - window->rect.top;
  return window->horizontalBar ? height - kScrollBarHeight : height;
}

void CutToWholeLines(HWND list) {
  int client = ClientHeight(list);
  if (client > kLineHeight) list->rect.bottom -= client % kLineHeight;
}

LRESULT TextMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      window->text = lParam == 0 ? "" : reinterpret_cast<const char*>(lParam);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(window->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return LRESULT(window->text.size());
    default:
      return 0;
  }
}

// Setting the text reports the change to the dialog before returning, as
// typing does.
LRESULT EditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = TextMessage(edit, message, wParam, lParam);
  if (message == WM_SETTEXT) {
    NotifyParent(edit, EN_UPDATE);
    NotifyParent(edit, EN_CHANGE);
  }
  return result;
}

LRESULT ListBoxMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  const char* text = reinterpret_cast<const char*>(lParam);
  switch (message) {
    case LB_ADDSTRING:
      list->lines.emplace_back(text);
      return LRESULT(list->lines.size() - 1);
    case LB_INSERTSTRING: {
      int index = int(wParam);
      if (index == -1) index = int(list->lines.size());
      if (index < 0 || size_t(index) > list->lines.size()) return LB_ERR;
      list->lines.insert(list->lines.begin() + index, text);
      if (list->selection >= index) list->selection++;
      return index;
    }
    case LB_RESETCONTENT:
      list->lines.clear();
      list->selection = LB_ERR;
      list->topIndex = 0;
      return TRUE;
    case LB_SETCURSEL:
      if (!ValidLine(list, wParam)) {
        list->selection = LB_ERR;
        return LB_ERR;
      }
      list->selection = int(wParam);
      ScrollIntoView(list, list->selection);
      return list->selection;
    case LB_GETCURSEL:
      return list->selection;
    case LB_GETTEXT:
      if (!ValidLine(list, wParam)) return LB_ERR;
      std::strcpy(reinterpret_cast<char*>(lParam), list->lines[wParam].c_str());
      return LRESULT(list->lines[wParam].size());
    case LB_GETTEXTLEN:
      return ValidLine(list, wParam) ? LRESULT(list->lines[wParam].size()) : LB_ERR;
    case LB_GETCOUNT:
      return LRESULT(list->lines.size());
    case LB_GETTOPINDEX:
      return list->topIndex;
    case LB_SETTABSTOPS:
      // Nothing is drawn, so the stops themselves are not kept.
      return (list->style & LBS_USETABSTOPS) != 0;
    case LB_SETHORIZONTALEXTENT:
      // The bar follows at once, with redrawing on or off.
      list->extent = int(wParam);
      UpdateBars(list);
      return 0;
    case LB_GETITEMHEIGHT:
      return kLineHeight;
    case WM_SETREDRAW:
      list->redraw = wParam != 0;
      if (list->redraw) UpdateBars(list);
      return 0;
    case WM_HSCROLL:
      // No sideways position is kept: every list shows from its left edge.
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return list->extent;
    default:
      return TextMessage(list, message, wParam, lParam);
  }
}
