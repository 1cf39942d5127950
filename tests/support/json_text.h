// A UTF-8 text as a JSON string, for the helpers that answer in JSON: expect,
// window_bench_terms and the probe. Header-only and free of the block
// library, since the probe is built with the Windows cross compiler.
#pragma once

#include <cstdio>
#include <string>

// Quotes and backslashes escaped, control characters as \u00XX; every other
// byte as it is.
inline std::string JsonText(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}
