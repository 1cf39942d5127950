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

// Text as a file holds it (UTF-8, or any bytes: a digest's line, a record
// another program wrote), for a message: in double quotes, on one line and
// shortened in the middle, with what a terminal would act on or show
// misleadingly escaped: control characters and bytes that are no UTF-8 as
// \xNN, C1 controls, line separators and direction marks as \u{NNNN}, the
// quote and the backslash with a backslash.
std::string QuoteRaw(const std::string& bytes);

}  // namespace blocks
