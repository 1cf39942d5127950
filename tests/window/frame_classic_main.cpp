// The frame comparisons in the classic look. The platform draws its scroll
// bars without a theme only while theming is off for the whole session, so
// this program turns it off, runs the comparisons, and writes the session's
// setting back, which every later program of the prefix reads at its start.
// A failing or crashing test is caught by GoogleTest, so the setting is
// always written back.
#include <gtest/gtest.h>
#include <windows.h>
// clang-format off
#include <uxtheme.h>
// clang-format on

#include <cstdio>

namespace {

const char kThemeManager[] = "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";

struct ThemeSetting {
  char value[16] = "";
  DWORD size = 0;
  bool found = false;
};

ThemeSetting ReadThemeSetting() {
  ThemeSetting setting;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kThemeManager, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return setting;
  }
  DWORD type = 0;
  setting.size = sizeof setting.value;
  setting.found =
      RegQueryValueExA(key, "ThemeActive", nullptr, &type, reinterpret_cast<BYTE*>(setting.value),
                       &setting.size) == ERROR_SUCCESS &&
      type == REG_SZ;
  RegCloseKey(key);
  return setting;
}

bool WriteThemeSetting(const ThemeSetting& setting) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kThemeManager, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
    return false;
  }
  LONG done = setting.found
                  ? RegSetValueExA(key, "ThemeActive", 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(setting.value), setting.size)
                  : RegDeleteValueA(key, "ThemeActive");
  RegCloseKey(key);
  return done == ERROR_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ThemeSetting before = ReadThemeSetting();
  EnableTheming(FALSE);
  int failed = RUN_ALL_TESTS();
  if (!WriteThemeSetting(before)) {
    std::fprintf(stderr, "frame_classic_tests: could not write the session's theme setting back\n");
    return 1;
  }
  return failed;
}
