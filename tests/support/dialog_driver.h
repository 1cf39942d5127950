// The search dialog as the tests, the fuzzer and the benchmarks drive it:
// created from the image's IDD_SEARCH, fed the messages that typing and
// clicking produce, and read back through its controls. The same code runs
// natively against the platform stand-in and, in the Windows build, against
// the real controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine_reset.h"
#include "window.h"

namespace support {

// The engine's state at start (ResetEngine), then the image's own blocks
// bound as start-up binds them (LoadBookData).
void StartEngine();

// One modeless search dialog, destroyed with the object.
class SearchDialog {
 public:
  SearchDialog() = default;
  SearchDialog(const SearchDialog&) = delete;
  SearchDialog& operator=(const SearchDialog&) = delete;
  ~SearchDialog() { Close(); }

  // Creates the dialog with the program's dialog procedure or another one;
  // the platform runs WM_INITDIALOG inside. False when there is none, for
  // want of a template in the image. An open dialog is closed first.
  bool Open(DLGPROC proc = SearchDialogProc);
  void Close();
  HWND Handle() const { return dialog_; }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }

  // What typing does: the field's text replaced; the field reports
  // EN_CHANGE, which the dialog handles before this returns. False when the
  // dialog has no such control.
  bool Type(int id, const std::string& text) const;
  // What a click on a list line does: the line selected, then the list's
  // LBN_SELCHANGE sent to the dialog, whether or not the list had the line.
  // True when the list selected that line.
  bool Click(int id, int line) const;

  // A field's text.
  std::string Text(int id) const;
  // A list's lines. Each is read back through LB_GETTEXTLEN and LB_GETTEXT;
  // a list that answers the two differently, or leaves a line unterminated,
  // ends the program with a message: no test can go on over such a list.
  std::vector<std::string> LinesOf(int id) const;
  int LineCount(int id) const;
  int Selection(int id) const;
  int Extent(int id) const;
  // The width of a text as the handlers measure it: in a fresh device
  // context of the dialog.
  int Width(const std::string& text) const;

 protected:
  HWND dialog_ = nullptr;
};

}  // namespace support
