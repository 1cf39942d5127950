// The lengths a caption and a heading may have: a caption is one line of a
// window's title bar, and a range line shows three headings at once.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "blocks.h"
#include "outline.h"

namespace bookindex {

// Characters of a caption: a Windows-1252 byte each (blocks::kCaptionLimit).
constexpr size_t kCaptionLimit = blocks::kCaptionLimit;
// Characters of one heading's title, so that a chapter, a section and a
// subsection of this length, with their numbers, fit a range line together.
constexpr size_t kTitleLimit = 300;

// The number of characters of UTF-8 text.
size_t CharacterCount(const std::string& utf8);

// A text cut to at most `limit` characters, ending in "..." (U+2026) where it
// was cut; unchanged when it is short enough.
std::string CutText(const std::string& utf8, size_t limit);

// Empty for a --caption that can be a window's caption: UTF-8 with a visible
// character (not only spaces of any width or format characters), without
// control characters, at most kCaptionLimit characters once composed
// (blocks::ComposeLatin). Otherwise why not.
std::string CaptionFault(const std::string& caption);

// Cuts every title longer than kTitleLimit characters. Returns how many
// were cut, with the first one's page and original length.
int CutTitles(std::vector<OutlineEntry>& entries, int& firstPage, size_t& firstLength);

}  // namespace bookindex
