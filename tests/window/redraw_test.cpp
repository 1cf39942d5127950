// The lists are filled with their redrawing off and painted once at the end.
// Against the real controls: after every change a list must show what a
// list box of the same styles shows when it is given the same lines one by
// one with redrawing on (scroll bars, their ranges and positions, the top
// line, the selection, the sideways extent, its size), it must have been
// painted before the change returned, and never while it was not whole.
#include <string>
#include <vector>

#include "dialog_harness.h"

namespace {

using Lines = std::vector<std::string>;

struct ListLook {
  Lines lines;
  int selection = 0, top = 0, extent = 0;
  bool vertical = false, horizontal = false;  // the scroll bars shown
  SCROLLINFO bars[2] = {};                    // SB_HORZ, SB_VERT
  RECT client = {};
};

ListLook LookOf(HWND list) {
  ListLook look;
  LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; i++) {
    std::vector<char> buffer(size_t(SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
    look.lines.emplace_back(buffer.data());
  }
  look.selection = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
  look.top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  look.extent = int(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0));
  LONG style = GetWindowLongA(list, GWL_STYLE);
  look.vertical = (style & WS_VSCROLL) != 0;
  look.horizontal = (style & WS_HSCROLL) != 0;
  for (int bar : {SB_HORZ, SB_VERT}) {
    look.bars[bar].cbSize = sizeof(SCROLLINFO);
    look.bars[bar].fMask = SIF_ALL;
    GetScrollInfo(list, bar, &look.bars[bar]);
  }
  GetClientRect(list, &look.client);
  return look;
}

void ExpectSameLook(const ListLook& got, const ListLook& want, const std::string& what) {
  EXPECT_EQ(got.lines, want.lines) << what;
  EXPECT_EQ(got.selection, want.selection) << what;
  EXPECT_EQ(got.top, want.top) << what;
  EXPECT_EQ(got.extent, want.extent) << what;
  EXPECT_EQ(got.vertical, want.vertical) << what << ": vertical scroll bar";
  EXPECT_EQ(got.horizontal, want.horizontal) << what << ": horizontal scroll bar";
  for (int bar : {SB_HORZ, SB_VERT}) {
    const SCROLLINFO &g = got.bars[bar], &w = want.bars[bar];
    EXPECT_EQ((std::vector<int>{g.nMin, g.nMax, int(g.nPage), g.nPos}),
              (std::vector<int>{w.nMin, w.nMax, int(w.nPage), w.nPos}))
        << what << ": scroll range, page and position of bar " << bar;
  }
  EXPECT_EQ((std::vector<LONG>{got.client.right, got.client.bottom}),
            (std::vector<LONG>{want.client.right, want.client.bottom}))
      << what << ": client area";
}

INT_PTR CALLBACK PlainDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    INT stop = 50;
    SendMessageA(GetDlgItem(dialog, IDC_RESULTS), LB_SETTABSTOPS, 1,
                 reinterpret_cast<LPARAM>(&stop));
  }
  return FALSE;
}

class RedrawTest : public DialogTest {
 protected:
  // A second search window, out of sight, whose lists are given the same
  // lines in the plain way: one by one with redrawing on, in the order the
  // handlers add them. Its lists show what the program's lists must show.
  void SetUp() override {
    DialogTest::SetUp();
    plain_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SEARCH), nullptr,
                                PlainDialogProc, 0);
    ASSERT_NE(plain_, nullptr);
    SetWindowPos(plain_, nullptr, 0, 3000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(plain_, SW_SHOWNOACTIVATE);
  }

  void TearDown() override {
    if (plain_ != nullptr) DestroyWindow(plain_);
    DialogTest::TearDown();
  }

  ListLook PlainlyFilled(int id, const ListLook& look) {
    HWND list = GetDlgItem(plain_, id);
    auto add = [list](const std::string& line) {
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    };
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    bool hits = id != IDC_RESULTS;
    if (hits) SendMessageA(list, LB_SETHORIZONTALEXTENT, 0, 0);
    bool message = look.selection == 0;
    if (message && look.lines.size() > 1) {
      // More than 100 hits: the word lines, then the message above them.
      for (size_t i = 1; i < look.lines.size(); i++) add(look.lines[i]);
      SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(look.lines[0].c_str()));
      SendMessageA(list, LB_SETCURSEL, 0, 0);
    } else {
      for (const std::string& line : look.lines) add(line);
      if (message) SendMessageA(list, LB_SETCURSEL, 0, 0);
    }
    if (hits && look.extent > 0) SendMessageA(list, LB_SETHORIZONTALEXTENT, look.extent, 0);
    return LookOf(list);
  }

  // Types into a field and checks every list the change rebuilt.
  void TypeAndCompare(int field, const std::string& text, const std::vector<int>& lists) {
    Type(field, text);
    for (int id : lists) {
      std::string what = "list " + std::to_string(id) + " after \"" + text + "\"";
      EXPECT_FALSE(GetUpdateRect(Item(id), nullptr, FALSE)) << what << " is not painted yet";
      EXPECT_TRUE(IsWindowVisible(Item(id))) << what;
      ListLook got = LookOf(Item(id));
      ExpectSameLook(got, PlainlyFilled(id, got), what);
    }
  }

  HWND plain_ = nullptr;
};

