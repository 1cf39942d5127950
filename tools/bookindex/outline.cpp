// Reading outlines and headings files; numbering and converting headings.

#include "outline.h"

#include <cstdlib>

#include "cp1252.h"
#include "messages.h"

namespace bookindex {

using blocks::Format;

/* --------------------------------------------------------- mutool outline */

// The title between the double quotes at text[i], C escapes resolved.
static bool Unquote(const std::string& line, size_t& i, std::string& title) {
  if (i >= line.size() || line[i] != '"') return false;
  i++;
  title.clear();
  while (i < line.size() && line[i] != '"') {
    char c = line[i++];
    if (c == '\\' && i < line.size()) {
      c = line[i++];
      switch (c) {
        case 'n':
          c = '\n';
          break;
        case 'r':
          c = '\r';
          break;
        case 't':
          c = '\t';
          break;
        case 'b':
          c = '\b';
          break;
        case 'f':
          c = '\f';
          break;
        case 'x':
        case 'u': {
          const size_t digits = c == 'x' ? 2 : 4;
          if (line.size() - i < digits) return false;
          const long cp = std::strtol(line.substr(i, digits).c_str(), nullptr, 16);
          i += digits;
          blocks::AppendUtf8(title, static_cast<char32_t>(cp));
          continue;
        }
        default:
          break;  // \" and \\ stand for themselves
      }
    }
    title += c;
  }
  if (i >= line.size()) return false;
  i++;
  return true;
}

// The page of a target "#page=N..." or "#N..."; 0 when it names none.
static int TargetPage(const std::string& target) {
  size_t i = 0;
  if (target.compare(0, 1, "#") != 0) return 0;
  i = 1;
  if (target.compare(i, 5, "page=") == 0) i += 5;
  int page = 0;
  bool any = false;
  while (i < target.size() && target[i] >= '0' && target[i] <= '9' && page < 1000000) {
    page = page * 10 + (target[i] - '0');
    any = true;
    i++;
  }
  return any ? page : 0;
}

bool ParseMutoolOutline(const std::string& text, std::vector<OutlineEntry>& entries, int& skipped,
                        std::string& error) {
  entries.clear();
  skipped = 0;
  size_t start = 0;
  int lineNo = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    lineNo++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t i = 1;  // the marker: '+', '-' or '|'
    int depth = 0;
    while (i < line.size() && line[i] == '\t') {
      depth++;
      i++;
    }
    OutlineEntry e;
    e.level = depth;
    if (depth == 0 || !Unquote(line, i, e.title) || i >= line.size() || line[i] != '\t') {
      error = Format("outline line %d: not of the form <marker><tabs>\"title\"<tab>target: %s",
                     lineNo, line.c_str());
      return false;
    }
    e.page = TargetPage(line.substr(i + 1));
    if (e.page == 0) {
      skipped++;
      continue;
    }
    entries.push_back(std::move(e));
  }
  return true;
}

/* ---------------------------------------------------------- headings file */

