// The dialog tests' fixture: each test starts as the program does, with the
// book loaded and the rest of the engine's state zero, and opens a fresh,
// shown, modeless search dialog through the shared driver.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "dialog_driver.h"
#include "resource.h"

class DialogTest : public testing::Test, protected support::SearchDialog {
 protected:
  void SetUp() override {
    support::StartEngine();
    ASSERT_TRUE(Open());
    ShowWindow(dialog_, SW_SHOW);
  }

  // A field or a list line that is not there fails the test at once.
  void Type(int id, const std::string& text) { ASSERT_TRUE(SearchDialog::Type(id, text)) << id; }
  void Click(int id, int line) {
    ASSERT_TRUE(SearchDialog::Click(id, line)) << "list " << id << " has no line " << line;
  }
};
