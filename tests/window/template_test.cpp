// The dialog template read back from the running window: the controls in
// template order with their ids, classes, styles, positions and texts, the
// tab order, and the window itself.

#include <cstring>

#include "dialog_harness.h"
#include "fixture_caption.h"

namespace {

struct Control {
  int id;
  const char* className;
  DWORD style;
  int x, y, cx, cy;
  const char* text;
};

constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kAnd = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER | SS_NOPREFIX;
constexpr DWORD kTerm = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT;
constexpr DWORD kHits = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY;

const Control kControls[] = {
    {-1, "Static", kLabel, 10, 5, 500, 10,
     "Suchbegriffe (ein Stern als erstes Zeichen sucht alle Worte, die den Suchbegriff an "
     "beliebiger Stelle enthalten)"},
    {IDC_TERM1, "Edit", kTerm, 10, 15, 180, 10, ""},
    {IDC_TERM2, "Edit", kTerm, 210, 15, 180, 10, ""},
    {IDC_TERM3, "Edit", kTerm, 410, 15, 180, 10, ""},
    {-1, "Static", kAnd, 196, 16, 9, 10, "&"},
    {-1, "Static", kAnd, 396, 16, 9, 10, "&"},
    {-1, "Static", kLabel, 10, 30, 500, 10,
     "Gefundene Worte und Seitenzahlen (maximal 100 Worte, maximal 20 Seitenzahlen pro Wort)"},
    {IDC_HITS1, "ListBox", kHits, 10, 40, 180, 204, ""},
    {IDC_HITS2, "ListBox", kHits, 210, 40, 180, 204, ""},
    {IDC_HITS3, "ListBox", kHits, 410, 40, 180, 204, ""},
    {-1, "Static", kLabel, 10, 245, 500, 10,
     "Seitenzahlen und Kontext der verkn\xFC"
     "pften Suchbegriffe"},
    {IDC_RESULTS, "ListBox", kHits | LBS_USETABSTOPS, 10, 255, 580, 135, ""},
    {-1, "Static", kLabel, 10, 392, 105, 10, "Unsch\xE4rfe bei der Verkn\xFCpfung:"},
    {IDC_DISTANCE, "Edit", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_RIGHT | ES_NUMBER,
     118, 391, 13, 10, "1"},  // empty in the template, 1 once initialised
    {-1, "Static", kLabel, 134, 392, 50, 10, "Seite(n)"},
};

// The styles a control shows once created from its template entry, while
// its lists are empty: no control notifies its parent of its creation, an
// edit field or list box draws WS_BORDER as a sunken client edge, and a list
// box shows its scroll bars only while it needs them.
struct Styles {
  DWORD style;
  DWORD exStyle;
};

Styles AsCreated(const Control& c) {
  Styles s = {c.style, WS_EX_NOPARENTNOTIFY};
  bool edged = std::strcmp(c.className, "Edit") == 0 || std::strcmp(c.className, "ListBox") == 0;
  if (edged && (s.style & WS_BORDER) != 0) {
    s.style &= ~DWORD(WS_BORDER);
    s.exStyle |= WS_EX_CLIENTEDGE;
  }
  if (std::strcmp(c.className, "ListBox") == 0) s.style &= ~DWORD(WS_VSCROLL | WS_HSCROLL);
  return s;
}

// Pixels of a rectangle given in dialog units.
RECT Pixels(HWND dialog, int left, int top, int right, int bottom) {
  RECT rect = {left, top, right, bottom};
  MapDialogRect(dialog, &rect);
  return rect;
}

// A control's window rectangle in the dialog's client coordinates.
RECT Placement(HWND dialog, HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  POINT topLeft = {rect.left, rect.top}, bottomRight = {rect.right, rect.bottom};
  ScreenToClient(dialog, &topLeft);
  ScreenToClient(dialog, &bottomRight);
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

class TemplateTest : public DialogTest, public testing::WithParamInterface<int> {
 protected:
  // The control at a position in template order, walked as the window
  // manager stacks the children.
  HWND ChildAt(int index) const {
    HWND child = GetWindow(dialog_, GW_CHILD);
    for (int i = 0; i < index && child != nullptr; i++) child = GetWindow(child, GW_HWNDNEXT);
    return child;
  }
};

TEST_F(TemplateTest, HoldsFifteenControls) {
  int count = 0;
  for (HWND child = GetWindow(dialog_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    count++;
  }
  EXPECT_EQ(count, 15);
}

TEST_P(TemplateTest, ControlStandsAsTheTemplateSays) {
  const Control& want = kControls[GetParam()];
  HWND control = ChildAt(GetParam());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetDlgCtrlID(control), want.id);

  char className[64] = "";
  GetClassNameA(control, className, sizeof className);
  EXPECT_STREQ(className, want.className);

  EXPECT_EQ(DWORD(GetWindowLongA(control, GWL_STYLE)), AsCreated(want).style);
  EXPECT_EQ(DWORD(GetWindowLongA(control, GWL_EXSTYLE)), AsCreated(want).exStyle);

  RECT at = Placement(dialog_, control);
  RECT origin = Pixels(dialog_, want.x, want.y, want.x, want.y);
  RECT size = Pixels(dialog_, 0, 0, want.cx, want.cy);
  EXPECT_EQ(at.left, origin.left);
  EXPECT_EQ(at.top, origin.top);
  EXPECT_EQ(at.right - at.left, size.right);
  if (want.style & LBS_NOINTEGRALHEIGHT || std::strcmp(want.className, "ListBox") != 0) {
    EXPECT_EQ(at.bottom - at.top, size.bottom);
  } else {
    // A list box shrinks to its last whole line.
    int line = int(SendMessageA(control, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_LE(at.bottom - at.top, size.bottom);
    EXPECT_GT(at.bottom - at.top, size.bottom - line);
  }

  char text[300] = "";
  GetWindowTextA(control, text, sizeof text);
  EXPECT_STREQ(text, want.text);
}

INSTANTIATE_TEST_SUITE_P(Controls, TemplateTest, testing::Range(0, 15));

// The lists' scroll bars, hidden while not needed, come with the template's
// WS_VSCROLL and WS_HSCROLL.
TEST_F(TemplateTest, ListsScrollBothWaysWhenTheyOverflow) {
  for (int id : {IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS}) {
    HWND list = Item(id);
    for (int i = 0; i < 60; i++) SendMessageA(list, LB_ADDSTRING, 0, LPARAM("line"));
    EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL) << id;
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 5000, 0);
    EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL)
        << id;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 0, 0);
    EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0) << id;
  }
}

