// The search dialog on the platform stand-in, bound to a book a test makes
// from readable entries, driven through the shared driver as pasting and
// clicking drive it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "blocks.h"
#include "dialog_driver.h"
#include "resource.h"
#include "texts.h"

class WindowTest : public testing::Test, protected support::SearchDialog {
 protected:
  // Binds the blocks (kept until the next Open) and opens a fresh dialog.
  void Open(std::vector<uint8_t> index, std::vector<uint8_t> contents = {0, 0}) {
    static std::vector<uint8_t> heldIndex, heldContents;
    heldIndex = std::move(index);
    heldContents = std::move(contents);
    support::ResetEngine(heldIndex.data(), heldContents.data());
    ASSERT_TRUE(SearchDialog::Open());
  }
};
