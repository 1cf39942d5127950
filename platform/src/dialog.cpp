// Dialogs built from an extended dialog template (DLGTEMPLATEEX): the
// header, then one 32-bit aligned item per control. Texts are UTF-16 in the
// template and bytes in the windows.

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
  void Skip(DWORD n) {
    if (Has(n)) pos += n;
  }
  void Align() { Skip((4 - pos % 4) % 4); }
  std::string String() {
    std::string text;
    for (WORD unit = Word(); unit != 0 && !failed; unit = Word()) text += ByteOfUnit(unit);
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
  } kClasses[] = {{0x0081, "EDIT", WindowKind::kEdit},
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

// Dialog units to pixels, at the stand-in's fixed base units; a list box
// needs its height to know how many lines it shows.
RECT DialogUnitsToPixels(int x, int y, int cx, int cy) {
  int left = x * kBaseUnitX / 4, top = y * kBaseUnitY / 8;
  return {left, top, left + cx * kBaseUnitX / 4, top + cy * kBaseUnitY / 8};
}

bool ReadControl(TemplateReader& in, HWND dialog) {
  in.Align();
  in.Dword();  // help id
  in.Dword();  // extended style
  DWORD style = in.Dword();
  int x = in.Short(), y = in.Short(), cx = in.Short(), cy = in.Short();
  DWORD id = in.Dword();
  WORD atom, titleOrdinal;
  std::string className = in.StringOrOrdinal(atom);
  std::string title = in.StringOrOrdinal(titleOrdinal);
  in.Skip(in.Word());  // creation data
  WindowKind kind;
  if (in.failed || !ControlKind(atom, className, kind)) return false;
  HWND control = NewWindow(kind, dialog);
  control->id = int(id);
  control->text = title;
  control->style = style;
  control->rect = DialogUnitsToPixels(x, y, cx, cy);
  return true;
}

// The first control that is visible, enabled and a tab stop: it gets the
// focus when the initialisation asks the platform to set it.
HWND FirstTabStop(HWND dialog) {
  for (HWND child : dialog->children) {
    if ((child->style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE)) {
      return child;
    }
  }
  return nullptr;
}

}  // namespace

/* ------------------------------------------------------------- shared */

HWND BuildDialog(const unsigned char* data, DWORD size, DLGPROC proc, bool& visible) {
  TemplateReader in = {data, size};
  WORD version = in.Word();
  WORD signature = in.Word();
  if (in.failed || version != 1 || signature != 0xFFFF) return nullptr;
  in.Dword();  // help id
  in.Dword();  // extended style
  DWORD style = in.Dword();
  int count = in.Word();
  int x = in.Short(), y = in.Short(), cx = in.Short(), cy = in.Short();
  WORD menu, windowClass;
  in.StringOrOrdinal(menu);
  in.StringOrOrdinal(windowClass);
  std::string caption = in.String();
  if ((style & DS_SETFONT) != 0) {
    in.Skip(6);   // point size, weight, italic and character set
    in.String();  // typeface; the stand-in's measures do not depend on it
  }
  if (in.failed) return nullptr;

  visible = (style & WS_VISIBLE) != 0;
  HWND dialog = NewWindow(WindowKind::kDialog, nullptr);
  dialog->style = style & ~DWORD(WS_VISIBLE);
  dialog->text = caption;
  dialog->proc = proc;
  dialog->rect = DialogUnitsToPixels(x, y, cx, cy);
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
  bool visible = false;
  HWND dialog = BuildDialog(resource->data, resource->size, proc, visible);
  if (dialog == nullptr) return nullptr;
  if (SendMessageA(dialog, WM_INITDIALOG, WPARAM(FirstTabStop(dialog)), initParam) &&
      IsWindow(dialog)) {
    SetFocusTo(FirstTabStop(dialog));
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
