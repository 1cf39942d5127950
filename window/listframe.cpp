// The drawing half of listpaint.cpp: a list's whole window drawn into one
// bitmap, its frame, its scroll bars as the platform draws them, and its
// lines, then put on the window in one copy. The bars' places, their arrows'
// length and the thumb are the platform's own (GetScrollBarInfo), so the
// drawing follows them wherever the platform puts them.
// The theme's headers need the platform's, which listpaint.h brings first.
#include "listpaint.h"
// clang-format off
#include <uxtheme.h>
#include <vssym32.h>
// clang-format on

namespace {

// The platform's 50% grey of a scroll bar's track when its highlight colour
// is the window colour: alternate pixels of face and highlight.
HBRUSH TrackBrush(HDC dc) {
  SetTextColor(dc, GetSysColor(COLOR_3DFACE));
  SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
  if (GetSysColor(COLOR_3DHILIGHT) != GetSysColor(COLOR_WINDOW)) return nullptr;
  static const WORD pattern[8] = {0x5555, 0xaaaa, 0x5555, 0xaaaa, 0x5555, 0xaaaa, 0x5555, 0xaaaa};
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, pattern);
  if (!bits) return nullptr;
  HBRUSH brush = CreatePatternBrush(bits);
  DeleteObject(bits);
  return brush;
}

// A bar's five parts, in the order of SCROLLBARINFO's rgstate[1..5].
enum Part { kFirstArrow, kFirstTrack, kThumb, kLastTrack, kLastArrow, kParts };

// How each part is drawn beyond its normal look: 1 hot (under the pointer),
// 2 pressed (held down), 3 disabled, as the platform's own bars show them
// (the theme's states come in that order after the normal one). Disabled is
// a part, or the whole bar, the platform reports unavailable, as the classic
// look draws its arrows inactive; pressed is the part the platform reports
// held down; the pointer's part is hot while no window has the mouse
// captured and the bar is enabled.
void PartLooks(HWND list, const SCROLLBARINFO& info, const RECT& bar, bool vertical, int arrow,
               int looks[kParts]) {
  bool disabled = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
  for (int part = 0; part < kParts; part++) {
    DWORD state = info.rgstate[part + 1];
    looks[part] = disabled || (state & STATE_SYSTEM_UNAVAILABLE) ? 3
                  : (state & STATE_SYSTEM_PRESSED)               ? 2
                                                                 : 0;
  }
  POINT pointer;
  if (disabled || GetCapture() || !GetCursorPos(&pointer) || WindowFromPoint(pointer) != list)
    return;
  RECT window;
  GetWindowRect(list, &window);
  pointer.x -= window.left;
  pointer.y -= window.top;
  if (!PtInRect(&bar, pointer)) return;
  int at = vertical ? pointer.y - bar.top : pointer.x - bar.left;
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int thumbTop = info.xyThumbTop, thumbBottom = info.xyThumbBottom;
  Part part = kLastTrack;
  if (at < arrow) {
    part = kFirstArrow;
  } else if (at >= length - arrow) {
    part = kLastArrow;
  } else if (thumbBottom > thumbTop) {
    part = at < thumbTop ? kFirstTrack : at < thumbBottom ? kThumb : kLastTrack;
  }
  if (!looks[part]) looks[part] = 1;
}

// The same bar as the platform's theme draws it, where a theme is on.
void DrawThemedBar(HTHEME theme, HDC dc, const RECT& bar, bool vertical, int arrow, int thumbPos,
                   int thumbSize, const int looks[kParts]) {
  RECT part = bar;
  // The arrows' states come in fours (normal, hot, pressed, disabled).
  int first = (vertical ? ABS_UPNORMAL : ABS_LEFTNORMAL) + looks[kFirstArrow];
  int last = (vertical ? ABS_DOWNNORMAL : ABS_RIGHTNORMAL) + looks[kLastArrow];
  LONG RECT::*start = vertical ? &RECT::top : &RECT::left;
  LONG RECT::*end = vertical ? &RECT::bottom : &RECT::right;
  part.*end = bar.*start + arrow;
  DrawThemeBackground(theme, dc, SBP_ARROWBTN, first, &part, nullptr);
  part.*end = bar.*end;
  part.*start = bar.*end - arrow;
  DrawThemeBackground(theme, dc, SBP_ARROWBTN, last, &part, nullptr);
  if (thumbPos > 0) {
    part.*start = bar.*start + arrow;
    part.*end = bar.*start + thumbPos;
    DrawThemeBackground(theme, dc, vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ,
                        SCRBS_NORMAL + looks[kFirstTrack], &part, nullptr);
  }
  if (thumbSize > 0) {
    part.*start = bar.*start + thumbPos;
    part.*end = part.*start + thumbSize;
    int thumb = vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ;
    int gripper = vertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ;
    int state = SCRBS_NORMAL + looks[kThumb];
    DrawThemeBackground(theme, dc, thumb, state, &part, nullptr);
    SIZE grip;
    MARGINS margins;
    if (SUCCEEDED(GetThemePartSize(theme, dc, gripper, state, nullptr, TS_DRAW, &grip)) &&
        SUCCEEDED(GetThemeMargins(theme, dc, thumb, state, TMT_CONTENTMARGINS, &part, &margins))) {
      int room = vertical ? thumbSize - margins.cyTopHeight - margins.cyBottomHeight
                          : thumbSize - margins.cxLeftWidth - margins.cxRightWidth;
      if ((vertical ? grip.cy : grip.cx) <= room)
        DrawThemeBackground(theme, dc, gripper, state, &part, nullptr);
    }
  }
  part.*end = bar.*end - arrow;
  part.*start = thumbSize > 0 ? bar.*start + thumbPos + thumbSize : bar.*start + arrow;
  if (part.*end > part.*start)
    DrawThemeBackground(theme, dc, vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ,
                        SCRBS_NORMAL + looks[kLastTrack], &part, nullptr);
}

