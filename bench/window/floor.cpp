// The floor of the window benchmark: the cheapest program that makes the
// same list changes as booksearch.exe. It shows booksearch.exe's own dialog
// template (read from that image), so its fields and lists have the same
// styles and sizes, and it searches nothing: every state its lists can take
// was read from booksearch.exe beforehand and is given to it in a file.
//
//   floor BOOKSEARCH.EXE STATES CAPTION Y
//
// The window stands at the left edge, Y pixels from the top of the screen,
// beside booksearch.exe's window rather than over it.
// STATES holds numbered sets of states, each state the four lists after one
// field text (UTF-8, one item a line):
//   set N
//   state FIELD_ID TEXT
//   list LIST_ID SELECTION EXTENT COUNT   then COUNT lines
// The message WM_APP with wParam N makes set N the current one. When a
// field's text changes (typed, or set from outside) the floor looks the text
// up in the current set and brings each list that differs into that state;
// a click on a word line sets the slot's field to the line's word, as
// booksearch.exe does. A list is changed the cheapest way the platform
// allows without showing it half done: kept from drawing, its lines, its
// extent once, redrawing on, its height given back where the platform cut
// it, one paint of frame and lines through a bitmap. A list that is already
// in the state is not touched.
//
// What it repeats of booksearch.exe's paint, and why: the list's height
// given back after the platform's cut (KeepHeight, as KeepListHeight in
// window/listpaint.cpp) and the fill's steps around its lines
// (window/handlers.cpp, window/listpaint.cpp), so that its lists stand and
// move as the program's do; its own paint is a bitmap copy of the client
// area behind a list procedure of its own, the frame left to the platform.
// It shares no code with the program on purpose: the floor must stand alone,
// so that a change of the program's paint is measured against it and cannot
// make the floor cheaper or dearer with it. The control ids and the lists' heights come from data/resource.h,
// where the program takes them too.
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "resource.h"

namespace {

const int kDialog = IDD_SEARCH;
const int kFirstField = IDC_TERM1, kFirstList = IDC_HITS1, kResults = IDC_RESULTS,
          kDistance = IDC_DISTANCE;
const int kHitsHeight = HITS_HEIGHT, kResultsHeight = RESULTS_HEIGHT;  // in dialog units

struct ListState {
  std::vector<std::wstring> lines;
  int selection = -1, extent = 0;
  bool operator==(const ListState& o) const {
    return lines == o.lines && selection == o.selection && extent == o.extent;
  }
};

struct State {
  ListState lists[4];
};

using Key = std::pair<int, std::wstring>;  // field id and its text
std::map<int, std::map<Key, State>> sets;
int currentSet = -1;
ListState shown[4];  // what each list shows now
std::wstring caption;
int top = 0;

std::wstring Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &out[0], n);
  return out;
}

bool ReadStates(const wchar_t* path) {
  FILE* f = _wfopen(path, L"rb");
  if (!f) return false;
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += char(c);
    }
  }
  std::fclose(f);
  int set = -1;
  State* state = nullptr;
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& l = lines[i];
    if (l.compare(0, 4, "set ") == 0) {
      set = std::atoi(l.c_str() + 4);
    } else if (l.compare(0, 6, "state ") == 0) {
      size_t space = l.find(' ', 6);
      if (set < 0 || space == std::string::npos) return false;
      Key key(std::atoi(l.c_str() + 6), Wide(l.substr(space + 1)));
      state = &sets[set][key];
    } else if (l.compare(0, 5, "list ") == 0) {
      int id, selection, extent, count;
      if (!state ||
          std::sscanf(l.c_str() + 5, "%d %d %d %d", &id, &selection, &extent, &count) != 4 ||
          id < kFirstList || id > kResults || i + count >= lines.size()) {
        return false;
      }
      ListState& list = state->lists[id - kFirstList];
      list.selection = selection, list.extent = extent;
      list.lines.clear();
      for (int n = 0; n < count; n++) list.lines.push_back(Wide(lines[++i]));
    } else if (!l.empty()) {
      return false;
    }
  }
  return true;
}

