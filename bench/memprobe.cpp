// A Win32 console helper for footprint.sh: starts a program, waits until
// its window is idle (the dialog up and waiting for input), reads the
// process's memory counters, then ends it. Prints one line of figures in
// bytes:  peak_working_set working_set peak_private private
#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: memprobe PROGRAM.exe\n");
    return 2;
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(argv[1], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "memprobe: cannot start %s (%lu)\n", argv[1], GetLastError());
    return 1;
  }
  DWORD idle = WaitForInputIdle(process.hProcess, 20000);
  Sleep(500);  // let the first paint settle
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  BOOL ok = GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters);
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 5000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (idle != 0 || !ok) {
    std::fprintf(stderr, "memprobe: no idle window or no counters (%lu, %d)\n", idle, ok);
    return 1;
  }
  std::printf("%lu %lu %lu %lu\n", static_cast<unsigned long>(counters.PeakWorkingSetSize),
              static_cast<unsigned long>(counters.WorkingSetSize),
              static_cast<unsigned long>(counters.PeakPagefileUsage),
              static_cast<unsigned long>(counters.PagefileUsage));
  return 0;
}