TEST_F(TemplateTest, TabVisitsTheFieldsOnlyAndGoesRound) {
  const int order[] = {IDC_TERM1, IDC_TERM2, IDC_TERM3, IDC_DISTANCE, IDC_TERM1};
  HWND at = GetNextDlgTabItem(dialog_, nullptr, FALSE);
  for (int id : order) {
    EXPECT_EQ(GetDlgCtrlID(at), id);
    at = GetNextDlgTabItem(dialog_, at, FALSE);
  }
  EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(dialog_, Item(IDC_TERM1), TRUE)), IDC_DISTANCE);
}

TEST_F(TemplateTest, WindowHasTheCaptionStyleAndPlace) {
  char caption[300] = "";
  GetWindowTextA(dialog_, caption, sizeof caption);
  EXPECT_STREQ(caption, kFixtureCaption);

  char className[64] = "";
  GetClassNameA(dialog_, className, sizeof className);
  EXPECT_STREQ(className, "#32770");

  // Every dialog is drawn three-dimensional and clips its siblings; no
  // sizing border, no minimize or maximize box.
  EXPECT_EQ(DWORD(GetWindowLongA(dialog_, GWL_STYLE)),
            DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK |
                  WS_CLIPSIBLINGS | WS_VISIBLE));

  RECT rect;
  GetWindowRect(dialog_, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  RECT client;
  GetClientRect(dialog_, &client);
  RECT size = Pixels(dialog_, 0, 0, 600, 410);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
}

}  // namespace
