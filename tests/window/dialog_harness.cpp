/*
 * Drives the search dialog as a user would, by window messages, and reads back what its controls
 * show. The book is loaded once per process; ResetEngine copies that loaded state over the
 * engine's globals, so a test inherits nothing from the one before. SetUp resets before it creates
 * the dialog, because the dialog procedure runs during creation and must find the fresh state.
 */
#include "dialog_harness.h"

#include <cstring>

namespace {

// The workspace as LoadBookData leaves it, taken once.
const SearchWorkspace& LoadedWorkspace() {
  static const SearchWorkspace* loaded = [] {
    std::memset(&searchWorkspace, 0, sizeof searchWorkspace);
    LoadBookData(GetModuleHandleA(nullptr));
    // The copy is kept until the process ends, and later resets read from it instead of loading
    // the book again.
    return new SearchWorkspace(searchWorkspace);
  }();
  return *loaded;
}

LPARAM Pointer(const char* text) { return reinterpret_cast<LPARAM>(text); }

}  // namespace

void ResetEngine() {
  searchWorkspace = LoadedWorkspace();
  PageDistance = 0;
  std::memset(distanceText, 0, sizeof distanceText);
}

void DialogTest::SetUp() {
  ResetEngine();
  dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SEARCH), nullptr,
                               SearchDialogProc, 0);
  ASSERT_NE(dialog_, nullptr);
  ShowWindow(dialog_, SW_SHOW);
}

void DialogTest::TearDown() {
  if (dialog_ != nullptr) DestroyWindow(dialog_);
}

void DialogTest::Type(int id, const std::string& text) {
  ASSERT_NE(Item(id), nullptr);
  SendMessageA(Item(id), WM_SETTEXT, 0, Pointer(text.c_str()));
}

void DialogTest::Click(int id, int line) {
  HWND list = Item(id);
  ASSERT_NE(list, nullptr);
  // LB_SETCURSEL returns the line it selected, or LB_ERR if there is none. It sends no
  // LBN_SELCHANGE, so the notification follows by hand.
  ASSERT_EQ(SendMessageA(list, LB_SETCURSEL, line, 0), line);
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

HWND DialogTest::Item(int id) const { return GetDlgItem(dialog_, id); }

std::string DialogTest::Text(int id) const {
  char text[2000] = "";
  GetWindowTextA(Item(id), text, sizeof text);
  return text;
}

std::vector<std::string> DialogTest::LinesOf(int id) const {
  std::vector<std::string> lines;
  HWND list = Item(id);
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; i++) {
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
    // One byte more for the terminating NUL; a failed length query, which is negative, counts as
    // zero.
    std::vector<char> buffer(size_t(length < 0 ? 0 : length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
    lines.emplace_back(buffer.data());
  }
  return lines;
}

int DialogTest::Selection(int id) const { return int(SendMessageA(Item(id), LB_GETCURSEL, 0, 0)); }

int DialogTest::Extent(int id) const {
  return int(SendMessageA(Item(id), LB_GETHORIZONTALEXTENT, 0, 0));
}

int DialogTest::Width(const std::string& text) const {
  HDC dc = GetDC(dialog_);
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  ReleaseDC(dialog_, dc);
  return size.cx;
}
