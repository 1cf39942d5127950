// Building a list line in a 1000-byte field: every append is cut at 999
// characters and leaves the line terminated, so no line can overrun.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine.h"

struct LineBuilder {
  char* text;
  uint32_t length;
};

inline LineBuilder StartLine(char* field) {
  field[0] = 0;
  return LineBuilder{field, 0};
}

inline void AppendBytes(LineBuilder& line, const char* bytes, uint32_t n) {
  uint32_t room = kTextSize - 1 - line.length;
  if (n > room) n = room;
  std::memcpy(line.text + line.length, bytes, n);
  line.length += n;
  line.text[line.length] = 0;
}

inline void AppendText(LineBuilder& line, const char* text) {
  AppendBytes(line, text, static_cast<uint32_t>(std::strlen(text)));
}

inline void AppendNumber(LineBuilder& line, uint32_t value) {
  char digits[10];
  int n = 0;
  do {
    digits[sizeof digits - 1 - n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  AppendBytes(line, digits + sizeof digits - n, static_cast<uint32_t>(n));
}
