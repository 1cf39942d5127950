// Internals shared by the stand-in's sources: the window record behind an
// HWND, the resource entry behind an HRSRC, and the few helpers that cross
// file boundaries.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

/* ------------------------------------------------------------ windows */

enum class WindowKind { kDialog, kButton, kEdit, kStatic, kListBox };

struct HWND__ {
  WindowKind kind = WindowKind::kDialog;
  HWND parent = nullptr;
  std::vector<HWND> children;  // stacking order, first on top
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  RECT rect = {};   // window rectangle; parent client coordinates, screen for a dialog
  RECT frame = {};  // widths of the non-client area on each side
  std::string text;

  // Dialog.
  DLGPROC proc = nullptr;
  bool ended = false;
  INT_PTR result = 0;

  // List box.
  DWORD scrollBars = 0;  // the bars it may show, as styles
  std::vector<std::string> lines;
  int selection = LB_ERR;
  int topIndex = 0;
  int extent = 0;
};

constexpr int kBaseUnitX = 8;    // pixels per 4 horizontal dialog units
constexpr int kBaseUnitY = 16;   // pixels per 8 vertical dialog units
constexpr int kLineHeight = 16;  // text height and list box line height

// Creates a window as a child of parent (or a top-level one); the caller
// fills in what the kind needs. Every window is registered until destroyed.
HWND NewWindow(WindowKind kind, HWND parent);

// Sends WM_COMMAND with a notification code from a control to its parent.
void NotifyParent(HWND control, WORD code);

// Copies a window's text the way WM_GETTEXT does; the count copied.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer);

// Message handling of the predefined control classes. Each returns the
// message's result.
LRESULT EditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TextMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows a list box's scroll bars, in its style, only while its lines or its
// horizontal extent exceed what it shows.
void UpdateScrollBars(HWND list);

// Builds a dialog from an extended dialog template; none if the template is
// not one or names a class the stand-in lacks. The dialog starts hidden;
// visible tells whether the template asks to be shown.
HWND BuildDialog(const unsigned char* data, DWORD size, DLGPROC proc, bool& visible);

// Moves the keyboard focus; the stand-in has no keyboard, so only the
// dialog's initialisation does this.
void SetFocusTo(HWND window);

// Delivers one posted message or fires one timer; false when neither is left.
bool DeliverOne();

// The Windows-1252 byte for a UTF-16 code unit; '?' where there is none.
unsigned char AnsiFromUnicode(unsigned code);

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
  WORD language = 0;
  const unsigned char* data = nullptr;
  DWORD size = 0;
};
