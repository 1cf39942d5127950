// Recognising and decoding the encodings of text inputs.

#include "textfile.h"

#include "cp1252.h"
#include "messages.h"

namespace bookindex {

using blocks::Format;

bool ParseEncoding(const std::string& name, TextEncoding& encoding) {
  std::string n;
  // Only ASCII capitals are folded, whatever the locale, so "UTF-8" and "Latin1" match the
  // lower-case names below.
  for (char c : name) n += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
  if (n == "utf-8" || n == "utf8") {
    encoding = TextEncoding::kUtf8;
  } else if (n == "cp1252" || n == "windows-1252" || n == "latin1" || n == "iso-8859-1") {
    encoding = TextEncoding::kCp1252;
  } else {
    // `encoding` keeps the caller's value when the name is unknown.
    return false;
  }
  return true;
}

// Line and column (both from 1, the column in characters) of byte `at`.
static std::string Place(const std::string& bytes, size_t at) {
  size_t line = 1, column = 1, i = 0;
  while (i < at) {
    if (bytes[i] == '\n') {
      line++;
      column = 1;
      i++;
    } else {
      blocks::NextUtf8(bytes, i);
      column++;
    }
  }
  return Format("line %zu, column %zu", line, column);
}

static const char kConvert[] = "; convert it to UTF-8 (iconv -f %s -t UTF-8)";

bool DecodeText(const std::string& bytes, TextEncoding encoding, std::string& utf8,
                std::string& error) {
  // The length is passed explicitly because the UTF-32 marks hold NUL bytes, at which a C string
  // would end.
  auto begins = [&](const char* mark, size_t n) { return bytes.compare(0, n, mark, n) == 0; };
  // Must come before the UTF-16 test: the little-endian UTF-32 mark begins with the UTF-16 one, FF
  // FE.
  if (begins("\xFF\xFE\0\0", 4) || begins("\0\0\xFE\xFF", 4)) {
    error = "the text is UTF-32 (it begins with a byte order mark)" + Format(kConvert, "UTF-32");
    return false;
  }
  if (begins("\xFF\xFE", 2) || begins("\xFE\xFF", 2)) {
    error = Format("the text is UTF-16 (%s-endian, it begins with a byte order mark)",
                   bytes[0] == '\xFF' ? "little" : "big") +
            Format(kConvert, "UTF-16");
    return false;
  }
  // Checked before the encoding is looked at, so NUL bytes are refused in Windows-1252 input too.
  const size_t nul = bytes.find('\0');
  if (nul != std::string::npos) {
    error = Format(
                "%s: a NUL byte: the text looks like UTF-16 without a byte order mark, or is "
                "no text at all",
                Place(bytes, nul).c_str()) +
            Format(kConvert, "UTF-16");
    return false;
  }
  if (encoding == TextEncoding::kCp1252) {
    utf8 = blocks::Cp1252ToUtf8(bytes);
    return true;
  }
  size_t i = begins("\xEF\xBB\xBF", 3) ? 3 : 0;
  const size_t start = i;
  while (i < bytes.size()) {
    const size_t at = i;
    // U+FFFD is the decoder's answer to malformed bytes, but a text may also hold that character
    // itself; its proper encoding, EF BF BD, is let through.
    if (blocks::NextUtf8(bytes, i) == 0xFFFD && bytes.compare(at, 3, "\xEF\xBF\xBD") != 0) {
      error = Format(
          "%s: byte 0x%02X is not UTF-8; a text in Latin-1 or Windows-1252 is read with "
          "--text-encoding cp1252",
          Place(bytes, at).c_str(), static_cast<unsigned char>(bytes[at]));
      return false;
    }
  }
  utf8 = bytes.substr(start);
  return true;
}

std::vector<std::string> SplitPages(const std::string& text) {
  std::vector<std::string> pages;
  size_t start = 0;
  // "a\f\fb\f" gives "a", "" and "b": an empty page in the middle is kept, so later pages keep
  // their numbers. Empty text gives no pages.
  while (start < text.size()) {
    size_t end = text.find('\f', start);
    if (end == std::string::npos) end = text.size();
    pages.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pages;
}

}  // namespace bookindex
