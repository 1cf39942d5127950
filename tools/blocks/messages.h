// Building the developer-facing error texts of the blocks library.
#pragma once

#include <string>

namespace blocks {

// printf-style formatting into a std::string.
// clang knows no gnu_printf; MinGW's g++ needs it to check C99 formats.
#if defined(__clang__)
#define BLOCKS_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define BLOCKS_PRINTF_FORMAT __attribute__((format(gnu_printf, 1, 2)))
#endif
std::string Format(const char* format, ...) BLOCKS_PRINTF_FORMAT;

// A Windows-1252 word or heading in double quotes, as UTF-8, with control
// bytes shown as \xNN and long texts shortened in the middle.
std::string Quote(const std::string& cp1252);

// The same for UTF-8 text (a PDF's running lines and labels), as it is.
std::string QuoteUtf8(const std::string& utf8);

}  // namespace blocks
