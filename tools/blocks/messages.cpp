// Error texts: formatting and readable quoting of block text.

#include "messages.h"

#include <cstdarg>
#include <cstdio>

#include "cp1252.h"

namespace blocks {

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  // Measures the text without writing any; this pass uses up args, hence the copy for the second.
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // The extra byte is for the closing NUL, which lands on the string's own terminator.
  if (n > 0) std::vsnprintf(&out[0], out.size() + 1, format, again);
  va_end(again);
  return out;
}

std::string Quote(const std::string& cp1252) {
  const size_t kKeep = 40;
  std::string text = cp1252;
  // A shortened text is 40 + 3 + 40 = 83 bytes, so cutting starts at 84, and before escaping, so
  // no \xNN is split.
  if (text.size() > 2 * kKeep + 3) {
    text = text.substr(0, kKeep) + "..." + text.substr(text.size() - kKeep);
  }
  std::string shown;
  for (unsigned char b : text) {
    if (b < 0x20 || b == 0x7F) {
      shown += Format("\\x%02X", b);
    } else {
      shown += static_cast<char>(b);
    }
  }
  return "\"" + Cp1252ToUtf8(shown) + "\"";
}

}  // namespace blocks
