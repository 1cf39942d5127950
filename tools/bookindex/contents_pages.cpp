// The fifth stage's reading of a book's printed contents pages.

#include "contents_pages.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "text_rules.h"

namespace bookindex {

namespace {

struct ContentsLine {
  std::string title;   // with its number, pieces joined by spaces
  int page = 0;        // the printed page; 0 for a line without one
  bool roman = false;  // the page is a roman one, of the front matter
  double left = 0;     // the left edge of its first line, relative to the page's leftmost entry
};

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A contents page prints a page number of at most this many digits.
constexpr size_t kContentsPageDigits = 4;
// Dotted leaders are a run of at least this many dots; one or two are a
// title's own ("Abb. 2.").
constexpr size_t kLeaderDots = 3;
// A contents page lists at least this many entries with arabic pages; a
// page of body text seldom ends that many lines in a number set apart.
constexpr long kContentsEntries = 3;
// How far a printed page number may stand from its PDF position (front
// matter, plates without numbers), looked at where the labels do not say.
constexpr int kOffsetReach = 30;
// Entries whose left edges are this close, in points, are indented alike;
// deeper indents than the third are level 3.
constexpr double kSameIndent = 3.0;
constexpr int kIndentLevels = 3;

// The dots a leader character at the end of `s[0, end)` stands for (a
// full stop, a middle dot, the one- and two-dot leaders, an ellipsis), and
// its length in bytes; 0 dots for any other character.
int LeaderAt(const std::string& s, size_t end, size_t& bytes) {
  static const std::pair<const char*, int> kLeaders[] = {
      {".", 1}, {"\xC2\xB7", 1}, {"\xE2\x80\xA4", 1}, {"\xE2\x80\xA5", 2}, {"\xE2\x80\xA6", 3}};
  for (const auto& [text, dots] : kLeaders) {
    bytes = std::char_traits<char>::length(text);
    if (end >= bytes && s.compare(end - bytes, bytes, text) == 0) return dots;
  }
  bytes = 0;
  return 0;
}

// A line of a contents page: "2.1<TAB>Begriffe . . . .<TAB>3" gives
// "2.1 Begriffe" and page 3. The page number must stand apart: in a piece
// of its own (right-aligned) or after dotted leaders, which may touch it
// and the title ("Standort……1", as office suites set them, is one word
// to the PDF reader); any other line gives its text and no page.
ContentsLine ParseContentsLine(const std::string& line) {
  ContentsLine out;
  std::string text = Trim(line);
  size_t cut = text.size();
  while (cut > 0 && text[cut - 1] >= '0' && text[cut - 1] <= '9') cut--;
  // A roman page of the front matter ("Vorwort . . . ii"), of the letters
  // small numbers are written in, so that no word ("CD", "mi") is taken
  // for one.
  int roman = 0;
  if (cut == text.size()) {
    while (cut > 0 && std::strchr("ivxlIVXL", text[cut - 1]) != nullptr && text[cut - 1] != 0) {
      cut--;
    }
    roman = cut < text.size() ? RomanValue(text.substr(cut)) : 0;
    if (roman == 0) cut = text.size();
  }
  int arabic = 0;
  if (cut > 0 && (roman > 0 || ParseDecimal(text.substr(cut), kContentsPageDigits, arabic))) {
    const bool apart = text[cut - 1] == '\t';
    // Dotted leaders: a run of three dots or more, with or without spaces.
    size_t end = cut, dots = 0, bytes = 0;
    while (end > 0) {
      if (text[end - 1] == ' ' || text[end - 1] == '\t') {
        end--;
      } else if (const int d = LeaderAt(text, end, bytes)) {
        dots += static_cast<size_t>(d);
        end -= bytes;
      } else {
        break;
      }
    }
    const bool leaders = dots >= kLeaderDots;
    const std::string rest = Trim(text.substr(0, leaders ? end : cut));
    if ((apart || leaders) && !rest.empty()) {
      out.page = roman > 0 ? roman : arabic;
      out.roman = roman > 0;
      text = rest;
    }
  }
  for (char& c : text) c = c == '\t' ? ' ' : c;
  out.title = text;
  return out;
}

// A title over two lines put together: "Inhaltsver-" and "zeichnis" make
// one word.
std::string JoinLines(const std::string& first, const std::string& second) {
  const size_t n = first.size();
  auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
  if (n >= 2 && first[n - 1] == '-' && lower(first[n - 2]) && !second.empty() && lower(second[0])) {
    return first.substr(0, n - 1) + second;
  }
  return first + " " + second;
}

// The entries of one page in order, each with its printed page.
std::vector<ContentsLine> PageEntries(const std::vector<std::string>& lines,
                                      const std::vector<double>* lefts) {
  std::vector<ContentsLine> entries;
  std::string pending;  // a line without a page number that the next may complete
  double pendingLeft = 0;
  for (size_t k = 0; k < lines.size(); k++) {
    ContentsLine c = ParseContentsLine(lines[k]);
    c.left = lefts != nullptr && k < lefts->size() ? (*lefts)[k] : 0;
    if (c.page == 0) {
      pending = c.title;
      pendingLeft = c.left;
      continue;
    }
    if (!pending.empty() && !LeadingNumber(pending).empty() && LeadingNumber(c.title).empty()) {
      c.title = JoinLines(pending, c.title);
      c.left = pendingLeft;
    }
    pending.clear();
    if (IsContentsHead(c.title) || MatchKey(c.title).empty()) continue;
    entries.push_back(std::move(c));
  }
  // Indents from the page's leftmost entry (left and right pages' margins
  // differ).
  double leftmost = 0;
  for (size_t k = 0; k < entries.size(); k++) {
    if (k == 0 || entries[k].left < leftmost) leftmost = entries[k].left;
  }
  for (ContentsLine& c : entries) c.left -= leftmost;
  return entries;
}

int LevelOf(const std::string& title) {
  std::string number = LeadingNumber(title);
  if (number.empty()) return 1;
  if (number.back() == '.') number.pop_back();
  int level = 1;
  for (char c : number) level += c == '.';
  return level;
}

}  // namespace

std::vector<OutlineEntry> ReadContentsPages(const std::vector<std::vector<std::string>>& lines,
                                            const std::vector<std::string>& texts,
                                            const std::vector<std::string>& labels, int& first,
                                            int& last, int* frontMatter,
                                            const std::vector<std::vector<double>>* lefts) {
  first = last = 0;
  int roman = 0;
  const size_t pages = lines.size();
  const size_t searched = FirstPartPages(pages);
  std::vector<ContentsLine> found;
  for (size_t i = 0; i < pages && i < searched; i++) {
    std::vector<ContentsLine> entries =
        PageEntries(lines[i], lefts != nullptr && i < lefts->size() ? &(*lefts)[i] : nullptr);
    const auto arabic = std::count_if(entries.begin(), entries.end(),
                                      [](const ContentsLine& c) { return !c.roman; });
    if (arabic < kContentsEntries) {
      if (first > 0) break;
      continue;
    }
    if (first == 0) first = static_cast<int>(i) + 1;
    last = static_cast<int>(i) + 1;
    found.insert(found.end(), entries.begin(), entries.end());
  }
  std::vector<OutlineEntry> out;
  if (frontMatter != nullptr) *frontMatter = 0;
  if (first == 0) return out;

  // Printed pages to PDF positions: by the labels where they are not the
  // positions, otherwise by the offset under which most titles stand on
  // the pages after the contents that they name.
  bool labelled = false;
  for (size_t i = 0; i < labels.size(); i++) {
    labelled = labelled || labels[i] != std::to_string(i + 1);
  }
  std::map<int, int> byLabel;
  for (size_t i = labels.size(); labelled && i-- > 0;) {
    int n = 0;
    if (ParseNumber(labels[i], n)) byLabel[n] = static_cast<int>(i) + 1;
  }
  int offset = 0;
  if (!labelled) {
    std::vector<std::string> keys;
    for (const std::string& t : texts) keys.push_back(MatchKey(t));
    std::map<int, int> votes;
    for (const ContentsLine& c : found) {
      if (c.roman) continue;
      const std::string key = MatchKey(TitleWithoutNumber(c.title));
      if (key.empty()) continue;
      for (int d = -kOffsetReach; d <= kOffsetReach; d++) {
        const int p = c.page + d;
        if (p > last && p <= static_cast<int>(pages) &&
            keys[p - 1].find(key) != std::string::npos) {
          votes[d]++;
        }
      }
    }
    int best = 0;
    for (const auto& [d, n] : votes) {
      if (n > best || (n == best && std::abs(d) < std::abs(offset))) {
        best = n;
        offset = d;
      }
    }
  }
  // Without numbers, the levels by indentation: indents within 3 points
  // are one (leaders and justified lines move an entry less; an office
  // suite indents by half a centimetre, LaTeX by 1.5 em or more).
  bool numbered = false;
  for (const ContentsLine& c : found) numbered = numbered || !LeadingNumber(c.title).empty();
  std::vector<double> indents;
  if (!numbered && lefts != nullptr) {
    for (const ContentsLine& c : found) {
      bool known = false;
      for (double d : indents) known = known || std::abs(d - c.left) <= kSameIndent;
      if (!known) indents.push_back(c.left);
    }
    std::sort(indents.begin(), indents.end());
  }
  auto levelOf = [&](const ContentsLine& c) {
    if (indents.size() < 2) return LevelOf(c.title);
    int level = 1;
    for (size_t k = 0; k < indents.size(); k++) {
      if (std::abs(indents[k] - c.left) <= kSameIndent) level = static_cast<int>(k) + 1;
    }
    return std::min(level, kIndentLevels);
  };
  int before = 0;
  for (const ContentsLine& c : found) {
    if (c.roman) {
      roman++;
      continue;
    }
    int page = c.page + offset;
    if (labelled) page = byLabel.count(c.page) > 0 ? byLabel[c.page] : 0;
    if (page < 1 || page > static_cast<int>(pages) || page < before) continue;
    before = page;
    // Letters and their marks composed, as an outline's titles come.
    gchar* composed = g_utf8_normalize(c.title.c_str(), -1, G_NORMALIZE_NFC);
    out.push_back({levelOf(c), page, composed != nullptr ? composed : c.title});
    g_free(composed);
  }
  if (frontMatter != nullptr) *frontMatter = roman;
  return out;
}

}  // namespace bookindex
