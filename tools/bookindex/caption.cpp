// Choosing the window caption from what the book prints.

#include "caption.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "messages.h"
#include "outline.h"

namespace bookindex {

std::string LargestText(const std::vector<Glyph>& glyphs) {
  // Sizes to a tenth of a point, counted by glyphs that are letters.
  std::map<long, size_t> sizes;
  for (const Glyph& g : glyphs) {
    if (g.size > 0 && g_unichar_isalpha(g_utf8_get_char(g.text.c_str()))) {
      sizes[std::lround(g.size * 10)]++;
    }
  }
  if (sizes.size() < 2) return "";
  const long largest = sizes.rbegin()->first;
  const long common =
      std::max_element(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  if (largest * 10 < common * 12) return "";
  // The glyphs in the largest type, and the smaller ones set beside them on
  // their line, as a logo's raised letter is.
  std::vector<const Glyph*> large;
  for (const Glyph& g : glyphs) {
    if (std::lround(g.size * 10) * 20 >= largest * 19) large.push_back(&g);
  }
  std::vector<Glyph> title;
  for (const Glyph& g : glyphs) {
    bool beside = false;
    for (const Glyph* t : large) {
      const double h = t->y2 - t->y1;
      const double shared = std::min(g.y2, t->y2) - std::max(g.y1, t->y1);
      beside = beside || t == &g ||
               (shared >= 0.5 * (g.y2 - g.y1) && g.x1 < t->x2 + 0.3 * h && g.x2 > t->x1 - 0.3 * h);
      if (beside) break;
    }
    if (beside) title.push_back(g);
  }
  std::string text = PrintedTitle(AssembleText(title));
  // A footnote's mark after the title (an asterisk, a dagger) is none of it.
  while (!text.empty()) {
    const gchar* last = g_utf8_find_prev_char(text.c_str(), text.c_str() + text.size());
    const gunichar c = g_utf8_get_char(last);
    const GUnicodeType type = g_unichar_type(c);
    const bool mark = type == G_UNICODE_MATH_SYMBOL || type == G_UNICODE_OTHER_SYMBOL || c == '*' ||
                      c == 0x2020 || c == 0x2021;
    if (!mark && !g_unichar_isspace(c)) break;
    text.resize(static_cast<size_t>(last - text.c_str()));
  }
  size_t letters = 0;
  for (const gchar* p = text.c_str(); *p != 0; p = g_utf8_next_char(p)) {
    letters += g_unichar_isalpha(g_utf8_get_char(p)) ? 1 : 0;
  }
  // A title, not a page of large type or a lone initial.
  return letters >= 3 && g_utf8_strlen(text.c_str(), -1) <= 160 ? text : "";
}

char TextLanguage(const std::string& utf8) {
  static const std::set<std::string> kGerman = {"der",
                                                "die",
                                                "das",
                                                "und",
                                                "ist",
                                                "nicht",
                                                "mit",
                                                "f\xC3\xBCr",
                                                "ein",
                                                "eine",
                                                "zu",
                                                "von",
                                                "im",
                                                "den",
                                                "des",
                                                "auf",
                                                "dem",
                                                "sich",
                                                "auch",
                                                "oder",
                                                "wie",
                                                "zum",
                                                "zur",
                                                "\xC3\xBC"
                                                "ber",
                                                "bei"};
  static const std::set<std::string> kEnglish = {
      "the", "and", "of",   "to",   "is",    "for",    "with", "an",  "on",    "this", "that",
      "by",  "are", "from", "user", "guide", "manual", "your", "how", "using", "be"};
  gchar* folded = g_utf8_casefold(utf8.c_str(), -1);
  const std::string text = folded != nullptr ? folded : "";
  g_free(folded);
  size_t german = 0, english = 0;
  std::string word;
  for (const gchar* p = text.c_str();; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (c != 0 && g_unichar_isalpha(c)) {
      word.append(p, static_cast<size_t>(g_utf8_next_char(p) - p));
      continue;
    }
    german += kGerman.count(word);
    english += kEnglish.count(word);
    // Umlauts and the sharp s are German, whatever the short words say.
    for (const char* letter : {"\xC3\xA4", "\xC3\xB6", "\xC3\xBC", "\xC3\x9F"}) {
      if (word.find(letter) != std::string::npos) german++;
    }
    word.clear();
    if (c == 0) break;
  }
  return german > english ? 'd' : english > german ? 'e' : 0;
}

// The title without its number: "1 Einleitung" gives "Einleitung"; a
// single letter first ("A Different Approach") is a word of it.
static std::string WithoutNumber(const std::string& heading) {
  const std::string t = PrintedTitle(heading);
  const std::string number = LeadingNumber(t);
  const bool letter = number.size() == 1 && number[0] >= 'A' && number[0] <= 'Z';
  return number.empty() || letter ? t : t.substr(number.size() + 1);
}

std::string DefaultCaption(const PdfBook& book, const std::string& firstHeading,
                           const std::string& path, std::string& from, int firstHeadingPage) {
  const std::string title = PrintedTitle(book.title);
  const std::string heading = WithoutNumber(firstHeading);
  // The title page's text, where it comes before the first heading and is
  // neither that heading nor the head of a contents page.
  std::string page;
  static const std::set<std::string> kContents = {"inhaltsverzeichnis", "inhalt", "contents",
                                                  "tableofcontents"};
  if (book.titlePage > 0 && (firstHeadingPage == 0 || book.titlePage <= firstHeadingPage) &&
      MatchKey(WithoutNumber(book.titleText)) != MatchKey(heading) &&
      kContents.count(MatchKey(book.titleText)) == 0) {
    page = book.titleText;
  }
  const bool english = !title.empty() && TextLanguage(title) == 'e' && book.titleLanguage == 'd' &&
                       !page.empty() && MatchKey(title) != MatchKey(page);
  if (!title.empty() && !LooksLikeFileName(title) && !english) {
    from = PrintedTitle(book.author).empty() ? "the PDF's title" : "the PDF's title and author";
    return PdfCaption(book.title, book.author);
  }
  // The title as the PDF holds it, quoted: it reaches the terminal.
  const std::string why =
      title.empty() ? "the PDF has no title"
      : LooksLikeFileName(title)
          ? "its title " + blocks::QuoteRaw(title) + " is a file name"
          : "its title " + blocks::QuoteRaw(title) + " is English and the title page German";
  if (!page.empty()) {
    from = "the title page's largest text (PDF page " + std::to_string(book.titlePage) + "), as " +
           why;
    return PdfCaption(page, book.author);
  }
  if (!heading.empty()) {
    from = "the first heading, as " + why;
    return PdfCaption(heading, book.author);
  }
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  if (name.size() > 4 && g_ascii_strcasecmp(name.c_str() + name.size() - 4, ".pdf") == 0) {
    name.resize(name.size() - 4);
  }
  from = "the PDF's file name, as " + why + " and no heading";
  return PdfCaption(name, book.author);
}

}  // namespace bookindex
