// Windows-1252, the code page of every text in the blocks, to and from UTF-8,
// the encoding of the tools' inputs and messages.
#pragma once

#include <cstddef>
#include <string>

namespace blocks {

// The UTF-8 form of Windows-1252 bytes. The five bytes the code page leaves
// undefined become the C1 controls of the same value.
std::string Cp1252ToUtf8(const std::string& text);

// The Windows-1252 form of UTF-8 text. A character the code page lacks, and
// every malformed UTF-8 sequence, becomes `replacement`; the number of such
// replacements is returned.
size_t Utf8ToCp1252(const std::string& text, std::string& out, char replacement = '?');

// UTF-8 text with each letter written as a base letter and a combining mark
// ("u" U+0308) composed into the one character (U+00FC), as NFC has it, for
// the letters Windows-1252 has; other text is left as it is. A table of
// those 58 letters, not a Unicode library: a text composed so maps to
// Windows-1252 without '?' wherever it can.
std::string ComposeLatin(const std::string& utf8);

// The Windows-1252 byte of a Unicode code point, or -1 when it has none.
int Cp1252ByteOf(char32_t codePoint);

// Reads one UTF-8 character at text[i], advancing i. A malformed sequence
// gives U+FFFD and advances by one byte.
char32_t NextUtf8(const std::string& text, size_t& i);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace blocks
