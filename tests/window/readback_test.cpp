// Every list line reads back whole from the program itself, in the ANSI and
// the wide form: a line of 999 characters (the longest the engine writes),
// with letters outside ASCII, given to each list and read back both ways.
// A list procedure of one character set that stands between the two forms
// would pass the other form's answer through a buffer of the platform's
// own, which cuts it.
#include <string>
#include <vector>

#include "dialog_harness.h"
#include "texts.h"

namespace {

class ReadbackTest : public DialogTest {};

TEST_F(ReadbackTest, LinesOf999CharactersReadBackWholeInBothForms) {
  // 999 characters: "Kürbis" and digits, repeated, cut at 999.
  std::string line;
  while (line.size() < 999) line += W("Kürbis, 12, 345; ");
  line.resize(999);
  std::wstring wide;
  for (unsigned char c : line) wide += c == 0xFC ? L'\x00FC' : wchar_t(c);
  // Each line that does not read back whole, by list, line and form.
  std::vector<std::string> wrong;
  auto check = [&wrong](bool whole, int id, int index, const char* form) {
    if (!whole) wrong.push_back(std::to_string(id) + " line " + std::to_string(index) + " " + form);
  };
  for (int id : {IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS}) {
    HWND list = Item(id);
    ASSERT_NE(list, nullptr) << id;
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    for (int index : {0, 1}) {
      std::vector<char> ansi(4096, '\0');
      LRESULT length = SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(ansi.data()));
      check(length == 999 && ansi.data() == line &&
                SendMessageA(list, LB_GETTEXTLEN, index, 0) == 999,
            id, index, "ansi");
      std::vector<wchar_t> read(4096, L'\0');
      length = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(read.data()));
      check(length == 999 && read.data() == wide &&
                SendMessageW(list, LB_GETTEXTLEN, index, 0) == 999,
            id, index, "wide");
    }
  }
  EXPECT_EQ(wrong, std::vector<std::string>());
}

}  // namespace
