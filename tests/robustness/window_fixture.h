// The search dialog on the platform stand-in, bound to a book a test makes
// from readable entries, driven as pasting and clicking drive it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "blocks.h"
#include "resource.h"
#include "texts.h"
#include "window.h"

class WindowTest : public testing::Test {
 protected:
  // Binds the blocks (kept until the next Open) and opens a fresh dialog.
  void Open(std::vector<uint8_t> index, std::vector<uint8_t> contents = {0, 0}) {
    static std::vector<uint8_t> heldIndex, heldContents;
    heldIndex = std::move(index);
    heldContents = std::move(contents);
    std::memset(&searchWorkspace, 0, sizeof searchWorkspace);
    PageDistance = 0;
    std::memset(distanceText, 0, sizeof distanceText);
    BindBookBlocks(heldIndex.data(), heldContents.data());
    dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SEARCH), nullptr,
                                 SearchDialogProc, 0);
    ASSERT_NE(dialog_, nullptr);
  }

  void TearDown() override {
    if (dialog_ != nullptr) DestroyWindow(dialog_);
  }

  HWND Item(int id) const { return GetDlgItem(dialog_, id); }

  // Replaces a field's text, as pasting does; the field reports the change.
  void Paste(int id, const std::string& text) {
    SendMessageA(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }

  // Selects a line and tells the dialog, as a click does.
  void Click(int id, int line) {
    SendMessageA(Item(id), LB_SETCURSEL, line, 0);
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(id)));
  }

  std::string Text(int id) const {
    std::vector<char> text(size_t(SendMessageA(Item(id), WM_GETTEXTLENGTH, 0, 0)) + 1, 0);
    GetWindowTextA(Item(id), text.data(), int(text.size()));
    return text.data();
  }

  std::vector<std::string> Lines(int id) const {
    std::vector<std::string> lines;
    const LRESULT count = SendMessageA(Item(id), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
      std::vector<char> text(size_t(SendMessageA(Item(id), LB_GETTEXTLEN, i, 0)) + 1, 0);
      SendMessageA(Item(id), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      lines.emplace_back(text.data());
    }
    return lines;
  }

  int Selection(int id) const { return int(SendMessageA(Item(id), LB_GETCURSEL, 0, 0)); }

  HWND dialog_ = nullptr;
};
