// The program as a whole: start-up from the image's resources, the modal run
// of WinMain with its exit code, and the commands that end the dialog or not.

#include <cstring>

#include "dialog_harness.h"

namespace {

/* ----------------------------------------------------------- start-up */

const void* Block(int id) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), "BIN");
  return resource == nullptr ? nullptr : LockResource(LoadResource(module, resource));
}

// The lookup LoadBookData relies on, as the image answers it: type names
// in any case, ids as integers or as "#" strings, none for what is absent.
TEST(ResourceTest, FindsTheImagesResourcesByTypeAndId) {
  HMODULE module = GetModuleHandleA(nullptr);
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(IDR_WORDINDEX), "BIN"), nullptr);
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(IDR_CONTENTS), "bin"), nullptr);
  EXPECT_NE(FindResourceA(module, "#103", "BIN"), nullptr);
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(IDD_SEARCH), RT_DIALOG), nullptr);
  EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(105), "BIN"), nullptr);
  EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(IDD_SEARCH), "BIN"), nullptr);
  EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(IDR_WORDINDEX), "TXT"), nullptr);
}

TEST(LoadBookDataTest, BindsBothBlocksOfTheImage) {
  support::ResetEngine();
  LoadBookData(GetModuleHandleA(nullptr));
  ASSERT_NE(Block(IDR_WORDINDEX), nullptr);
  ASSERT_NE(Block(IDR_CONTENTS), nullptr);
  EXPECT_EQ(static_cast<const void*>(searchWorkspace.indexStart), Block(IDR_WORDINDEX));
  EXPECT_EQ(static_cast<const void*>(searchWorkspace.contentsStart), Block(IDR_CONTENTS));
  support::StartEngine();
}

// A module without the blocks binds none: the lookup stops at the first
// failing step, and every valid term is then not found.
TEST(LoadBookDataTest, ModuleWithoutTheBlocksBindsNone) {
  support::ResetEngine();
  HMODULE system = GetModuleHandleA("kernel32.dll");
  ASSERT_NE(system, nullptr);
  LoadBookData(system);
  EXPECT_EQ(searchWorkspace.indexStart, nullptr);
  EXPECT_EQ(searchWorkspace.contentsStart, nullptr);
  std::strcpy(searchWorkspace.termText, "apfel");
  EXPECT_EQ(FindFirstHit(searchWorkspace, 0), nullptr);
  EXPECT_EQ(searchWorkspace.message, kMsgNotFound);
  support::StartEngine();
}

/* ---------------------------------------------------- the modal run */

// What the window showed while WinMain ran it, seen from a timer.
struct Observed {
  bool seen = false;
  HWND dialog = nullptr;
  RECT rect = {};
  bool visible = false;
  bool focusInTerm1 = false;
  std::string distance;
  LRESULT lines = -1;
};
Observed observed;

// Looks at the running window once it is shown, then closes it as the close
// box does. A tick that comes before the modal run has shown the window waits
// for the next one, for half a minute at most.
void CALLBACK LookAndClose(HWND, UINT, UINT_PTR id, DWORD) {
  static int ticks = 0;
  HWND dialog = GetActiveWindow();
  if ((dialog == nullptr || !IsWindowVisible(dialog)) && ++ticks < 150) return;
  KillTimer(nullptr, id);
  observed.seen = true;
  observed.dialog = dialog;
  GetWindowRect(dialog, &observed.rect);
  observed.visible = IsWindowVisible(dialog) != 0;
  observed.focusInTerm1 = GetFocus() == GetDlgItem(dialog, IDC_TERM1);
  char text[16] = "";
  GetWindowTextA(GetDlgItem(dialog, IDC_DISTANCE), text, sizeof text);
  observed.distance = text;
  observed.lines = 0;
  for (int id : {IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS}) {
    observed.lines += SendMessageA(GetDlgItem(dialog, id), LB_GETCOUNT, 0, 0);
  }
  SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

TEST(WinMainTest, RunsTheWindowUntilClosedAndExitsWithZero) {
  support::StartEngine();
  observed = Observed();
  char commandLine[] = "ignored arguments";
  ASSERT_NE(SetTimer(nullptr, 0, 200, LookAndClose), 0u);
  int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOW);
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(observed.seen);
  ASSERT_NE(observed.dialog, nullptr) << "no active window while the dialog ran";
  EXPECT_TRUE(observed.visible);
  EXPECT_EQ(observed.rect.left, 0);
  EXPECT_EQ(observed.rect.top, 0);
  EXPECT_TRUE(observed.focusInTerm1);
  EXPECT_EQ(observed.distance, "1");
  EXPECT_EQ(observed.lines, 0);
  EXPECT_EQ(PageDistance, 1);
  EXPECT_FALSE(IsWindow(observed.dialog)) << "the modal run destroys its window";
  support::StartEngine();
}

/* --------------------------------------------------------- commands */

struct Command {
  const char* name;
  UINT message;
  WPARAM wParam;
  bool closes;
};

const Command kCommands[] = {
    {"close box", WM_SYSCOMMAND, SC_CLOSE, true},
    {"close with the platform's low bits", WM_SYSCOMMAND, SC_CLOSE | 0x2, true},
    {"IDC_CLOSE", WM_COMMAND, IDC_CLOSE, true},
    {"IDC_CLOSE with a notification code", WM_COMMAND, MAKEWPARAM(IDC_CLOSE, EN_CHANGE), true},
    {"Enter", WM_COMMAND, IDOK, false},
    {"Esc", WM_COMMAND, IDCANCEL, false},
    {"a result list notification", WM_COMMAND, MAKEWPARAM(IDC_RESULTS, LBN_SELCHANGE), false},
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

class CommandTest : public DialogTest, public testing::WithParamInterface<Command> {};

// EndDialog hides a modeless dialog; its window stays until destroyed.
TEST_P(CommandTest, EndsTheDialogOnlyOnTheCloseCommand) {
  Type(IDC_TERM1, "apfel");
  std::vector<std::string> hits = LinesOf(IDC_HITS1);
  ASSERT_TRUE(IsWindowVisible(dialog_));
  SendMessageA(dialog_, GetParam().message, GetParam().wParam, 0);
  EXPECT_EQ(IsWindowVisible(dialog_) == 0, GetParam().closes);
  EXPECT_EQ(LinesOf(IDC_HITS1), hits);
  EXPECT_EQ(Text(IDC_TERM1), "apfel");
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTest, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<Command>& info) {
                           return "Row" + std::to_string(info.index);
                         });

}  // namespace
