// Internals shared by the stand-in's sources: the window record behind an
// HWND, the resource entry behind an HRSRC, and the few helpers that cross
// file boundaries.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

/* ------------------------------------------------------------ windows */

enum class WindowKind { kDialog, kEdit, kStatic, kListBox };

struct HWND__ {
  WindowKind kind = WindowKind::kDialog;
  HWND parent = nullptr;
  std::vector<HWND> children;  // template order
  DWORD style = 0;
  int id = 0;
  RECT rect = {};  // in pixels; screen for a dialog, the dialog's client area for a control
  std::string text;
  LONG_PTR windowProc = 0, userData = 0;  // kept, never called

  // Dialog.
  DLGPROC proc = nullptr;
  bool ended = false;
  INT_PTR result = 0;

  // List box.
  std::vector<std::string> lines;
  int selection = LB_ERR;
  int topIndex = 0;
  int extent = 0;
  bool redraw = true;
  bool horizontalBar = false;
};

constexpr int kBaseUnitX = 8;    // pixels per 4 horizontal dialog units
constexpr int kBaseUnitY = 16;   // pixels per 8 vertical dialog units
constexpr int kLineHeight = 16;  // text height and list box line height
constexpr int kScrollBarHeight = 17;

// A list box's client height: its window less the horizontal bar.
int ClientHeight(HWND window);
// What a list box does when its client height has changed: cut itself to
// its last whole line.
void CutToWholeLines(HWND list);

// Creates a window as a child of parent (or a top-level one); the caller
// fills in what the kind needs. Every window is registered until destroyed.
HWND NewWindow(WindowKind kind, HWND parent);

// Message handling of the predefined control classes. Each returns the
// message's result.
LRESULT EditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TextMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Builds a dialog from an extended dialog template; none if the template is
// not one or names a class the stand-in lacks. The dialog starts hidden;
// visible tells whether the template asks to be shown.
HWND BuildDialog(const unsigned char* data, DWORD size, DLGPROC proc, bool& visible);

// Moves the keyboard focus; the stand-in has no keyboard, so only the
// dialog's initialisation does this.
void SetFocusTo(HWND window);

// Fires one timer; false when none is set.
bool DeliverOne();

// The byte a window keeps for a UTF-16 unit of a template or resource name:
// the program's texts hold Latin-1 letters only, which Windows-1252 keeps as
// they are; anything else becomes '?'.
inline char ByteOfUnit(WORD unit) { return unit < 0x100 ? char(unit) : '?'; }

/* ---------------------------------------------------------- resources */

// The compiled resource file of the program, linked in as bytes by
// platform_embed_resources (see platform/CMakeLists.txt).
extern const unsigned char moduleResources[];
extern const size_t moduleResourcesSize;

struct HRSRC__ {
  WORD typeId = 0;       // ordinal type, or 0 when typeName is used
  std::string typeName;  // upper case
  WORD nameId = 0;
  std::string nameText;
  const unsigned char* data = nullptr;
  DWORD size = 0;
};
