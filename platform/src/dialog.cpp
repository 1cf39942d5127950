// Dialogs built from an extended dialog template (DLGTEMPLATEEX): the
// header, then one 32-bit aligned item per control. Texts are UTF-16 in the
// template and Windows-1252 in the windows.

#include <cstring>
#include <string>

#include "stand_in.h"

namespace {

/* ------------------------------------------------------ the template */

// Reads the template within its bounds; a read past the end sets failed.
struct TemplateReader {
  const unsigned char* data;
  DWORD size;
  DWORD pos = 0;
  bool failed = false;

  bool Has(DWORD n) {
    if (pos > size || size - pos < n) failed = true;
    return !failed;
  }
  WORD Word() {
    if (!Has(2)) return 0;
    WORD w = WORD(data[pos] | data[pos + 1] << 8);
    pos += 2;
    return w;
  }
  DWORD Dword() {
    DWORD lo = Word();
    return lo | DWORD(Word()) << 16;
  }
  short Short() { return short(Word()); }
  void Align() {
    while (pos % 4 != 0 && !failed) {
      if (Has(1)) pos++;
    }
  }
  std::string String() {
    std::string text;
    for (WORD unit = Word(); unit != 0 && !failed; unit = Word())
      text += char(AnsiFromUnicode(unit));
    return text;
  }
  // A class, menu or title field: an ordinal after 0xFFFF, or a string.
  std::string StringOrOrdinal(WORD& ordinal) {
    ordinal = 0;
    if (Has(2) && data[pos] == 0xFF && data[pos + 1] == 0xFF) {
      pos += 2;
      ordinal = Word();
      return std::string();
    }
    return String();
  }
};

// The kind of a control from its class, given as an atom or by name.
bool ControlKind(WORD atom, const std::string& name, WindowKind& kind) {
  static const struct {
    WORD atom;
    const char* name;
    WindowKind kind;
  } kClasses[] = {{0x0080, "BUTTON", WindowKind::kButton},
                  {0x0081, "EDIT", WindowKind::kEdit},
                  {0x0082, "STATIC", WindowKind::kStatic},
                  {0x0083, "LISTBOX", WindowKind::kListBox}};
  std::string upper;
  for (char c : name) upper += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  for (const auto& c : kClasses) {
    if ((atom != 0 && atom == c.atom) || (atom == 0 && upper == c.name)) {
      kind = c.kind;
      return true;
    }
  }
  return false;
}

int MulDiv(int value, int numerator, int denominator) {
  long long product = (long long)value * numerator;
  long long half = denominator / 2;
  return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

RECT DialogUnitsToPixels(int x, int y, int cx, int cy) {
  int left = MulDiv(x, kBaseUnitX, 4);
  int top = MulDiv(y, kBaseUnitY, 8);
  return {left, top, left + MulDiv(cx, kBaseUnitX, 4), top + MulDiv(cy, kBaseUnitY, 8)};
}

// A list box without LBS_NOINTEGRALHEIGHT shows whole lines only: its
// height shrinks to the last whole line, as the real one does.
void FitWholeLines(HWND list) {
  if ((list->style & LBS_NOINTEGRALHEIGHT) != 0) return;
  int client = list->rect.bottom - list->rect.top - list->frame.top - list->frame.bottom;
  if (client > kLineHeight) list->rect.bottom -= client % kLineHeight;
}

void SetFrame(HWND window, int width, int caption) {
  window->frame = {width, width + caption, width, width};
}

bool ReadControl(TemplateReader& in, HWND dialog) {
  in.Align();
  in.Dword();  // help id
  DWORD exStyle = in.Dword();
  DWORD style = in.Dword();
  int x = in.Short(), y = in.Short(), cx = in.Short(), cy = in.Short();
  DWORD id = in.Dword();
  WORD atom, titleOrdinal;
  std::string className = in.StringOrOrdinal(atom);
  std::string title = in.StringOrOrdinal(titleOrdinal);
  WORD extra = in.Word();
  if (in.Has(extra)) in.pos += extra;
  WindowKind kind;
  if (in.failed || !ControlKind(atom, className, kind)) return false;
  HWND control = NewWindow(kind, dialog);
  control->id = int(id);
  control->text = title;
  control->rect = DialogUnitsToPixels(x, y, cx, cy);
  // What the dialog manager and the controls make of the template's bits:
  // no control notifies its parent of its creation; an edit field or list
  // box draws its border as a sunken client edge; a list box shows its
  // scroll bars only while it needs them.
  exStyle |= WS_EX_NOPARENTNOTIFY;
  bool edged = kind == WindowKind::kEdit || kind == WindowKind::kListBox;
  if ((style & WS_BORDER) != 0 && edged) {
    style &= ~DWORD(WS_BORDER);
    exStyle |= WS_EX_CLIENTEDGE;
    SetFrame(control, 2, 0);
  } else if ((style & WS_BORDER) != 0) {
    SetFrame(control, 1, 0);
  }
  control->style = style;
  control->exStyle = exStyle;
  if (kind == WindowKind::kListBox) {
    FitWholeLines(control);
    control->scrollBars = style & (WS_VSCROLL | WS_HSCROLL);
    UpdateScrollBars(control);
  }
  return true;
}

}  // namespace

/* ------------------------------------------------------------- shared */

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones map to the C1
// control of the same value, as the system's own conversion does.
unsigned char AnsiFromUnicode(unsigned code) {
  static const unsigned short kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80..0x87
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88..0x8F
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90..0x97
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98..0x9F
  };
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return (unsigned char)code;
  for (int i = 0; i < 32; i++) {
    if (kHigh[i] == code) return (unsigned char)(0x80 + i);
  }
  return '?';
}

