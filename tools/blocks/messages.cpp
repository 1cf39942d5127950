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
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(&out[0], out.size() + 1, format, again);
  va_end(again);
  return out;
}

namespace {

// Quotes are cut to their first and last 40 bytes.
constexpr size_t kKeep = 40;

// Control bytes shown as \xNN.
std::string Escaped(const std::string& text) {
  std::string shown;
  for (unsigned char b : text) {
    if (b < 0x20 || b == 0x7F) {
      shown += Format("\\x%02X", b);
    } else {
      shown += static_cast<char>(b);
    }
  }
  return shown;
}

}  // namespace

std::string Quote(const std::string& cp1252) {
  std::string text = cp1252;
  if (text.size() > 2 * kKeep + 3) {
    text = text.substr(0, kKeep) + "..." + text.substr(text.size() - kKeep);
  }
  return "\"" + Cp1252ToUtf8(Escaped(text)) + "\"";
}

std::string QuoteUtf8(const std::string& utf8) {
  // Cuts move to the start of a character: never into a UTF-8 sequence.
  auto start = [&](size_t at) {
    while (at > 0 && at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
      at--;
    return at;
  };
  std::string text = utf8;
  if (text.size() > 2 * kKeep + 3) {
    text = utf8.substr(0, start(kKeep)) + "..." + utf8.substr(start(utf8.size() - kKeep));
  }
  return "\"" + Escaped(text) + "\"";
}

}  // namespace blocks