// One scroll bar where the platform reports it, in the classic look: two
// arrow buttons, the track, the thumb raised; or through the theme's parts.
// `window` is the list's window on the screen, the origin of `dc` its corner.
// The bar's rectangle in window coordinates goes to `placed`, empty for a
// bar the platform does not show.
void DrawBar(HWND list, HDC dc, LONG object, const RECT& window, RECT& placed) {
  placed = RECT{};
  SCROLLBARINFO info = {};
  info.cbSize = sizeof info;
  if (!GetScrollBarInfo(list, object, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return;
  bool vertical = object == OBJID_VSCROLL;
  RECT bar = info.rcScrollBar;
  OffsetRect(&bar, -window.left, -window.top);
  placed = bar;
  // The buttons are as long as the bar is thick; a bar too short for a
  // track lets the two share it. (Wine reports the thumb's length as
  // dxyLineButton, so the arrows' length is taken from the bar.)
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int arrow = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  const int minimumTrack = 4;
  if (length <= 2 * arrow + minimumTrack)
    arrow = length > minimumTrack ? (length - minimumTrack) / 2 : 0;
  int thumbTop = info.xyThumbTop, thumbSize = info.xyThumbBottom - info.xyThumbTop;
  if (HTHEME theme = OpenThemeData(nullptr, L"Scrollbar")) {
    int looks[kParts];
    PartLooks(list, info, bar, vertical, arrow, looks);
    DrawThemedBar(theme, dc, bar, vertical, arrow, thumbTop, thumbSize, looks);
    CloseThemeData(theme);
    return;
  }
  RECT first = bar, last = bar;
  if (vertical) {
    first.bottom = first.top + arrow;
    last.top = last.bottom - arrow;
  } else {
    first.right = first.left + arrow;
    last.left = last.right - arrow;
  }
  // The classic look has no hot parts; an arrow held down is drawn pushed.
  auto arrowState = [&info](int part) {
    DWORD unavailable = (info.rgstate[0] | info.rgstate[part]) & STATE_SYSTEM_UNAVAILABLE;
    UINT state = unavailable ? DFCS_INACTIVE : 0;
    return (info.rgstate[part] & STATE_SYSTEM_PRESSED) ? state | DFCS_PUSHED | DFCS_FLAT : state;
  };
  UINT firstState = arrowState(1), lastState = arrowState(5);
  DrawFrameControl(dc, &first, DFC_SCROLL,
                   (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | firstState);
  DrawFrameControl(dc, &last, DFC_SCROLL,
                   (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | lastState);

  RECT track = bar;
  if (vertical) {
    track.top += arrow;
    track.bottom -= arrow;
  } else {
    track.left += arrow;
    track.right -= arrow;
  }
  HBRUSH pattern = TrackBrush(dc);
  HGDIOBJ before = SelectObject(dc, pattern ? pattern : GetSysColorBrush(COLOR_SCROLLBAR));
  if (thumbTop == 0 || thumbSize <= 0) {
    PatBlt(dc, track.left, track.top, track.right - track.left, track.bottom - track.top, PATCOPY);
  } else if (vertical) {
    int top = bar.top + thumbTop;
    PatBlt(dc, track.left, track.top, track.right - track.left, top - track.top, PATCOPY);
    PatBlt(dc, track.left, top + thumbSize, track.right - track.left,
           track.bottom - top - thumbSize, PATCOPY);
    RECT thumb = {track.left, top, track.right, top + thumbSize};
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  } else {
    int left = bar.left + thumbTop;
    PatBlt(dc, track.left, track.top, left - track.left, track.bottom - track.top, PATCOPY);
    PatBlt(dc, left + thumbSize, track.top, track.right - left - thumbSize,
           track.bottom - track.top, PATCOPY);
    RECT thumb = {left, track.top, left + thumbSize, track.bottom};
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
  SelectObject(dc, before);
  if (pattern) DeleteObject(pattern);
}

// Everything the list shows, into `dc` whose origin is the window's corner.
void DrawWhole(HWND list, HDC dc, const RECT& window, const RECT& client) {
  LONG style = GetWindowLongA(list, GWL_STYLE);
  LONG exStyle = GetWindowLongA(list, GWL_EXSTYLE);
  RECT frame = {0, 0, window.right - window.left, window.bottom - window.top};
  if (style & WS_BORDER) {
    HBRUSH line = GetSysColorBrush(COLOR_WINDOWFRAME);
    RECT edges[4] = {{0, 0, frame.right, 1},
                     {0, frame.bottom - 1, frame.right, frame.bottom},
                     {0, 0, 1, frame.bottom},
                     {frame.right - 1, 0, frame.right, frame.bottom}};
    for (const RECT& edge : edges) FillRect(dc, &edge, line);
    InflateRect(&frame, -1, -1);
  }
  if (exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);

  // Where both bars show, each reaches one pixel into the corner between
  // them, and the rest of the corner has the face colour.
  RECT vertical, horizontal;
  if (style & WS_VSCROLL) DrawBar(list, dc, OBJID_VSCROLL, window, vertical);
  if (style & WS_HSCROLL) DrawBar(list, dc, OBJID_HSCROLL, window, horizontal);
  if ((style & WS_VSCROLL) && (style & WS_HSCROLL) && !IsRectEmpty(&vertical) &&
      !IsRectEmpty(&horizontal)) {
    RECT corner = {horizontal.right, vertical.bottom, vertical.right, horizontal.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }

  // The lines are drawn as on the window: shifted to the client area and
  // cut at its edges, which a line scrolled sideways reaches beyond.
  POINT origin;
  int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  SetViewportOrgEx(dc, client.left, client.top, &origin);
  SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  RestoreDC(dc, saved);
}

}  // namespace

bool PaintListWindow(HWND list, const RECT* uncovered) {
  if (!IsWindowVisible(list)) return false;
  RECT window, client;
  GetWindowRect(list, &window);
  GetClientRect(list, &client);
  POINT corner = {0, 0};
  ClientToScreen(list, &corner);
  OffsetRect(&client, corner.x - window.left, corner.y - window.top);
  int width = window.right - window.left, height = window.bottom - window.top;
  // With a strip to cover, the copy goes through the parent's DC, which does
  // not leave out its children, and reaches down over the strip too; the
  // list's window corner stands at `at` in it.
  HWND parent = uncovered ? GetParent(list) : nullptr;
  if (uncovered && !parent) return false;
  POINT at = {0, 0};
  RECT strip = {};  // in the parent's client coordinates
  int area = height;
  if (parent) {
    at = {window.left, window.top};
    ScreenToClient(parent, &at);
    strip = *uncovered;
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&strip), 2);
    if (uncovered->bottom - window.top > area) area = uncovered->bottom - window.top;
  }
  HDC screen = parent ? GetDCEx(parent, nullptr, DCX_CACHE) : GetWindowDC(list);
  if (!screen) return false;
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, width, area) : nullptr;
  bool painted = false;
  if (bitmap) {
    HGDIOBJ before = SelectObject(memory, bitmap);
    // The theme's parts are blended onto what lies beneath them, so the
    // bitmap starts as the window stands, as the platform's paint would.
    BitBlt(memory, 0, 0, width, area, screen, at.x, at.y, SRCCOPY);
    if (parent) {
      // The strip gets the parent's own background, in its coordinates.
      int saved = SaveDC(memory);
      SetViewportOrgEx(memory, -at.x, -at.y, nullptr);
      IntersectClipRect(memory, strip.left, strip.top, strip.right, strip.bottom);
      SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
      RestoreDC(memory, saved);
    }
    DrawWhole(list, memory, window, client);
    painted = BitBlt(screen, at.x, at.y, width, area, memory, 0, 0, SRCCOPY) != FALSE;
    SelectObject(memory, before);
    DeleteObject(bitmap);
  }
  if (painted && parent) ValidateRect(parent, &strip);
  if (memory) DeleteDC(memory);
  ReleaseDC(parent ? parent : list, screen);
  return painted;
}
