// The program's own entry, natively on the stand-in with the shipped book in
// its image: LoadBookData, the dialog made and initialised, then (with no
// user to wait for) the end. footprint.sh measures its peak memory.
#include "window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

int main() {
  int result = WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), 0);
  return result == -1 ? 0 : result;  // -1: the stand-in had nothing left to deliver
}