// From many lines to few, to a message, to none and back: the scroll bars
// come and go as the lines do, and the selected message stays in view.
TEST_F(RedrawTest, HitListLooksAsIfFilledLineByLine) {
  const char* terms[] = {"kapitel", "kapitel0", "k\xFC", "kapitel",   "qx,",        "kapitel",
                         "",        "k",        "*it",   "kapitel03", "kapitel037", "*"};
  for (const char* term : terms) TypeAndCompare(IDC_TERM2, term, {IDC_HITS2, IDC_RESULTS});
}

TEST_F(RedrawTest, HitListOf101LinesShowsBothBarsAndItsSelectedMessageOnTop) {
  TypeAndCompare(IDC_TERM1, "kapitel", {IDC_HITS1});
  ListLook look = LookOf(Item(IDC_HITS1));
  ASSERT_EQ(look.lines.size(), 101u);
  EXPECT_EQ(look.selection, 0);
  EXPECT_EQ(look.top, 0);
  EXPECT_TRUE(look.vertical);
  EXPECT_EQ(look.bars[SB_VERT].nMax, 100);
  EXPECT_EQ(look.horizontal, look.extent > look.client.right);
}

TEST_F(RedrawTest, ResultListLooksAsIfFilledLineByLine) {
  TypeAndCompare(IDC_TERM1, "k\xFC", {IDC_HITS1, IDC_RESULTS});
  TypeAndCompare(IDC_TERM2, "kern", {IDC_HITS2, IDC_RESULTS});
  TypeAndCompare(IDC_TERM3, "kapitel", {IDC_HITS3, IDC_RESULTS});
  TypeAndCompare(IDC_TERM3, "apfel", {IDC_HITS3, IDC_RESULTS});
  for (const char* distance : {"0", "99", "", "5"}) {
    TypeAndCompare(IDC_DISTANCE, distance, {IDC_RESULTS});
  }
  TypeAndCompare(IDC_TERM2, "", {IDC_HITS2, IDC_RESULTS});
}

// A click takes the word; its search refills the list inside the click.
TEST_F(RedrawTest, ClickedWordLineRefillsTheListWhole) {
  TypeAndCompare(IDC_TERM1, "kapitel", {IDC_HITS1});
  SendMessageA(GetDlgItem(plain_, IDC_HITS1), LB_SETCURSEL, 38, 0);
  Click(IDC_HITS1, 38);
  EXPECT_EQ(Text(IDC_TERM1), "Kapitel037");
  EXPECT_FALSE(GetUpdateRect(Item(IDC_HITS1), nullptr, FALSE));
  ListLook got = LookOf(Item(IDC_HITS1));
  EXPECT_EQ(got.lines.size(), 1u);
  ExpectSameLook(got, PlainlyFilled(IDC_HITS1, got), "after the click");
}

// What a list held each time it was erased or painted while a change was
// handled. A list box draws its client area only then, so a list erased or
// painted before its last line came would be seen empty or half filled.
struct Painted {
  int id;
  UINT message;
  Lines lines;
};
std::vector<Painted> painted;
const char kOriginal[] = "redraw_test.original";

LRESULT CALLBACK Watch(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC original = reinterpret_cast<WNDPROC>(GetPropA(list, kOriginal));
  if (message == WM_PAINT || message == WM_ERASEBKGND) {
    painted.push_back({GetDlgCtrlID(list), message, LookOf(list).lines});
  }
  return CallWindowProcA(original, list, message, wParam, lParam);
}

TEST_F(RedrawTest, ListsArePaintedOnlyWhole) {
  for (int id : {IDC_HITS1, IDC_RESULTS}) {
    HWND list = Item(id);
    SetPropA(list, kOriginal, reinterpret_cast<HANDLE>(GetWindowLongPtrA(list, GWLP_WNDPROC)));
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Watch));
  }
  Type(IDC_TERM2, "kern");
  for (const char* term : {"kapitel", "k\xFC", "", "kapitel", "qx,", "kapitel03", "*it"}) {
    painted.clear();
    Type(IDC_TERM1, term);
    for (int id : {IDC_HITS1, IDC_RESULTS}) {
      Lines whole = LookOf(Item(id)).lines;
      int paints = 0;
      for (const Painted& p : painted) {
        if (p.id != id) continue;
        paints += p.message == WM_PAINT;
        EXPECT_EQ(p.lines, whole) << "list " << id << " after \"" << term << "\", message "
                                  << p.message;
      }
      EXPECT_EQ(paints, 1) << "list " << id << " after \"" << term << "\"";
    }
  }
  for (int id : {IDC_HITS1, IDC_RESULTS}) {
    HWND list = Item(id);
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropA(list, kOriginal)));
    RemovePropA(list, kOriginal);
  }
}

}  // namespace
