// Reading outlines and headings files; numbering and converting headings.

#include "outline.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "cp1252.h"
#include "messages.h"

namespace bookindex {

using blocks::Format;

/* ---------------------------------------------------------- headings file */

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
    if (page.size() > 6 && page.find_first_not_of("0123456789") == std::string::npos) {
      error = Format(
          "headings file line %d (\"%s\"): page %s is not below %d, where the contents block "
          "ends",
          lineNo, e.title.c_str(), page.c_str(), blocks::kPageLimit);
      return false;
    }
    if (!ParseNumber(page, e.page) || e.page < 1) {
      error = Format("headings file line %d (\"%s\"): page \"%s\" is not a number from 1", lineNo,
                     e.title.c_str(), page.c_str());
      return false;
    }
    if (!ParseNumber(level, e.level) || e.level < 1 || e.level > kDeepestLevel) {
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

// A number that is one capital letter, as an appendix is numbered ("A
// Tabellen"); Roman numbers are taken as such by LeadingNumber.
static bool IsLetterNumber(const std::string& number) {
  return (number.size() == 1 || (number.size() == 2 && number[1] == '.')) && number[0] >= 'A' &&
         number[0] <= 'Z' && std::string("IVXLC").find(number[0]) == std::string::npos;
}

// Whether the book numbers by letters: a title numbered "A.1", or two at
// one level numbered by letters that follow each other ("A", "B").
static bool NumbersByLetters(const std::vector<OutlineEntry>& entries) {
  std::set<std::pair<int, char>> letters;
  for (const OutlineEntry& e : entries) {
    const std::string n = LeadingNumber(PrintedTitle(e.title));
    if (n.size() >= 3 && n[0] >= 'A' && n[0] <= 'Z' && n[1] == '.') return true;
    if (IsLetterNumber(n)) letters.insert({e.level, n[0]});
  }
  for (const auto& [level, c] : letters) {
    if (letters.count({level, static_cast<char>(c + 1)}) > 0) return true;
  }
  return false;
}

std::vector<blocks::Heading> MakeHeadings(const std::vector<OutlineEntry>& entries,
                                          const HeadingOptions& options, HeadingReport& report) {
  std::vector<blocks::Heading> headings;
  int number[3] = {0, 0, 0};
  const bool letters = NumbersByLetters(entries);
  for (const OutlineEntry& e : entries) {
    if (e.level > kDeepestLevel) {
      report.deeper++;
      continue;
    }
    std::string title = PrintedTitle(e.title);
    bool plain = false;
    for (const std::string& u : options.unnumbered) plain = plain || u == e.title || u == title;
    if (!plain && e.level >= 1) {
      number[e.level - 1]++;
      for (int k = e.level; k < 3; k++) number[k] = 0;
      const std::string lead = LeadingNumber(title);
      if (options.numbering && (lead.empty() || (IsLetterNumber(lead) && !letters))) {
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

/* ------------------------------------------------------ the PDF outline */

// Whether the page's line k (its text given as `first`, the number before
// it cut off) begins the title and the lines after it in its block
// complete it, as a title set over several lines stands. With `loose`, a
// line that is only the title's beginning (10 letters at least) is taken
// too, as where the rest of a broken title stands apart.
static bool TitleAt(const std::vector<std::string>& lines, size_t k, const std::string& first,
                    const std::string& titleKey, bool loose) {
  std::string key = MatchKey(first);
  if (key.empty()) return false;
  if (loose)
    return key == titleKey || (key.size() >= 10 && titleKey.compare(0, key.size(), key) == 0);
  for (size_t next = k + 1; key.size() < titleKey.size() && next < lines.size() &&
                            !lines[next].empty() && titleKey.compare(0, key.size(), key) == 0;
       next++) {
    key += MatchKey(lines[next]);
  }
  return key == titleKey;
}

// The page's lines without their leading blanks; an empty line between
// blocks stays as an empty string.
static std::vector<std::string> PageLines(const std::string& page) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= page.size()) {
    size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    const std::string line = page.substr(start, end - start);
    const size_t first = line.find_first_not_of(" \t");
    lines.push_back(first == std::string::npos ? "" : line.substr(first));
    start = end + 1;
  }
  return lines;
}

// The title as the page prints it from line k (`first`, its number cut
// off), with the lines of its block that complete it, one space between.
static std::string TitleText(const std::vector<std::string>& lines, size_t k,
                             const std::string& first, const std::string& titleKey) {
  std::string text = first, key = MatchKey(first);
  for (size_t next = k + 1; key.size() < titleKey.size() && next < lines.size() &&
                            !lines[next].empty() && titleKey.compare(0, key.size(), key) == 0;
       next++) {
    key += MatchKey(lines[next]);
    text += " " + lines[next];
  }
  return PrintedTitle(text);
}

// A title's letters as compared for spelling: decomposed, without
// combining marks and blanks, each with its case folded, one per letter of
// the title; empty where a letter folds into more than one (so that the
// two spellings are not aligned letter by letter).
static std::vector<std::string> BareLetters(const std::string& utf8) {
  std::vector<std::string> out;
  for (const gchar* p = utf8.c_str(); *p != 0; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (g_unichar_isspace(c)) continue;
    gunichar d[8];
    const gsize n = g_unichar_fully_decompose(c, TRUE, d, 8);
    std::string base;
    for (gsize k = 0; k < n && k < 8; k++) {
      if (g_unichar_ismark(d[k])) continue;
      char buf[6];
      base.append(buf, static_cast<size_t>(g_unichar_to_utf8(g_unichar_tolower(d[k]), buf)));
    }
    if (base.empty()) continue;  // a mark alone
    if (g_utf8_strlen(base.c_str(), -1) != 1) return {};
    out.push_back(base);
  }
  return out;
}

// The title spelt as the page prints it where the two differ only in
// diacritics, case or spacing: the page's diacritics and spacing, and its
// case only where the outline's title is in one case throughout (a logo
// in capitals or small capitals on the page keeps the outline's case).
// A character that is a letter once its marks are set aside.
static bool IsLetter(gunichar c) {
  gunichar d[8];
  const gsize n = g_unichar_fully_decompose(c, TRUE, d, 8);
  for (gsize k = 0; k < n && k < 8; k++) {
    if (!g_unichar_ismark(d[k])) return true;
  }
  return false;
}

static std::string Composed(const std::string& utf8) {
  gchar* nfc = g_utf8_normalize(utf8.c_str(), -1, G_NORMALIZE_NFC);
  if (nfc == nullptr) return utf8;
  std::string out = nfc;
  g_free(nfc);
  return out;
}

static std::string AsPrinted(const std::string& title, const std::string& printed) {
  if (printed.empty() || printed == title) return title;
  const std::vector<std::string> a = BareLetters(title), b = BareLetters(printed);
  if (a.empty() || a != b) return title;
  bool upper = false, lower = false;
  for (const gchar* p = title.c_str(); *p != 0; p = g_utf8_next_char(p)) {
    upper = upper || g_unichar_isupper(g_utf8_get_char(p));
    lower = lower || g_unichar_islower(g_utf8_get_char(p));
  }
  // The page's letters, in the outline's case where the outline mixes
  // cases; the page's blanks, unless it has more than the outline (type
  // spaced out letter by letter that the layout leaves apart, as it does
  // lower case: "A n h a ng"), then the outline's.
  std::vector<gunichar> cases;
  std::vector<bool> blankBefore;  // the outline's, by letter
  bool blank = false;
  for (const gchar* p = title.c_str(); *p != 0; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (g_unichar_isspace(c)) {
      blank = true;
      continue;
    }
    if (!IsLetter(c)) continue;
    cases.push_back(c);
    blankBefore.push_back(blank);
    blank = false;
  }
  size_t pageBlanks = 0, ownBlanks = 0;
  for (char c : printed) pageBlanks += c == ' ' ? 1 : 0;
  for (char c : title) ownBlanks += c == ' ' ? 1 : 0;
  const bool ownSpacing = pageBlanks > ownBlanks;
  std::string out;
  size_t at = 0;
  for (const gchar* p = printed.c_str(); *p != 0; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (g_unichar_isspace(c)) {
      if (!ownSpacing) out += ' ';
      continue;
    }
    if (IsLetter(c) && at < cases.size()) {
      if (ownSpacing && blankBefore[at] && !out.empty()) out += ' ';
      if (upper && lower) {
        c = g_unichar_isupper(cases[at]) ? g_unichar_toupper(c) : g_unichar_tolower(c);
      }
      at++;
    }
    char buf[6];
    out.append(buf, static_cast<size_t>(g_unichar_to_utf8(c, buf)));
  }
  // Only a spelling Windows-1252 shows as the outline's is shown.
  out = Composed(out);
  std::string a1, b1;
  if (blocks::Utf8ToCp1252(out, b1, '?') > blocks::Utf8ToCp1252(title, a1, '?')) return title;
  return out;
}

// How the page an entry leads to prints its title: with a number (as
// "1.5 Title", or with "1" on the line above the title, or "Kapitel 1"
// above it, also in the block before), without one, or not at all.
enum class Printed { kNumbered, kPlain, kNotFound };

// `others` are the title keys of the other entries leading to the page: a
// line that is one of them whole is never taken for the beginning of this
// title, so that "Bibliothek libapt-pkg-perl" does not take the number of
// "Bibliothek libapt-pkg" printed above it.
static Printed FindOnPage(const std::string& page, const std::string& title,
                          const std::vector<std::string>& others, std::string& number,
                          std::string* as = nullptr, bool* oneLine = nullptr) {
  const std::string titleKey = MatchKey(title);
  if (titleKey.empty()) return Printed::kNotFound;
  const std::vector<std::string> lines = PageLines(page);
  bool plain = false;
  auto another = [&](size_t k, const std::string& text) {
    for (const std::string& o : others) {
      if (o != titleKey && TitleAt(lines, k, text, o, false)) return true;
    }
    return false;
  };
  // The whole title first; only a page that has it nowhere is read loosely.
  for (const bool loose : {false, true}) {
    for (size_t k = 0; k < lines.size(); k++) {
      if (lines[k].empty()) continue;
      const std::string lead = LeadingNumber(lines[k]);
      if (!lead.empty()) {
        const std::string rest = lines[k].substr(lead.size() + 1);
        if (TitleAt(lines, k, rest, titleKey, loose) && !(loose && another(k, rest))) {
          number = lead;
          if (as != nullptr) *as = TitleText(lines, k, rest, titleKey);
          if (oneLine != nullptr) *oneLine = true;
          return Printed::kNumbered;
        }
      }
      if (!TitleAt(lines, k, lines[k], titleKey, loose) || (loose && another(k, lines[k]))) {
        continue;
      }
      size_t above = k;
      while (above > 0 && lines[above - 1].empty()) above--;
      if (above > 0) {
        const std::string& line = lines[above - 1];
        const bool sameBlock = above == k;
        const size_t space = line.find(' ');
        const std::string last = space == std::string::npos ? line : line.substr(space + 1);
        const std::string lead = LeadingNumber(last + " x");
        // A number alone above the title, in its block or, set apart as a
        // long title's hanging number is, in the block before with a dot
        // that a page number never has.
        const bool alone =
            space == std::string::npos && (sameBlock || last.find('.') != std::string::npos);
        static const std::set<std::string> kWords = {"Kapitel", "Teil", "Anhang",  "Abschnitt",
                                                     "Chapter", "Part", "Appendix"};
        const bool afterWord = space != std::string::npos && last.find(' ') == std::string::npos &&
                               kWords.count(line.substr(0, space)) > 0;
        if (!lead.empty() && lead.size() == last.size() && (alone || afterWord)) {
          number = lead;
          if (as != nullptr) *as = TitleText(lines, k, lines[k], titleKey);
          return Printed::kNumbered;
        }
      }
      if (!plain && as != nullptr) *as = TitleText(lines, k, lines[k], titleKey);
      plain = true;
    }
    if (plain) return Printed::kPlain;
  }
  return Printed::kNotFound;
}

// The next number after `number` at its own last place: 3 after 2, B after
// A; empty when it cannot be counted on (a Roman number).
static std::string NextNumber(const std::string& number) {
  std::string n = number;
  const bool stop = !n.empty() && n.back() == '.';
  if (stop) n.pop_back();
  const size_t dot = n.rfind('.');
  std::string last = dot == std::string::npos ? n : n.substr(dot + 1);
  const std::string head = dot == std::string::npos ? "" : n.substr(0, dot + 1);
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string::npos) {
    last = std::to_string(std::stoi(last) + 1);
  } else if (last.size() == 1 && last[0] >= 'A' && last[0] < 'Z' && head.empty()) {
    last[0]++;
  } else {
    return "";
  }
  return head + last + (stop ? "." : "");
}

std::vector<OutlineEntry> NumberOutline(const std::vector<OutlineEntry>& entries,
                                        const std::vector<std::string>& pages,
                                        const HeadingOptions& options, HeadingReport& report) {
  std::vector<OutlineEntry> out;
  // The numbers in force: chapter, section, subsection; empty when the book
  // has not numbered that level yet or the higher level changed.
  std::string number[3];
  // The title keys of the headings leading to each page.
  std::map<int, std::vector<std::string>> onPage;
  for (const OutlineEntry& e : entries) {
    if (e.level >= 1 && e.level <= kDeepestLevel) onPage[e.page].push_back(MatchKey(e.title));
  }
  const bool letters = NumbersByLetters(entries);
  for (const OutlineEntry& read : entries) {
    out.push_back(read);
    if (read.level < 1 || read.level > kDeepestLevel) continue;
    OutlineEntry e = read;
    e.title = PrintedTitle(read.title);
    out.back().title = e.title;
    bool plain = false;
    for (const std::string& u : options.unnumbered)
      plain = plain || u == read.title || u == e.title;
    if (plain) continue;
    std::string found = LeadingNumber(e.title);
    const bool onAPage = e.page >= 1 && e.page <= static_cast<int>(pages.size());
    if (onAPage) {
      // The title spelt as printed; a title that begins with a number
      // ("3.0 source format") printed after another number on one line
      // has that number as the heading's.
      std::string printed, as;
      bool oneLine = false;
      const Printed how =
          FindOnPage(pages[e.page - 1], e.title, onPage[e.page], printed, &as, &oneLine);
      if (how != Printed::kNotFound) {
        e.title = AsPrinted(e.title, as);
        out.back().title = e.title;
      }
      if (!found.empty() && !IsLetterNumber(found) && how == Printed::kNumbered && oneLine &&
          printed != found) {
        found = printed;
        out.back().title = printed + " " + e.title;
        report.numbered++;
        number[e.level - 1] = found;
        for (int k = e.level; k < 3; k++) number[k].clear();
        continue;
      }
    }
    if (IsLetterNumber(found) && !letters) {
      // One letter first ("A Different Approach") numbers an appendix
      // only where the book numbers so: its page prints no other number
      // with the whole title and prints the letter as the number of the
      // rest, or the letter follows the one in force.
      std::string printed;
      const std::string rest = e.title.substr(found.size() + 1);
      const bool other = onAPage && FindOnPage(pages[e.page - 1], e.title, onPage[e.page],
                                               printed) == Printed::kNumbered;
      const bool numbered =
          onAPage &&
          FindOnPage(pages[e.page - 1], rest, onPage[e.page], printed) == Printed::kNumbered &&
          printed == found;
      if (other || (!numbered && NextNumber(number[e.level - 1]) != found)) found.clear();
    }
    if (found.empty() && onAPage) {
      std::string printed;
      const Printed how = FindOnPage(pages[e.page - 1], e.title, onPage[e.page], printed);
      if (how == Printed::kPlain) continue;
      if (how == Printed::kNumbered) {
        found = printed;
        out.back().title = printed + " " + e.title;
        report.numbered++;
      }
    }
    if (found.empty()) {
      // Not on its page: counted on from the heading before it at its
      // level, under the heading in force above it, once the book numbers.
      const int k = e.level - 1;
      std::string next;
      if (!number[k].empty()) {
        next = NextNumber(number[k]);
      } else if (k > 0 && !number[k - 1].empty()) {
        std::string parent = number[k - 1];
        if (parent.back() == '.') parent.pop_back();
        next = parent + ".1";
      }
      if (next.empty()) continue;
      found = next;
      out.back().title = next + " " + e.title;
      report.numbered++;
    }
    number[e.level - 1] = found;
    for (int k = e.level; k < 3; k++) number[k].clear();
  }
  return out;
}

std::string OutlineGoesBack(const std::vector<OutlineEntry>& entries) {
  std::string list;
  int count = 0;
  const OutlineEntry* before = nullptr;
  for (const OutlineEntry& e : entries) {
    if (e.level < 1 || e.level > kDeepestLevel) continue;
    if (before != nullptr && e.page < before->page) {
      if (++count <= 5) {
        list += Format("%s\"%s\" (page %d) after \"%s\" (page %d)", count > 1 ? "; " : "",
                       e.title.c_str(), e.page, before->title.c_str(), before->page);
      }
    }
    before = &e;
  }
  if (count == 0) return "";
  if (count > 5) list += Format("; and %d more", count - 5);
  return Format(
      "PDF outline: its pages go back at %d %s, so it gives no contents: %s. Give the headings "
      "by hand instead: --headings FILE, one line per heading, page<TAB>level<TAB>heading, "
      "printed pages",
      count, count == 1 ? "entry" : "entries", list.c_str());
}

}  // namespace bookindex
