// The search dialog as the tests drive it: created from IDD_SEARCH with the
// real dialog procedure, fed with the messages that typing and clicking
// produce, and read back through the controls. The same code runs against
// the platform stand-in and, under Wine, against the real controls.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "resource.h"
#include "window.h"

// Each test starts as the program does, with the book loaded and the rest of
// the engine's state zero, and opens a fresh, shown, modeless search dialog.
class DialogTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What the user's typing does: the field's text replaced, EN_CHANGE sent.
  void Type(int id, const std::string& text);
  // What a click on a list line does: the line selected, then the list's
  // LBN_SELCHANGE sent to the dialog.
  void Click(int id, int line);

  HWND Item(int id) const;
  std::string Text(int id) const;
  std::vector<std::string> LinesOf(int id) const;
  int Selection(int id) const;
  int Extent(int id) const;
  // The width of a text as the handlers measure it: in a fresh device
  // context of the dialog.
  int Width(const std::string& text) const;

  HWND dialog_ = nullptr;
};

// Resets the engine to its state right after LoadBookData.
void ResetEngine();