HWND BuildDialog(const unsigned char* data, DWORD size, DLGPROC proc, bool& visible) {
  TemplateReader in = {data, size};
  WORD version = in.Word();
  WORD signature = in.Word();
  if (in.failed || version != 1 || signature != 0xFFFF) return nullptr;
  in.Dword();  // help id
  DWORD exStyle = in.Dword();
  DWORD style = in.Dword();
  int count = in.Word();
  int x = in.Short(), y = in.Short(), cx = in.Short(), cy = in.Short();
  WORD menu, windowClass;
  in.StringOrOrdinal(menu);
  in.StringOrOrdinal(windowClass);
  std::string caption = in.String();
  if ((style & DS_SETFONT) != 0) {
    in.Word();    // point size
    in.Word();    // weight
    in.Word();    // italic, character set
    in.String();  // typeface; the stand-in's measures do not depend on it
  }
  if (in.failed) return nullptr;

  visible = (style & WS_VISIBLE) != 0;
  HWND dialog = NewWindow(WindowKind::kDialog, nullptr);
  // Every dialog is drawn three-dimensional and clips its siblings.
  dialog->style = (style & ~DWORD(WS_VISIBLE)) | DS_3DLOOK | WS_CLIPSIBLINGS;
  dialog->exStyle = exStyle;
  dialog->text = caption;
  dialog->proc = proc;
  if ((style & WS_CAPTION) == WS_CAPTION) SetFrame(dialog, 3, 20);
  RECT client = DialogUnitsToPixels(x, y, cx, cy);
  dialog->rect = {client.left, client.top, client.right + dialog->frame.left + dialog->frame.right,
                  client.bottom + dialog->frame.top + dialog->frame.bottom};
  for (int i = 0; i < count; i++) {
    if (!ReadControl(in, dialog)) {
      DestroyWindow(dialog);
      return nullptr;
    }
  }
  return dialog;
}

/* --------------------------------------------------------- operations */

// The template's own WS_VISIBLE shows the dialog after its initialisation.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND, DLGPROC proc,
                        LPARAM initParam) {
  HRSRC resource = FindResourceA(instance, templateName, RT_DIALOG);
  if (resource == nullptr || proc == nullptr) return nullptr;
  const unsigned char* data =
      static_cast<const unsigned char*>(LockResource(LoadResource(instance, resource)));
  bool visible = false;
  HWND dialog = BuildDialog(data, SizeofResource(instance, resource), proc, visible);
  if (dialog == nullptr) return nullptr;
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (SendMessageA(dialog, WM_INITDIALOG, WPARAM(first), initParam) && IsWindow(dialog)) {
    SetFocusTo(GetNextDlgTabItem(dialog, nullptr, FALSE));
  }
  if (visible && IsWindow(dialog) && !dialog->ended) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : nullptr;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam) {
  HWND dialog = CreateDialogParamA(instance, templateName, owner, proc, initParam);
  if (dialog == nullptr) return -1;
  if (!dialog->ended) ShowWindow(dialog, SW_SHOW);
  while (IsWindow(dialog) && !dialog->ended && DeliverOne()) {
  }
  if (!IsWindow(dialog)) return -1;
  INT_PTR result = dialog->ended ? dialog->result : -1;
  DestroyWindow(dialog);
  return result;
}

// Ends the modal run, or for a modeless dialog only hides it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (!IsWindow(dialog) || dialog->kind != WindowKind::kDialog) return FALSE;
  dialog->ended = true;
  dialog->result = result;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  if (!IsWindow(dialog)) return nullptr;
  for (HWND child : dialog->children) {
    if (child->id == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND control) { return IsWindow(control) ? control->id : 0; }

// The next (or previous) control that is visible, enabled and a tab stop,
// going round; the control itself when no other qualifies.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  const std::vector<HWND>& children = dialog->children;
  int n = int(children.size());
  if (n == 0) return nullptr;
  int start = previous ? 0 : n - 1;
  for (int i = 0; i < n; i++) {
    if (children[i] == control) start = i;
  }
  int step = previous ? n - 1 : 1;
  for (int k = 1; k <= n; k++) {
    HWND candidate = children[(start + k * step) % n];
    if ((candidate->style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE)) {
      return candidate;
    }
  }
  return control;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!IsWindow(dialog) || dialog->kind != WindowKind::kDialog) return FALSE;
  rect->left = MulDiv(rect->left, kBaseUnitX, 4);
  rect->right = MulDiv(rect->right, kBaseUnitX, 4);
  rect->top = MulDiv(rect->top, kBaseUnitY, 8);
  rect->bottom = MulDiv(rect->bottom, kBaseUnitY, 8);
  return TRUE;
}
