// A list's whole window drawn through the bitmap must be, pixel for pixel,
// what the platform draws for the same list: its frame, both scroll bars in
// every state they take (none, one, both, the thumb at the top, scrolled,
// a wide extent scrolled sideways) and its lines. window_tests compares them
// in the theme's look; frame_classic_tests, with theming off, in the classic
// look the platform falls back on without a theme. Two lists of the program's
// styles are given the same lines and state; the first is drawn by the
// platform, the second is blackened and drawn by PaintListWindow; then both
// windows are read back through their window DCs.
#include <gtest/gtest.h>
#include <windows.h>
// clang-format off
#include <uxtheme.h>
// clang-format on

#include <string>
#include <vector>

#include "pixels.h"
#include "listpaint.h"

namespace {

const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY;

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

struct BarCase {
  const char* name;
  int lines;  // lines of `width` letters
  int width;
  int extent;    // the sideways extent, 0 for none
  int top;       // the top line after filling
  int sideways;  // SB_LINERIGHT steps after filling
  int selection;
};

// A window with two lists of the program's styles in the same state, shown
// and painted. The second stands at an odd offset, so that a pattern
// aligned to anything but the list's own corner would show.
struct TwoLists {
  HWND owner, lists[2] = {};
  explicit TwoLists(const BarCase& c)
      : owner(CreateWindowExA(0, "STATIC", c.name, WS_POPUP | WS_VISIBLE, 20, 20, 600, 400, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr)) {
    if (!owner) return;
    const POINT at[2] = {{10, 10}, {253, 37}};
    for (int n = 0; n < 2; n++) {
      HWND list = CreateWindowExA(0, "LISTBOX", "", kListStyle, at[n].x, at[n].y, 200, 160, owner,
                                  nullptr, nullptr, nullptr);
      if (!list) return;
      lists[n] = list;
      SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
      for (int i = 0; i < c.lines; i++) {
        std::string line(size_t(c.width), char('a' + i % 26));
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
      }
      SendMessageA(list, LB_SETHORIZONTALEXTENT, c.extent, 0);
      if (c.selection >= 0) SendMessageA(list, LB_SETCURSEL, c.selection, 0);
      SendMessageA(list, LB_SETTOPINDEX, c.top, 0);
      for (int i = 0; i < c.sideways; i++) SendMessageA(list, WM_HSCROLL, SB_LINERIGHT, 0);
    }
    UpdateWindow(owner);
    Pump();
  }
  ~TwoLists() {
    if (owner) DestroyWindow(owner);
  }
};

class FrameTest : public testing::TestWithParam<BarCase> {};

#ifdef FRAME_CLASSIC_LOOK
const bool kThemed = false;
#else
const bool kThemed = true;
#endif

TEST_P(FrameTest, WholeWindowMatchesThePlatformsDrawing) {
  const BarCase& c = GetParam();
  // The look this program compares must be the one drawn, or its path goes
  // unchecked.
  HTHEME theme = OpenThemeData(nullptr, L"Scrollbar");
  ASSERT_EQ(theme != nullptr, kThemed) << "the theme is " << (theme ? "on" : "off");
  if (theme) CloseThemeData(theme);
  TwoLists made(c);
  ASSERT_TRUE(made.lists[0] && made.lists[1]);
  HWND(&lists)[2] = made.lists;
  // The same state in both, or the comparison says nothing.
  ASSERT_EQ(GetWindowLongA(lists[0], GWL_STYLE), GetWindowLongA(lists[1], GWL_STYLE));
  for (int bar : {SB_HORZ, SB_VERT}) {
    SCROLLINFO a = {}, b = {};
    a.cbSize = b.cbSize = sizeof a;
    a.fMask = b.fMask = SIF_ALL;
    GetScrollInfo(lists[0], bar, &a);
    GetScrollInfo(lists[1], bar, &b);
    ASSERT_EQ(a.nPos, b.nPos) << bar;
    ASSERT_EQ(a.nMax, b.nMax) << bar;
    ASSERT_EQ(a.nPage, b.nPage) << bar;
  }

  // Both start black: the theme's parts are blended onto what lies beneath,
  // and a list not drawn at all stays black.
  RECT rect;
  for (HWND list : lists) {
    HDC dc = GetWindowDC(list);
    GetWindowRect(list, &rect);
    PatBlt(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, BLACKNESS);
    ReleaseDC(list, dc);
  }
  RedrawWindow(lists[0], nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  ASSERT_TRUE(PaintListWindow(lists[1]));

  std::vector<DWORD> platform = pixels::OfWindow(lists[0]), ours = pixels::OfWindow(lists[1]);
  ASSERT_EQ(platform.size(), ours.size());
  int width = rect.right - rect.left;
  size_t differ = 0, first = platform.size();
  for (size_t i = 0; i < platform.size(); i++) {
    if (platform[i] == ours[i]) continue;
    if (differ++ == 0) first = i;
  }
  EXPECT_EQ(differ, 0u) << c.name << ": first at x " << first % size_t(width) << ", y "
                        << first / size_t(width) << ": platform " << std::hex
                        << (first < platform.size() ? platform[first] : 0) << ", ours "
                        << (first < ours.size() ? ours[first] : 0);
}

#ifndef FRAME_CLASSIC_LOOK
size_t Differing(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
  if (a.size() != b.size()) return a.size() > b.size() ? a.size() : b.size();
  size_t differ = 0;
  for (size_t i = 0; i < a.size(); i++) differ += a[i] != b[i];
  return differ;
}

std::vector<DWORD> PixelsOnceChanged(HWND list, const std::vector<DWORD>& from) {
  for (int tries = 0; tries < 1000; tries++) {
    Pump();
    std::vector<DWORD> now = pixels::OfWindow(list);
    if (now != from) return now;
    Sleep(10);
  }
  return from;
}

// The theme draws the part of a bar under the pointer hot (the classic look
// has no such state). The platform draws it on the first list when the
// pointer rests there; PaintListWindow must draw the same on the second,
// with the pointer at the same spot of it.
TEST(FrameHoverTest, PartUnderThePointerIsDrawnAsThePlatformDrawsIt) {
  TwoLists made({"vertical only", 40, 5, 0, 0, 0, -1});
  ASSERT_TRUE(made.lists[0] && made.lists[1]);
  HWND(&lists)[2] = made.lists;
  SetCursorPos(0, 0);
  Pump();
  SCROLLBARINFO bar = {};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetScrollBarInfo(lists[0], OBJID_VSCROLL, &bar));
  int middle = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
  struct Spot {
    const char* part;
    int y;  // from the bar's top
  } spots[] = {
      {"up arrow", bar.dxyLineButton / 2},
      {"thumb", (bar.xyThumbTop + bar.xyThumbBottom) / 2},
      {"track", (bar.xyThumbBottom + bar.rcScrollBar.bottom - bar.rcScrollBar.top) / 2},
      {"down arrow", bar.rcScrollBar.bottom - bar.rcScrollBar.top - bar.dxyLineButton / 2}};
  RECT first, second;
  GetWindowRect(lists[0], &first);
  GetWindowRect(lists[1], &second);
  // The spots follow the bar's order, so that the platform's look changes
  // at each move (the track has no hot look of its own, but the thumb it
  // comes from goes back to normal): the change shows the move was handled.
  std::vector<DWORD> before = pixels::OfWindow(lists[0]);
  for (const Spot& spot : spots) {
    SetCursorPos(middle, bar.rcScrollBar.top + spot.y);
    std::vector<DWORD> platform = PixelsOnceChanged(lists[0], before);
    ASSERT_NE(Differing(platform, before), 0u)
        << spot.part << ": the platform's look never changed";
    before = platform;
    SetCursorPos(middle + second.left - first.left,
                 bar.rcScrollBar.top + spot.y + second.top - first.top);
    Pump();
    HDC dc = GetWindowDC(lists[1]);
    PatBlt(dc, 0, 0, second.right - second.left, second.bottom - second.top, BLACKNESS);
    ReleaseDC(lists[1], dc);
    ASSERT_TRUE(PaintListWindow(lists[1]));
    EXPECT_EQ(Differing(pixels::OfWindow(lists[1]), platform), 0u) << spot.part;
  }
  SetCursorPos(0, 0);
}
#endif

const BarCase kCases[] = {
    {"no bar", 3, 5, 0, 0, 0, 1},
    {"vertical only, thumb at the top", 40, 5, 0, 0, 0, 2},
    {"vertical only, scrolled", 40, 5, 0, 17, 0, 20},
    {"vertical only, at the end", 40, 5, 0, 39, 0, -1},
    {"horizontal only", 3, 5, 900, 0, 0, 0},
    {"horizontal only, scrolled", 3, 5, 900, 0, 9, 0},
    {"both, at the top", 101, 40, 400, 0, 0, 0},
    {"both, scrolled", 101, 40, 400, 50, 3, 55},
    {"both, wide extent scrolled", 101, 80, 3000, 90, 40, -1},
    {"both, a thumb of minimum size", 5000, 8, 250, 2500, 1, -1},
};

INSTANTIATE_TEST_SUITE_P(Bars, FrameTest, testing::ValuesIn(kCases));

}  // namespace
