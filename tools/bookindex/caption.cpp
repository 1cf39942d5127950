// The sixth stage: choosing the window caption from what the book prints.

#include "caption.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "cp1252.h"
#include "messages.h"

namespace bookindex {

namespace {

// One line, blanks and controls collapsed into single spaces.
std::string OneLine(const std::string& text) {
  // A blank is skipped at the start and after a space already written, so "  A \n B " becomes "A B
  // "; at most one space is left at the end, and the last loop takes it off.
  std::string out;
  for (char c : text) {
    // Without the cast, the bytes of UTF-8 letters would be negative where char is signed, and
    // would count as blanks.
    const bool blank = static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string PdfCaption(const std::string& title, const std::string& author) {
  // The parts are tested for emptiness only after collapsing, so a title of nothing but blanks
  // counts as missing.
  const std::string t = OneLine(title), a = OneLine(author);
  if (t.empty() && a.empty()) return "Volltextsuche";
  return "Volltextsuche im Buch: " + a + (a.empty() || t.empty() ? "" : ": ") + t;
}

// Three tests in turn: a path without blanks, a known document ending even after several words,
// and any other short ending in a single word. "Node.js" passes the last one; "Version2.0" fails
// it by the digits of its ending, and "3.Teil" by the digit before its dot.
bool LooksLikeFileName(const std::string& title) {
  const std::string t = OneLine(title);
  if (t.find_first_of("/\\") != std::string::npos && t.find(' ') == std::string::npos) return true;
  const size_t dot = t.rfind('.');
  // The ending must have one to four characters and something before its dot; the check on npos
  // comes first, as the subtractions need a real position.
  if (dot == std::string::npos || dot == 0 || t.size() - dot - 1 < 1 || t.size() - dot - 1 > 4) {
    return false;
  }
  std::string ext;
  for (size_t i = dot + 1; i < t.size(); i++) {
    // A blank, a sign or a byte of a non-ASCII letter after the last dot means that the dot
    // belongs to a sentence, not to a file name.
    if (!g_ascii_isalnum(t[i])) return false;
    ext += g_ascii_tolower(t[i]);
  }
  static const char* const kDocuments[] = {"dvi", "pdf", "ps",  "tex",  "doc", "docx", "odt",
                                           "rtf", "txt", "htm", "html", "eps", "indd", "qxd"};
  for (const char* d : kDocuments) {
    if (ext == d) return true;
  }
  // Any other ending names a file only in a title of one word.
  return t.find(' ') == std::string::npos && ext.find_first_of("0123456789") == std::string::npos &&
         g_ascii_isalpha(t[dot - 1]);
}

// Counts the words found in each list and lets the larger count win; a tie, as in an empty text,
// gives 0. The text must be valid UTF-8, since the loop steps by whole characters.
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
  // The loop has no end condition because the closing zero must still pass through the body: it
  // ends the last word, which is counted before the break.
  for (const gchar* p = text.c_str();; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (c != 0 && g_unichar_isalpha(c)) {
      word.append(p, static_cast<size_t>(g_utf8_next_char(p) - p));
      continue;
    }
    // An empty word, as between two blanks, is in neither list and adds nothing. "für" adds two to
    // the German side, once as a listed word and once for its umlaut.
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

// Tries the sources in order and returns at the first usable one, setting `from` on each way out.
// The author goes with whichever source is taken.
std::string DefaultCaption(const TitleFacts& book, const std::string& firstHeading,
                           const std::string& path, std::string& from, int firstHeadingPage) {
  const std::string title = PrintedTitle(book.title);
  const std::string heading = TitleWithoutNumber(firstHeading);
  // The title page's text, where it comes before the first heading and is
  // neither that heading nor the head of a contents page.
  std::string page;
  // An unknown heading page (0) does not rule the title page out; a title page at position 5 with
  // the first heading at 3 is ruled out.
  if (book.titlePage > 0 && (firstHeadingPage == 0 || book.titlePage <= firstHeadingPage) &&
      MatchKey(TitleWithoutNumber(book.titleText)) != MatchKey(heading) &&
      !IsContentsHead(book.titleText)) {
    page = book.titleText;
  }
  // An English title is passed over only when there is a differing title page text to take its
  // place. So this case is settled at the title page below and does not reach the heading or the
  // file name.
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
  // The ending is compared without regard to case, so "Buch.PDF" gives "Buch"; a file called just
  // ".pdf" keeps its name, as nothing would be left of it.
  if (name.size() > 4 && g_ascii_strcasecmp(name.c_str() + name.size() - 4, ".pdf") == 0) {
    name.resize(name.size() - 4);
  }
  from = "the PDF's file name, as " + why + " and no heading";
  return PdfCaption(name, book.author);
}

// A given caption is returned as it stands, neither composed nor cut here; the limit is applied
// only to a caption chosen from the PDF.
std::string BookCaption(const std::string& given, const TitleFacts* pdf,
                        const std::vector<OutlineEntry>& headings, bool outlinePages,
                        const std::string& path, std::string& from) {
  std::string caption = given;
  from = caption.empty() ? "the default" : "--caption";
  if (caption.empty() && pdf != nullptr) {
    // DefaultCaption overwrites `from`, so the note on cutting can only be appended afterwards.
    // Heading pages that are not PDF positions are passed as 0, since they can't be compared with
    // the title page's position.
    caption = blocks::ComposeLatin(
        DefaultCaption(*pdf, headings.empty() ? "" : headings.front().title, path, from,
                       outlinePages && !headings.empty() ? headings.front().page : 0));
    // Counted before the cut, so that the summary can name the full length.
    const size_t n = CharacterCount(caption);
    if (n > kCaptionLimit) {
      caption = CutText(caption, kCaptionLimit);
      from += blocks::Format(", cut to the %zu characters a title bar shows from %zu",
                             kCaptionLimit, n);
    }
  }
  return caption.empty() ? "Volltextsuche" : caption;
}

}  // namespace bookindex
