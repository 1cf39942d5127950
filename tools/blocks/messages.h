// Building the developer-facing error texts of the blocks library.
#pragma once

#include <string>

namespace blocks {

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

// A Windows-1252 word or heading in double quotes, as UTF-8, with control
// bytes shown as \xNN and long texts shortened in the middle.
std::string Quote(const std::string& cp1252);

}  // namespace blocks
