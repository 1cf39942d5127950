// The search dialog on the platform stand-in, driven as typing drives it.
#pragma once

#include <windows.h>

#include <string>

namespace bench {

// Creates the dialog from the program image's template with the real dialog
// procedure; none when the image has no template.
HWND OpenSearchDialog();

// What a keystroke does: the field's text replaced, which makes the field
// report EN_CHANGE and the dialog run its handler before this returns.
void TypeInto(HWND dialog, int id, const char* text);

// The number of lines of a list, and one of them.
int LineCount(HWND dialog, int id);
std::string LineOf(HWND dialog, int id, int index);

}  // namespace bench
