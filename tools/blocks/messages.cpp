// Error texts: formatting and readable quoting of block text.

#include "messages.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "cp1252.h"

namespace blocks {

// Formats twice: the first pass writes nothing and returns the length, the second fills a string
// of that size. The first pass uses up its argument list, so the second needs the copy. An empty
// result or a formatting error gives an empty string.
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // The extra byte is room for the terminating zero; without it the last character would be lost.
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
  // A cut text is 40 + 3 + 40 = 83 bytes, so one of up to 83 stays whole. Cutting before escaping
  // keeps a \xNN from being split.
  if (text.size() > 2 * kKeep + 3) {
    text = text.substr(0, kKeep) + "..." + text.substr(text.size() - kKeep);
  }
  return "\"" + Cp1252ToUtf8(Escaped(text)) + "\"";
}

std::string QuoteRaw(const std::string& bytes) {
  const size_t kKeep = 40;
  // The cut below counts pieces, not bytes, so it can split neither an escape nor a character of
  // several bytes.
  std::vector<std::string> shown;  // one piece a character
  for (size_t i = 0; i < bytes.size();) {
    const size_t at = i;
    const char32_t c = NextUtf8(bytes, i);
    const unsigned char b = static_cast<unsigned char>(bytes[at]);
    if (i - at == 1 && (b < 0x20 || b >= 0x7F)) {
      shown.push_back(Format("\\x%02X", b));
    } else if ((c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
               (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) {
      shown.push_back(Format("\\u{%04X}", static_cast<unsigned>(c)));
    } else if (c == '"' || c == '\\') {
      // With its own backslashes doubled, text that spells out \x41 can't be taken for an escaped
      // byte.
      shown.push_back(std::string("\\") + static_cast<char>(c));
    } else {
      shown.push_back(bytes.substr(at, i - at));
    }
  }
  std::string out = "\"";
  for (size_t k = 0; k < shown.size(); k++) {
    if (shown.size() > 2 * kKeep + 3 && k >= kKeep && k < shown.size() - kKeep) {
      if (k == kKeep) out += "...";
      continue;
    }
    out += shown[k];
  }
  return out + "\"";
}

}  // namespace blocks
