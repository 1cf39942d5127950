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

// The search alphabet as the tests spell it, apart from the engine's copy.
inline const std::string kAlphabet =
    "-/a\xE4"
    "bcdefghijklmno\xF6"
    "pqrs\xDF"
    "tu\xFC"
    "vwxyz'0123456789";

// The code of a byte after folding A-Z, \xC4, \xD6, \xDC: its position in the
// alphabet plus one, 0 when it has none.
inline int CodeAfterFolding(int byte) {
  int c = byte;
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  if (c == 0xC4 || c == 0xD6 || c == 0xDC) c += 0x20;
  const size_t at = kAlphabet.find(static_cast<char>(c));
  return at == std::string::npos ? 0 : int(at) + 1;
}

class WindowTest : public testing::Test, protected support::SearchDialog {
 protected:
  // Binds the blocks (kept until the next Open) and opens a fresh dialog.
  void Open(std::vector<uint8_t> index, std::vector<uint8_t> contents = {0, 0}) {
    static std::vector<uint8_t> heldIndex, heldContents;
    heldIndex = std::move(index);
    heldContents = std::move(contents);
    support::StartEngine(heldIndex.data(), heldContents.data());
    ASSERT_TRUE(SearchDialog::Open());
  }
};
