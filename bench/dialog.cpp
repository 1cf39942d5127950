// The search dialog on the stand-in.

#include "dialog.h"

#include <vector>

#include "resource.h"
#include "window.h"

namespace bench {

HWND OpenSearchDialog() {
  return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SEARCH), nullptr,
                            SearchDialogProc, 0);
}

void TypeInto(HWND dialog, int id, const char* text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int LineCount(HWND dialog, int id) {
  return static_cast<int>(SendMessageA(GetDlgItem(dialog, id), LB_GETCOUNT, 0, 0));
}

std::string LineOf(HWND dialog, int id, int index) {
  HWND list = GetDlgItem(dialog, id);
  LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
  // A negative length is LB_ERR, the list box's answer to an index it has no line for; the caller
  // then gets an empty string.
  if (length < 0) return std::string();
  // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, so a line of 5 characters
  // needs 6 bytes.
  std::vector<char> text(length + 1, '\0');
  SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

}  // namespace bench
