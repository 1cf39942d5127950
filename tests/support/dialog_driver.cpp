/*
 * Drives the search dialog through synchronous window messages, so a call returns after the
 * handlers have run and the controls can be read at once. Open stores the handle under which the
 * other methods look up their controls, and Close destroys the window and clears it. Type and
 * Click change a control, while the methods after them only read. LinesOf also checks the list's
 * answers against each other and aborts through ListFault when they disagree.
 */
#include "dialog_driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resource.h"

namespace support {

namespace {

[[noreturn]] void ListFault(HWND list, int line, const char* what) {
  std::fprintf(stderr, "dialog driver: list %d, line %d: %s\n", GetDlgCtrlID(list), line, what);
  std::abort();
}

}  // namespace

void StartEngine() {
  ResetEngine();
  LoadBookData(GetModuleHandleA(nullptr));
}

bool SearchDialog::Open(DLGPROC proc) {
  Close();
  dialog_ =
      CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SEARCH), nullptr, proc, 0);
  return dialog_ != nullptr;
}

void SearchDialog::Close() {
  if (dialog_ != nullptr) DestroyWindow(dialog_);
  dialog_ = nullptr;
}

bool SearchDialog::Type(int id, const std::string& text) const {
  HWND field = Item(id);
  if (field == nullptr) return false;
  SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return true;
}

bool SearchDialog::Click(int id, int line) const {
  HWND list = Item(id);
  // LB_SETCURSEL does not notify the parent, so the LBN_SELCHANGE that a real click causes is sent
  // by hand below.
  const bool selected = SendMessageA(list, LB_SETCURSEL, line, 0) == line;
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  return list != nullptr && selected;
}

std::string SearchDialog::Text(int id) const {
  const LRESULT length = SendMessageA(Item(id), WM_GETTEXTLENGTH, 0, 0);
  std::vector<char> text(size_t(length > 0 ? length : 0) + 1, '\0');
  GetWindowTextA(Item(id), text.data(), int(text.size()));
  return text.data();
}

std::vector<std::string> SearchDialog::LinesOf(int id) const {
  HWND list = Item(id);
  std::vector<std::string> lines;
  const int count = LineCount(id);
  for (int i = 0; i < count; i++) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
    // Must come before the cast: LB_ERR is -1, and size_t(-1) + 16 would wrap to a buffer of 15
    // bytes.
    if (length < 0) ListFault(list, i, "LB_GETTEXTLEN failed for a line below LB_GETCOUNT");
    // Bytes past the terminator's place show a copy that runs on.
    std::vector<char> text(size_t(length) + 16, '\x7F');
    if (SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data())) != length) {
      ListFault(list, i, "LB_GETTEXT and LB_GETTEXTLEN give different lengths");
    }
    // For a length of 6 the buffer has 22 bytes and text[6] must be NUL. Testing that first keeps
    // strlen inside the buffer; strlen then finds a NUL that comes too early.
    if (text[length] != '\0' || std::strlen(text.data()) != size_t(length)) {
      ListFault(list, i, "the line is not terminated at its length");
    }
    lines.emplace_back(text.data());
  }
  return lines;
}

int SearchDialog::LineCount(int id) const { return int(SendMessageA(Item(id), LB_GETCOUNT, 0, 0)); }

// Gives LB_ERR, which is -1, when no line is selected.
int SearchDialog::Selection(int id) const {
  return int(SendMessageA(Item(id), LB_GETCURSEL, 0, 0));
}

int SearchDialog::Extent(int id) const {
  return int(SendMessageA(Item(id), LB_GETHORIZONTALEXTENT, 0, 0));
}

int SearchDialog::Width(const std::string& text) const {
  HDC dc = GetDC(dialog_);
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  ReleaseDC(dialog_, dc);
  return size.cx;
}

}  // namespace support