// A decimal number of at most 6 digits making up the whole field.
static bool ParseNumber(const std::string& field, int& value) {
  if (field.empty() || field.size() > 6) return false;
  value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Refuses what the headings file may not hold: a page past the contents
// block's last, pages that go back, and a heading the program would never
// show, as it shows a section only under a chapter and a subsection only
// under a section.
static bool CheckHeadingsFileEntry(const OutlineEntry& e, int lineNo, const OutlineEntry* before,
                                   int beforeLine, const int (&inForce)[3], std::string& error) {
  const std::string where = Format("headings file line %d (\"%s\"): ", lineNo, e.title.c_str());
  if (e.page >= blocks::kPageLimit) {
    error = where + Format("page %d is not below %d, where the contents block ends", e.page,
                           blocks::kPageLimit);
    return false;
  }
  if (before != nullptr && e.page < before->page) {
    error = where + Format("page %d comes after page %d on line %d: pages must not decrease",
                           e.page, before->page, beforeLine);
    return false;
  }
  if (e.level > 1 && inForce[e.level - 2] == 0) {
    error = where + Format(
                        "a level-%d heading with no %s before it would never be shown; give "
                        "it level %d or add the %s",
                        e.level, e.level == 2 ? "chapter (level 1)" : "section (level 2)",
                        e.level - 1, e.level == 2 ? "chapter" : "section");
    return false;
  }
  return true;
}

bool ParseHeadingsFile(const std::string& text, std::vector<OutlineEntry>& entries,
                       std::string& error) {
  entries.clear();
  size_t start = 0;
  int lineNo = 0, lastLine = 0;
  int inForce[3] = {0, 0, 0};  // the line of the chapter, section, subsection in force
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // a byte order mark
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    lineNo++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab1 = line.find('\t');
    const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) {
      error = Format("headings file line %d: not of the form page<TAB>level<TAB>heading: %s",
                     lineNo, line.c_str());
      return false;
    }
    OutlineEntry e;
    const std::string page = line.substr(0, tab1);
    const std::string level = line.substr(tab1 + 1, tab2 - tab1 - 1);
    e.title = line.substr(tab2 + 1);
    if (e.title.find('\t') != std::string::npos) {
      error = Format(
          "headings file line %d: more than three tab-separated fields; a heading holds no "
          "tab: %s",
          lineNo, line.c_str());
      return false;
    }
    if (!ParseNumber(page, e.page) || e.page < 1) {
      error = Format("headings file line %d (\"%s\"): page \"%s\" is not a number from 1", lineNo,
                     e.title.c_str(), page.c_str());
      return false;
    }
    if (!ParseNumber(level, e.level) || e.level < 1 || e.level > 3) {
      error = Format("headings file line %d (\"%s\"): level \"%s\" is not 1, 2 or 3", lineNo,
                     e.title.c_str(), level.c_str());
      return false;
    }
    if (e.title.empty()) {
      error = Format("headings file line %d: empty heading", lineNo);
      return false;
    }
    if (!CheckHeadingsFileEntry(e, lineNo, entries.empty() ? nullptr : &entries.back(), lastLine,
                                inForce, error)) {
      return false;
    }
    inForce[e.level - 1] = lineNo;
    for (int k = e.level; k < 3; k++) inForce[k] = 0;
    lastLine = lineNo;
    entries.push_back(std::move(e));
  }
  return true;
}

/* ------------------------------------------------- numbering, conversion */

bool HasNumber(const std::string& title) {
  size_t i = 0;
  for (;;) {
    const size_t digits = i;
    while (i < title.size() && title[i] >= '0' && title[i] <= '9') i++;
    if (i == digits) return false;
    if (i < title.size() && title[i] == '.') i++;
    if (i >= title.size()) return false;
    if (title[i] == ' ') return true;
    if (title[i] < '0' || title[i] > '9' || title[i - 1] != '.') return false;
  }
}

std::vector<blocks::Heading> MakeHeadings(const std::vector<OutlineEntry>& entries,
                                          const HeadingOptions& options, HeadingReport& report) {
  std::vector<blocks::Heading> headings;
  int number[3] = {0, 0, 0};
  for (const OutlineEntry& e : entries) {
    if (e.level > 3) {
      report.deeper++;
      continue;
    }
    std::string title;
    for (char c : e.title) title += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    bool plain = false;
    for (const std::string& u : options.unnumbered) plain = plain || u == e.title;
    if (!plain && e.level >= 1) {
      number[e.level - 1]++;
      for (int k = e.level; k < 3; k++) number[k] = 0;
      if (options.numbering && !HasNumber(title)) {
        std::string prefix = std::to_string(number[0]);
        if (e.level == 1) prefix += ".";
        for (int k = 1; k < e.level; k++) prefix += "." + std::to_string(number[k]);
        title = prefix + " " + title;
        report.numbered++;
      }
    }
    blocks::Heading h;
    h.page = e.page;
    h.level = e.level;
    report.replaced += static_cast<int>(blocks::Utf8ToCp1252(title, h.text, '?'));
    headings.push_back(std::move(h));
  }
  return headings;
}

}  // namespace bookindex
