// The builder's text inputs (page texts, headings files) as UTF-8.
#pragma once

#include <string>
#include <vector>

namespace bookindex {

enum class TextEncoding { kUtf8, kCp1252 };

// The encoding named by an option value: "utf-8", or "cp1252" (also
// "windows-1252", "latin1", "iso-8859-1", all read as Windows-1252). False
// for any other name.
bool ParseEncoding(const std::string& name, TextEncoding& encoding);

// The UTF-8 form of a text file's bytes, a leading byte order mark dropped.
// Refuses, with `error` saying what the text is and how to go on, UTF-16
// and UTF-32 (by their byte order marks, or NUL bytes), and in UTF-8 the
// first byte that is not UTF-8, by line and column (in characters).
bool DecodeText(const std::string& bytes, TextEncoding encoding, std::string& utf8,
                std::string& error);

// Splits text at form feeds into pages; a final form feed ends the last
// page rather than beginning an empty one.
std::vector<std::string> SplitPages(const std::string& text);

}  // namespace bookindex
