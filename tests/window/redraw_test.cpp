// The lists are filled with their redrawing off and painted once at the end.
// Against the real controls: after every change a list must show what a
// list box of the same styles shows when it is given the same lines one by
// one with redrawing on and then its template height (scroll bars, their
// ranges and positions, the top line, the selection, the sideways extent,
// its place and size), it must have been painted before the change
// returned, and never while it was not whole. However many changes come,
// no list loses height.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dialog_harness.h"
#include "pixels.h"

namespace {

using Lines = std::vector<std::string>;

struct ListLook {
  Lines lines;
  int selection = 0, top = 0, extent = 0;
  bool vertical = false, horizontal = false;  // the scroll bars shown
  SCROLLINFO bars[2] = {};                    // SB_HORZ, SB_VERT
  RECT client = {};
  RECT frame = {};  // the list's window in the dialog's client coordinates
};

RECT FrameOf(HWND list) {
  RECT rect;
  GetWindowRect(list, &rect);
  MapWindowPoints(nullptr, GetParent(list), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::vector<LONG> Corners(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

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
  look.frame = FrameOf(list);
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
  EXPECT_EQ(Corners(got.frame), Corners(want.frame)) << what << ": the list's window";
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
    // The shown window painted, as the modal run paints it before the first
    // key: what is left to paint after a change is then the change's.
    RedrawWindow(dialog_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }

  void TearDown() override {
    if (plain_ != nullptr) DestroyWindow(plain_);
    DialogTest::TearDown();
  }

  // The template's height, which the list then cuts to whole lines in the
  // scroll-bar state it is in: the height of the list in a fresh window.
  void TemplateHeight(HWND list) {
    RECT frame, height = {0, 0, 0, GetDlgCtrlID(list) == IDC_RESULTS ? 135 : 204};
    MapDialogRect(plain_, &height);
    GetWindowRect(list, &frame);
    SetWindowPos(list, nullptr, 0, 0, frame.right - frame.left, height.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  ListLook PlainlyFilled(int id, const ListLook& look) {
    HWND list = GetDlgItem(plain_, id);
    TemplateHeight(list);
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
    TemplateHeight(list);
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
  const char* terms[] = {"kapitel", "kapitel0", "k\xFC",  "kapitel",    "qx,",    "kapitel",
                         "",        "k",        "*it",    "kapitel03",  "gitter", "*it",
                         "gitter",  "",         "gitter", "kapitel037", "*"};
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

// The fresh window's lists, with nothing typed, are the first references.
TEST_F(RedrawTest, FreshWindowListsHaveTheirTemplateHeight) {
  for (int id : {IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS}) {
    ListLook got = LookOf(Item(id));
    ExpectSameLook(got, PlainlyFilled(id, got), "fresh list " + std::to_string(id));
  }
}

// Two hundred changes of every kind in all three slots: lines wider than
// the list, more lines than it shows, both, terms found nowhere, emptied
// fields, distances, clicks on word lines. After each, every list stands
// where and as tall as the list of a fresh window in the same scroll-bar
// state. The lines themselves are compared by the tests above.
TEST_F(RedrawTest, ListsKeepTheirSizeThroughTwoHundredChanges) {
  const char* terms[] = {"gitter", "kapitel",  "*it",   "zzz", "",  "apfel",
                         "k",      "kapitel0", "k\xFC", "qx,", "*", "le"};
  const char* distances[] = {"0", "5", "99", "", "12"};
  std::map<std::tuple<int, bool, bool>, RECT> reference;  // by list and bars shown
  uint32_t random = 14;
  auto next = [&random](uint32_t n) {
    random = random * 1664525u + 1013904223u;
    return (random >> 8) % n;
  };
  for (int change = 0; change < 200; change++) {
    uint32_t kind = next(10);
    int slot = int(next(3));
    std::string what;
    if (kind < 6) {
      const char* term = terms[next(sizeof terms / sizeof *terms)];
      Type(IDC_TERM1 + slot, term);
      what = "term " + std::string(term) + " in slot " + std::to_string(slot);
    } else if (kind < 8) {
      const char* distance = distances[next(sizeof distances / sizeof *distances)];
      Type(IDC_DISTANCE, distance);
      what = "distance " + std::string(distance);
    } else {
      int count = LineCount(IDC_HITS1 + slot);
      if (count == 0) continue;
      int line = int(next(uint32_t(count)));
      Click(IDC_HITS1 + slot, line);
      what = "click on line " + std::to_string(line) + " of slot " + std::to_string(slot);
    }
    for (int id : {IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS}) {
      ListLook got = LookOf(Item(id));
      auto key = std::make_tuple(id, got.vertical, got.horizontal);
      if (!reference.count(key)) reference[key] = PlainlyFilled(id, got).frame;
      EXPECT_EQ(Corners(got.frame), Corners(reference[key]))
          << "list " << id << " after change " << change << ", " << what << ", bars "
          << got.vertical << got.horizontal;
    }
    if (HasFailure()) break;
  }
  // Every bar state of a hit list came up.
  for (bool vertical : {false, true}) {
    for (bool horizontal : {false, true}) {
      EXPECT_TRUE(reference.count(std::make_tuple(IDC_HITS1, vertical, horizontal)))
          << "bars " << vertical << horizontal;
    }
  }
}

// What a list held each time it was erased or painted while a change was
// handled, by the platform (WM_PAINT) or into the list's whole paint
// (WM_PRINTCLIENT). A list box draws its client area only then, so a list
// erased or painted before its last line came would be seen empty or half
// filled.
struct Painted {
  int id;
  UINT message;
  Lines lines;
};
std::vector<Painted> painted;
const char kOriginal[] = "redraw_test.original";

LRESULT CALLBACK Watch(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC original = reinterpret_cast<WNDPROC>(GetPropA(list, kOriginal));
  if (message == WM_PAINT || message == WM_ERASEBKGND || message == WM_PRINTCLIENT) {
    painted.push_back({GetDlgCtrlID(list), message, LookOf(list).lines});
  }
  return CallWindowProcA(original, list, message, wParam, lParam);
}

// A hit list that loses its horizontal bar gets shorter; the strip of the
// dialog below it, where its bottom edge stood, shows the dialog's own
// background once the change has returned, with nothing left to paint.
TEST_F(RedrawTest, ListGettingShorterLeavesTheDialogsBackgroundBelowIt) {
  HWND list = Item(IDC_HITS1);
  Type(IDC_TERM1, "gitter");
  ASSERT_TRUE(LookOf(list).horizontal) << "a word line wider than the list";
  RECT tall = FrameOf(list);
  Type(IDC_TERM1, "kapitel");
  ASSERT_FALSE(LookOf(list).horizontal);
  RECT shorter = FrameOf(list);
  ASSERT_LT(shorter.bottom, tall.bottom);
  RECT strip = {tall.left, shorter.bottom, tall.right, tall.bottom};
  EXPECT_FALSE(GetUpdateRect(dialog_, nullptr, FALSE)) << "the dialog still has to paint";
  std::vector<DWORD> shown = pixels::OfClient(dialog_, strip);
  RedrawWindow(dialog_, &strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(shown, pixels::OfClient(dialog_, strip));
}

TEST_F(RedrawTest, ListsArePaintedOnlyWhole) {
  for (int id : {IDC_HITS1, IDC_RESULTS}) {
    HWND list = Item(id);
    SetPropA(list, kOriginal, reinterpret_cast<HANDLE>(GetWindowLongPtrA(list, GWLP_WNDPROC)));
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Watch));
  }
  Type(IDC_TERM2, "kern");
  // A list that is empty and stays so is not painted at all.
  for (const char* term :
       {"kapitel", "k\xFC", "", "", "kapitel", "qx,", "kapitel03", "*it", "gitter"}) {
    if (std::string(term).empty()) Type(IDC_TERM2, "");
    Lines before[2] = {LookOf(Item(IDC_HITS1)).lines, LookOf(Item(IDC_RESULTS)).lines};
    painted.clear();
    Type(IDC_TERM1, term);
    for (int id : {IDC_HITS1, IDC_RESULTS}) {
      Lines whole = LookOf(Item(id)).lines;
      bool unchanged = whole.empty() && before[id == IDC_RESULTS].empty();
      int paints = 0;
      for (const Painted& p : painted) {
        if (p.id != id) continue;
        paints += p.message == WM_PAINT || p.message == WM_PRINTCLIENT;
        EXPECT_EQ(p.lines, whole) << "list " << id << " after \"" << term << "\", message "
                                  << p.message;
      }
      EXPECT_EQ(paints, unchanged ? 0 : 1) << "list " << id << " after \"" << term << "\"";
    }
  }
  for (int id : {IDC_HITS1, IDC_RESULTS}) {
    HWND list = Item(id);
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropA(list, kOriginal)));
    RemovePropA(list, kOriginal);
  }
}

}  // namespace
