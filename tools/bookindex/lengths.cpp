// Cutting captions and titles to what the window can show.

#include "lengths.h"

#include <glib.h>

#include "cp1252.h"
#include "messages.h"
#include "textfile.h"

namespace bookindex {

using blocks::Format;

size_t CharacterCount(const std::string& utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); n++) blocks::NextUtf8(utf8, i);
  return n;
}

std::string CutText(const std::string& utf8, size_t limit) {
  if (CharacterCount(utf8) <= limit || limit == 0) return utf8;
  size_t i = 0;
  for (size_t n = 0; n + 1 < limit; n++) blocks::NextUtf8(utf8, i);
  std::string out = utf8.substr(0, i);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\xE2\x80\xA6";
}

std::string CaptionFault(const std::string& given) {
  // Options come as the terminal's UTF-8; a stray byte would be shown as '?'.
  std::string utf8, error;
  if (!DecodeText(given, TextEncoding::kUtf8, utf8, error)) {
    return "--caption is not UTF-8 text: " + error;
  }
  // Counted as the window shows it: a letter typed as a base letter and a
  // combining mark is one.
  const std::string caption = blocks::ComposeLatin(given);
  size_t n = 0;
  bool visible = false;
  for (size_t i = 0; i < caption.size(); n++) {
    const char32_t c = blocks::NextUtf8(caption, i);
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
      return Format(
          "--caption holds the control character U+%04X at character %zu: a caption is one "
          "line of plain text",
          static_cast<unsigned>(c), n + 1);
    }
    // Spaces of every width, format characters (a soft hyphen, a joiner).
    visible = visible || g_unichar_isgraph(c);
  }
  if (!visible) return "--caption is blank: give the window's caption, or leave the option out";
  if (n > kCaptionLimit) {
    return Format("--caption has %zu characters, more than the %zu a window's title bar shows", n,
                  kCaptionLimit);
  }
  return "";
}

int CutTitles(std::vector<OutlineEntry>& entries, int& firstPage, size_t& firstLength) {
  int cut = 0;
  for (OutlineEntry& e : entries) {
    const size_t n = CharacterCount(e.title);
    if (n <= kTitleLimit) continue;
    if (cut++ == 0) {
      firstPage = e.page;
      firstLength = n;
    }
    e.title = CutText(e.title, kTitleLimit);
  }
  return cut;
}

}  // namespace bookindex
