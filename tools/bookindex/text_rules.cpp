// The builder's text rules, each in one place: numbers as books print
// them, titles and their numbers, the words a contents page is headed by,
// and the search alphabet's capitals.

#include "text_rules.h"

#include <glib.h>

#include <algorithm>
#include <set>

#include "engine.h"

namespace bookindex {

namespace {

std::string Roman(int value, bool upper) {
  static const std::pair<int, const char*> kDigits[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  std::string s;
  for (const auto& [v, d] : kDigits) {
    for (; value >= v; value -= v) s += d;
  }
  if (upper) {
    for (char& c : s) c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

bool ParseDecimal(const std::string& field, size_t digits, int& value) {
  if (field.empty() || field.size() > digits) return false;
  value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool ParseNumber(const std::string& field, int& value) { return ParseDecimal(field, 6, value); }

int RomanValue(const std::string& token) {
  if (token.empty() || token.size() > 12) return 0;
  const bool upper = token[0] >= 'A' && token[0] <= 'Z';
  int value = 0;
  for (char c : token) {
    const char l = upper ? static_cast<char>(c - 'A' + 'a') : c;
    static const std::pair<char, int> kValues[] = {{'i', 1},   {'v', 5},   {'x', 10},  {'l', 50},
                                                   {'c', 100}, {'d', 500}, {'m', 1000}};
    int v = 0;
    for (const auto& [d, n] : kValues) {
      if (l == d) v = n;
    }
    if (v == 0) return 0;
    value += v;
  }
  // Summed as if all were added; the usual form of that value decides.
  for (int n = 1; n <= 3999 && n <= value; n++) {
    if (Roman(n, upper) == token) return n;
  }
  return 0;
}

std::string RomanText(int value, bool upper) { return Roman(value, upper); }

std::string LeadingNumber(const std::string& title) {
  size_t i = 0;
  auto digits = [&]() {
    const size_t from = i;
    while (i < title.size() && title[i] >= '0' && title[i] <= '9') i++;
    return i > from;
  };
  if (digits()) {
    while (i + 1 < title.size() && title[i] == '.' && title[i + 1] >= '0' && title[i + 1] <= '9') {
      i++;
      digits();
    }
  } else if (i < title.size() && std::string("IVXLC").find(title[i]) != std::string::npos) {
    while (i < title.size() && std::string("IVXLC").find(title[i]) != std::string::npos) i++;
  } else if (i < title.size() && title[i] >= 'A' && title[i] <= 'Z') {
    i++;
    while (i + 1 < title.size() && title[i] == '.' && title[i + 1] >= '0' && title[i + 1] <= '9') {
      i++;
      digits();
    }
  } else {
    return "";
  }
  if (i < title.size() && title[i] == '.') i++;
  if (i + 1 >= title.size() || title[i] != ' ' || title[i + 1] == ' ') return "";
  return title.substr(0, i);
}

std::string PrintedTitle(const std::string& title) {
  std::string out;
  for (size_t i = 0; i < title.size();) {
    const unsigned char b = static_cast<unsigned char>(title[i]);
    // Blanks, controls, and the no-break and other wide spaces of UTF-8.
    size_t blank = b <= 0x20 || b == 0x7F ? 1 : 0;
    if (title.compare(i, 2, "\xC2\xA0") == 0) blank = 2;
    if (title.compare(i, 3, "\xE3\x80\x80") == 0 || title.compare(i, 3, "\xE2\x80\xAF") == 0 ||
        (title.compare(i, 2, "\xE2\x80") == 0 && i + 2 < title.size() &&
         static_cast<unsigned char>(title[i + 2]) <= 0x8A)) {
      blank = 3;
    }
    if (blank == 0) {
      out += title[i++];
      continue;
    }
    i += blank;
    if (!out.empty() && out.back() != ' ') out += ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A title or a line of a page reduced for comparison: its letters and
// digits, case folded and without their accents (ligatures spelt out),
// everything else dropped. Logos set in small capitals, composed and
// decomposed letters and titles with other quotes or spacing then still
// compare equal.
std::string MatchKey(const std::string& utf8) {
  gchar* valid = g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size()));
  gchar* folded = g_utf8_casefold(valid, -1);
  gchar* decomposed = g_utf8_normalize(folded, -1, G_NORMALIZE_NFKD);
  std::string key;
  for (const gchar* p = decomposed; *p != 0; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (g_unichar_isalnum(c)) key.append(p, g_utf8_next_char(p) - p);
  }
  g_free(decomposed);
  g_free(folded);
  g_free(valid);
  return key;
}

std::string TitleWithoutNumber(const std::string& title) {
  const std::string t = PrintedTitle(title);
  const std::string number = LeadingNumber(t);
  const bool letter = number.size() == 1 && number[0] >= 'A' && number[0] <= 'Z';
  return number.empty() || letter ? t : t.substr(number.size() + 1);
}

bool IsContentsHead(const std::string& title) {
  static const std::set<std::string> kHeads = {"inhaltsverzeichnis", "inhalt", "contents",
                                               "tableofcontents"};
  return kHeads.count(MatchKey(title)) > 0;
}

size_t FirstPartPages(size_t pages) {
  return std::max<size_t>(kFirstPartLeast, pages / kFirstPartShare);
}

bool IsCapital(unsigned char b) {
  const unsigned char code = CharCode(b);
  return code != 0 && static_cast<unsigned char>(SearchAlphabet[code - 1]) != b;
}

}  // namespace bookindex