// The template's height cut to whole lines with the bars the list has now.
void KeepHeight(HWND dialog, HWND list) {
  RECT frame, client,
      height = {0, 0, 0, GetDlgCtrlID(list) == kResults ? kResultsHeight : kHitsHeight};
  GetWindowRect(list, &frame);
  GetClientRect(list, &client);
  MapDialogRect(dialog, &height);
  int line = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  int edges = (frame.bottom - frame.top) - client.bottom;
  int wanted = height.bottom;
  if (line > 0 && height.bottom - edges > line) wanted -= (height.bottom - edges) % line;
  if (frame.bottom - frame.top != wanted) {
    SetWindowPos(list, nullptr, 0, 0, frame.right - frame.left, wanted,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Show(HWND dialog, int index, const ListState& want) {
  if (shown[index] == want) return;
  HWND list = GetDlgItem(dialog, kFirstList + index);
  RECT before, after;
  GetWindowRect(list, &before);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  DefWindowProcW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::wstring& line : want.lines) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  if (want.selection >= 0) SendMessageW(list, LB_SETCURSEL, want.selection, 0);
  if (want.extent != shown[index].extent) {
    SendMessageW(list, LB_SETHORIZONTALEXTENT, want.extent, 0);
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  KeepHeight(dialog, list);
  DefWindowProcW(list, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(list, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
  GetWindowRect(list, &after);
  if (after.bottom < before.bottom) {
    RECT strip = {before.left, after.bottom, before.right, before.bottom};
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&strip), 2);
    RedrawWindow(dialog, &strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  shown[index] = want;
}

// The list paints into a bitmap and puts it on the screen in one copy, so
// that no flush of the window to the screen shows it half painted.
WNDPROC listBoxProc = nullptr;

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT || wParam != 0) {
    return CallWindowProcW(listBoxProc, list, message, wParam, lParam);
  }
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(list, &paint);
  RECT client;
  GetClientRect(list, &client);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ before = SelectObject(memory, bitmap);
  CallWindowProcW(listBoxProc, list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectObject(memory, before);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(list, &paint);
  return 0;
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[1024] = L"";
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}

void OnFieldChanged(HWND dialog, int id) {
  auto set = sets.find(currentSet);
  if (set == sets.end()) return;
  auto state = set->second.find(Key(id, TextOf(GetDlgItem(dialog, id))));
  if (state == set->second.end()) return;
  for (int i = 0; i < 4; i++) Show(dialog, i, state->second.lists[i]);
}

void OnLineSelected(HWND dialog, int slot) {
  HWND list = GetDlgItem(dialog, kFirstList + slot);
  LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (index < 0) return;
  std::wstring line(size_t(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
  SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&line[0]));
  if (line[0] == L'[') return;
  std::wstring word = line.substr(0, line.find(L','));
  word = word.c_str();  // up to the terminator when the line has no comma
  SetWindowTextW(GetDlgItem(dialog, kFirstField + slot), word.c_str());
}

INT_PTR CALLBACK FloorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowTextW(dialog, caption.c_str());
      SetWindowPos(dialog, nullptr, 0, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      for (int id = kFirstList; id <= kResults; id++) {
        HWND list = GetDlgItem(dialog, id);
        KeepHeight(dialog, list);
        listBoxProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
      }
      int stop = 50;
      SendMessageW(GetDlgItem(dialog, kResults), LB_SETTABSTOPS, 1,
                   reinterpret_cast<LPARAM>(&stop));
      return TRUE;
    }
    case WM_APP:
      currentSet = int(wParam);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == 1001) EndDialog(dialog, 0);
      if (code == EN_CHANGE && ((id >= kFirstField && id < kFirstList) || id == kDistance)) {
        OnFieldChanged(dialog, id);
      }
      if (code == LBN_SELCHANGE && id >= kFirstList && id < kResults) {
        OnLineSelected(dialog, id - kFirstList);
      }
      return FALSE;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) EndDialog(dialog, 0);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: floor BOOKSEARCH.EXE STATES CAPTION Y\n");
    return 2;
  }
  HMODULE image = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!image) {
    std::fprintf(stderr, "floor: cannot read the image\n");
    return 2;
  }
  if (!ReadStates(argv[2])) {
    std::fprintf(stderr, "floor: cannot read the states\n");
    return 2;
  }
  caption = argv[3];
  top = _wtoi(argv[4]);
  return int(DialogBoxParamW(image, MAKEINTRESOURCEW(kDialog), nullptr, FloorProc, 0));
}
