// The Linux stand-in for the part of Win32 that booksearch and its native
// tests use: resource lookup in the program image, a dialog built from a
// compiled template, edit fields, list boxes and a text measure. How the
// dialog manager lays out and styles the template's controls is left to the
// real platform, and tested there (tests/window under Wine).
//
// Only the names used are declared, with the Win32 values. Handles are
// pointers to distinct incomplete types so that mixing them up does not
// compile. Differences from the real controls are noted where they matter
// to a caller; the measures are fixed so that native tests are exact:
//   - dialog units: one horizontal unit is 2 pixels, one vertical unit 2
//     pixels (base units 8 x 16);
//   - text: every byte is 6 pixels wide, a space or a comma 3 pixels; every
//     line is 16 pixels high, which is also a list box's line height;
//   - a list box has no border; its horizontal scroll bar, 17 pixels high,
//     shows while its extent is wider than the list (with redrawing on) and
//     then, as under Wine, the list cuts itself to its last whole line each
//     time its client height changes, and never grows back by itself.
#pragma once

#include <stddef.h>
#include <stdint.h>

/* ------------------------------------------------------------- types */

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;

struct HWND__;
struct HINSTANCE__;
struct HRSRC__;
struct HDC__;
struct HRGN__;
typedef HWND__* HWND;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef HRSRC__* HRSRC;
typedef HDC__* HDC;
typedef HRGN__* HRGN;
typedef void* HGLOBAL;
typedef void* HGDIOBJ;
typedef HGDIOBJ HBITMAP;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *LPSIZE;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

#define WINAPI
#define CALLBACK

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

#define TRUE 1
#define FALSE 0

#define MAKEINTRESOURCEA(i) ((LPSTR)(UINT_PTR)(WORD)(i))
#define IS_INTRESOURCE(p) (((UINT_PTR)(p) >> 16) == 0)
#define RT_DIALOG MAKEINTRESOURCEA(5)

#define LOWORD(l) ((WORD)((UINT_PTR)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((UINT_PTR)(l) >> 16) & 0xFFFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | ((DWORD)((WORD)(hi))) << 16))
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))

/* ---------------------------------------------------------- messages */

#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_ERASEBKGND 0x0014
#define WM_NCPAINT 0x0085
#define WM_PRINTCLIENT 0x0318
#define PRF_CLIENT 0x00000004L
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114

#define SC_CLOSE 0xF060

#define IDOK 1
#define IDCANCEL 2

#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400

#define LBN_SELCHANGE 1

#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_RESETCONTENT 0x0184
#define LB_SETCURSEL 0x0186
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_GETTOPINDEX 0x018E
#define LB_SETTABSTOPS 0x0192
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_GETITEMHEIGHT 0x01A1
#define LB_ERR (-1)

/* ------------------------------------------------------------ styles */

#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_TABSTOP 0x00010000L

#define DS_SETFONT 0x40L

#define LBS_USETABSTOPS 0x0080L

#define SB_LEFT 6

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010

#define SW_HIDE 0
#define SW_SHOW 5

/* -------------------------------------------------------- operations */

// C linkage, as the system's own: a link-time wrap (--wrap=SendMessageA)
// names them as they are written.
#ifdef __cplusplus
extern "C" {
#endif

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// Kernel: the program image and its resources. The image is the compiled
// resource file linked into the executable (platform_embed_resources).
HMODULE GetModuleHandleA(LPCSTR moduleName);
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);

// Dialogs. DialogBoxParamA has no user to wait for: after the dialog's
// initialisation it fires timers until EndDialog is called; when none is
// left the run can never end and it returns -1 instead of waiting forever.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam);
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);

// Windows.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL ShowWindow(HWND window, int command);
HWND GetFocus(void);
HWND GetActiveWindow(void);
int GetWindowTextA(HWND window, LPSTR buffer, int size);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
// Only a control's size; flags other than these are not known.
BOOL SetWindowPos(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// Screen to dialog and back: a control's points count from the dialog's.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);

// Window procedures. The stand-in's controls answer their messages in
// SendMessageA itself: a procedure set on one is kept, never called.
// DefWindowProcA knows only WM_SETREDRAW, which shows or hides the window
// from drawing (WS_VISIBLE) as the real one does.
#define GWLP_WNDPROC (-4)
#define GWLP_USERDATA (-21)
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// Drawing: only measuring. Nothing is drawn, so WM_SETREDRAW changes nothing
// and RedrawWindow only checks its window.
#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_UPDATENOW 0x0100
#define RDW_NOERASE 0x0020
#define RDW_FRAME 0x0400
#define RDW_VALIDATE 0x0008
#define RDW_NOFRAME 0x0800
BOOL RedrawWindow(HWND window, const RECT* update, HRGN region, UINT flags);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC context);
BOOL GetTextExtentPoint32A(HDC context, LPCSTR text, int length, LPSIZE size);

// Painting into a bitmap: the calls exist, nothing is drawn.
typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
} PAINTSTRUCT;
#define SRCCOPY 0x00CC0020
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC CreateCompatibleDC(HDC context);
HBITMAP CreateCompatibleBitmap(HDC context, int width, int height);
HGDIOBJ SelectObject(HDC context, HGDIOBJ object);
BOOL BitBlt(HDC to, int x, int y, int width, int height, HDC from, int fromX, int fromY,
            DWORD operation);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC context);

#ifdef __cplusplus
}
#endif
