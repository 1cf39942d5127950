// Counting the figures of the two blocks.

#include "summary.h"

#include <algorithm>
#include <cstdint>

#include "cp1252.h"
#include "engine.h"
#include "figures.h"
#include "messages.h"

namespace bookindex {

using blocks::Format;
using blocks::Quote;

// "1 character", "2 characters".
static std::string Count(size_t n, const char* noun) {
  // Only an "s" is added, so the noun must have a regular plural: 0 gives "0 words", 1 "1 word", 2
  // "2 words".
  return Format("%zu %s%s", n, noun, n == 1 ? "" : "s");
}

// The figures are worked out from the finished block's bytes, not from counts kept while it was
// built. A block that cannot be read gives its error as a line of text in place of the figures, so
// Summarize goes on with the rest of the report.
static std::string WordIndexFigures(const std::vector<uint8_t>& block) {
  blocks::WordIndexFigures f;
  std::string error;
  if (!blocks::ComputeWordIndexFigures(block, f, error)) return error + "\n";
  std::vector<std::pair<size_t, size_t>> byCount;
  // The index is the key length and the element the number of keys of that length. Lengths no key
  // has are dropped here, so they cannot fill one of the three places below.
  for (size_t n = 0; n < f.keyLengths.size(); n++) {
    if (f.keyLengths[n] > 0) byCount.push_back({n, f.keyLengths[n]});
  }
  // The pairs arrive in rising length, and the stable sort keeps that order among equal counts, so
  // the same block always gives the same line: 50 keys of 3 codes, 80 of 4 and 50 of 5 read "4
  // (80), 3 (50), 5 (50)".
  std::stable_sort(byCount.begin(), byCount.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string common;
  for (size_t i = 0; i < byCount.size() && i < 3; i++) {
    common += Format("%s%zu (%zu)", i > 0 ? ", " : "", byCount[i].first, byCount[i].second);
  }
  std::string s;
  s += Format("word index block\n");
  s += Format("  size                 %zu bytes\n", f.size);
  s += Format("  records              %zu\n", f.records);
  s += Format("  key length           %d to %d codes; %zu keys of 2 codes; most frequent %s\n",
              f.minKey, f.maxKey, f.keysOfTwo, common.c_str());
  s += Format(
      "  page count           %d to %d; %zu with one page; %zu over 20 pages; %zu over "
      "100\n",
      f.minPages, f.maxPages, f.onePage, f.over20, f.over100);
  s += Format("  page numbers         %d to %d; %zu page entries\n", f.minPage, f.maxPage,
              f.pageEntries);
  // The lower-case figure is what remains of the records, so withCapitals must count a record once
  // at most, however many capitals its word has; otherwise the unsigned difference would wrap
  // round.
  s += Format("  capitals             %zu display words with a capital; %zu all lower case\n",
              f.withCapitals, f.records - f.withCapitals);
  s += Format(
      "  codes                %zu of %d in keys; keys begin with %zu codes; %zu two-code "
      "prefixes (filled start-table cells)\n",
      f.codesUsed, kAlphabetSize, f.firstCodes, f.twoCodePrefixes);
  s += Format("  prefixes             %zu keys have a shorter key as their beginning\n",
              f.withShorterKey);
  return s;
}

// As with the word index, an unreadable block gives its error line instead of figures. The lines
// up to the record count stand for any readable block; those after it need at least one record.
static std::string ContentsFigures(const std::vector<uint8_t>& block) {
  blocks::ContentsFigures f;
  std::string error;
  if (!blocks::ComputeContentsFigures(block, f, error)) return error + "\n";
  std::string chars;
  // Each byte is one Windows-1252 character and is converted on its own, as the report is UTF-8.
  // Each brings its own leading space, which is why the line that prints them has none after its
  // colon and the fallback is " none".
  for (unsigned char b : f.beyondAscii)
    chars += " " + blocks::Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
  std::string order;
  // Each entry is a pair of levels, one following the other, with how often that happens, as in "1
  // then 2: 14; 2 then 2: 30".
  for (const auto& [pair, count] : f.levelPairs) {
    order += Format("%s%d then %d: %zu", order.empty() ? "" : "; ", pair.first, pair.second, count);
  }
  std::string s;
  s += "contents block\n";
  s += Format("  size                 %zu bytes\n", f.size);
  // Slots 1 to 3 of perLevel belong to the levels of the same number; slot 0 holds the records of
  // any other level and is therefore printed last.
  s += Format(
      "  records              %zu: %zu of level 1, %zu of level 2, %zu of level 3, %zu other\n",
      f.records, f.perLevel[1], f.perLevel[2], f.perLevel[3], f.perLevel[0]);
  // Without records there is no first record and no smallest or largest value, so the lines below
  // would have nothing to show.
  if (f.records == 0) return s;
  s += Format("  pages                %d to %d; %zu records share their page with the one before\n",
              f.minPage, f.maxPage, f.samePage);
  s += Format("  first record         level %d, on page %d\n", f.firstLevel, f.firstPage);
  s += Format("  record length        %zu to %zu bytes; %zu headings of odd length, %zu of even\n",
              f.minRecord, f.maxRecord, f.oddHeadings, f.evenHeadings);
  // A level without headings gets no line, since its shortest and longest length would mean
  // nothing.
  for (int k = 1; k <= 3; k++) {
    if (f.perLevel[k] > 0) {
      s +=
          Format("  heading length L%d    %zu to %zu bytes\n", k, f.minHeading[k], f.maxHeading[k]);
    }
  }
  s += Format("  characters beyond ASCII:%s\n", chars.empty() ? " none" : chars.c_str());
  s += Format("  order of levels      %s\n", order.c_str());
  // Two units meet here: the headings in force are measured in bytes, the longest range line in
  // characters. The string Count returns lives until the end of this statement, so its c_str() may
  // be passed on but not kept.
  s +=
      Format("  headings in force    at most %zu bytes together; longest range line %s (page %d)\n",
             f.longestLineText, Count(f.longestLine, "character").c_str(), f.longestLinePage);
  return s;
}

// The characters that kept words out of the index, most frequent first, so
// that a font's odd encoding or a missing mapping shows at once.
static std::string UnmappedFigures(const std::map<char32_t, size_t>& unmapped) {
  if (unmapped.empty()) return "none";
  // The map is ordered by character, so it is copied to a vector to be sorted by count; characters
  // with equal counts stay in code point order.
  std::vector<std::pair<char32_t, size_t>> byCount(unmapped.begin(), unmapped.end());
  std::stable_sort(byCount.begin(), byCount.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  const size_t kShown = 20;
  std::string s;
  for (size_t i = 0; i < byCount.size() && i < kShown; i++) {
    // At least four hex digits are printed and more where needed, as in U+00AD and U+1F600.
    s += Format("%sU+%04X (%zu)", i > 0 ? ", " : "", static_cast<unsigned>(byCount[i].first),
                byCount[i].second);
  }
  // This counts different characters, not their occurrences: 25 different ones give 20 entries and
  // " and 5 others".
  if (byCount.size() > kShown) s += Format(" and %zu others", byCount.size() - kShown);
  return s;
}

// The words a font's private glyphs kept out, with their pages: their
// letters are unknown, so a reader finds them by their other words only.
// One word a line, the first few pages of each, so that no line runs on.
static std::string PrivateUseWords(const std::map<std::string, std::set<int>>& words) {
  // The list is gathered before its heading line, because the heading gives the number of words,
  // known only after the loop.
  std::string list;
  size_t count = 0;
  const size_t kShown = 20, kPagesShown = 10;
  for (const auto& [word, pages] : words) {
    std::vector<int> on;
    // Only pages numbered 1 or higher are listed. A word with no such page is skipped before it is
    // counted, so it appears neither in the list nor in the total.
    for (int p : pages) {
      if (p >= 1) on.push_back(p);
    }
    if (on.empty()) continue;
    // Counting goes on past the words shown, so that the total and the number of others stay
    // right: 23 words give 20 lines, then "and 3 others".
    if (++count > kShown) continue;
    std::string shown;
    // The set is in rising order, so these are the word's lowest pages; 13 pages show the first
    // ten "and 3 more".
    for (size_t k = 0; k < on.size() && k < kPagesShown; k++) {
      shown += (k > 0 ? ", " : "") + std::to_string(on[k]);
    }
    if (on.size() > kPagesShown) shown += Format(" and %zu more", on.size() - kPagesShown);
    list += Format("                       %s (%s %s)\n", blocks::QuoteRaw(word).c_str(),
                   on.size() == 1 ? "page" : "pages", shown.c_str());
  }
  // An empty result drops the whole entry, heading included; Summarize appends it without a label
  // or line end of its own.
  if (count == 0) return "";
  if (count > kShown) list += Format("                       and %zu others\n", count - kShown);
  return Format(
             "  private-use glyphs   %s left out, as the font gives no letters for a glyph in "
             "them:\n",
             Count(count, "word").c_str()) +
         list;
}

static std::string NumberingText(const BookOutput& book) {
  switch (book.numbering) {
    case Numbering::kText:
      return "position in the text (and the page offset)";
    case Numbering::kLabels:
      return "the PDF's page labels";
    case Numbering::kNoLabels:
      // The reason is set into the middle of a sentence, so foliosWhy has to read as a clause
      // after "and" and carry no full stop.
      return "PDF position (and the page offset), as the PDF has no page labels (or they are its "
             "positions) and " +
             (book.foliosWhy.empty() ? std::string("no printed page number was read")
                                     : book.foliosWhy) +
             "; --page-offset N numbers them as position + N";
    case Numbering::kPositionsAsked:
      return "PDF position (and the page offset), as asked, not by the PDF's page labels or "
             "printed page numbers";
    case Numbering::kFolios:
      return Format(
          "the page numbers printed on the pages, as the PDF has no page labels: read "
          "on %d pages, not read on %d pages with text (numbered from the pages "
          "around them)",
          book.foliosRead, book.foliosUnread);
  }
  // Reached only by a value that no case names; a new way of numbering without a case here would
  // leave its report line blank after the label.
  return "";
}

// The running lines taken out, the first few quoted.
static std::string RunningText(const BookOutput& book) {
  // The array is indexed by RunningKind, so its slots follow the order of that enum's values. The
  // total is a separate field and is not summed here.
  const int* by = book.runningLinesOutBy;
  std::string s = Count(static_cast<size_t>(book.runningLinesOut), "line") +
                  Format(
                      " taken out as running heads and footers (%d book-wide, %d per chapter or "
                      "section, %d near the body)",
                      by[static_cast<int>(RunningKind::kBookWide)],
                      by[static_cast<int>(RunningKind::kPerChapter)],
                      by[static_cast<int>(RunningKind::kNearBody)]);
  const size_t kShown = 6;
  for (size_t i = 0; i < book.running.size() && i < kShown; i++) {
    const RunningLine& r = book.running[i];
    // UTF-8 as the PDF gives it.
    s += Format("%s%s (%s, %s)", i == 0 ? ": " : "; ", blocks::QuoteRaw(r.text).c_str(),
                r.head ? "head" : "foot", Count(static_cast<size_t>(r.pages), "page").c_str());
  }
  // The others are entries of the list, each of which may stand for lines on many pages, so this
  // number does not add up with the count of lines taken out.
  if (book.running.size() > kShown) s += Format(" and %zu others", book.running.size() - kShown);
  return s;
}

// "1 \"i\" left out, 2 \"ii\" left out, 3 \"1\" is page 1", for the first pages;
// where the printed numbers number them, a page that prints none shows no
// number ("1 left out").
static std::string FirstPages(const BookOutput& book) {
  // Where labels matter, an empty one is shown as a pair of quotes, so that a page with an empty
  // label can be told from one numbered without labels: index 3 gives 3 "" left out, but under
  // kFolios just 3 left out.
  const bool quoted = book.numbering != Numbering::kText && book.numbering != Numbering::kFolios;
  std::string s;
  for (const PageNumber& p : book.firstPages) {
    if (!s.empty()) s += ", ";
    s += std::to_string(p.index);
    if (!p.label.empty() || quoted) s += " \"" + p.label + "\"";
    s += p.page > 0 ? Format(" is page %d", p.page) : std::string(" left out");
  }
  return s.empty() ? "none" : s;
}

// The first two parts are read back from the blocks themselves; everything after them comes from
// counts and notes the earlier stages left in the book. Nothing is changed, and a block in error
// does not stop the later lines.
std::string Summarize(const BookOutput& book) {
  std::string s = WordIndexFigures(book.wordIndex) + ContentsFigures(book.contents);
  s += "left out or mended\n";
  s += Format(
      "  words                %zu delivered; %zu joined across a line-end hyphen; %zu "
      "with a letter outside the alphabet; %zu of one character; %zu over %zu "
      "characters\n",
      book.tokens.words, book.tokens.joined, book.tokens.foreign, book.tokens.short_,
      book.tokens.tooLong, blocks::kMaxDisplayWord);
  s += Format(
      "  compounds            %zu parts of hyphen and slash compounds delivered as words; %zu "
      "parts of one character; %zu compounds joined at their own hyphen before a capital\n",
      book.tokens.parts, book.tokens.shortParts, book.tokens.joinedCompound);
  s += Format(
      "  line-end hyphens     %zu kept before lower case, as the book spells the word so; %zu "
      "suspended compounds ended at theirs\n",
      book.tokens.keptHyphen, book.tokens.endedAtHyphen);
  s += "  unmapped characters  " + UnmappedFigures(book.tokens.unmapped) + "\n";
  // This part brings its own label and line ends, or is empty, so nothing is added around it.
  s += PrivateUseWords(book.tokens.privateUse);
  s += "  pages numbered by    " + NumberingText(book) + "\n";
  if (book.labelsDiffer > 0) {
    s += Format(
        "  printed numbers      differ from the page labels on %d pages (first %s); the labels "
        "are followed\n",
        book.labelsDiffer, book.labelsDifferFirst.c_str());
  }
  s += "  running heads        " + RunningText(book) + "\n";
  s += Format(
      "  turned text          %s read in lines at 90, 180 or 270 degrees; %zu at other angles (a "
      "watermark) left out\n",
      Count(book.rotated, "character").c_str(), book.slanted);
  s += Format("  first pages          %s\n", FirstPages(book).c_str());
  // The second %s names what the page numbers were read from: the printed number under kFolios,
  // the label otherwise.
  s += Format(
      "  pages left out       %d with words before page 1, %d with words and a %s that is "
      "no arabic number; %s on them; %s\n",
      book.pagesBeforeFirst, book.pagesOtherLabel,
      book.numbering == Numbering::kFolios ? "printed number" : "label",
      Count(book.wordsLeftOut, "word").c_str(),
      Count(static_cast<size_t>(book.headingsBeforeFirst), "heading").c_str());
  // Count takes a size_t while these fields are ints, hence the cast; a negative value would print
  // as a huge number.
  s += Format(
      "  headings             %d numbered; %d below level 3 left out; %s outside "
      "Windows-1252 shown as '?'\n",
      book.headings.numbered, book.headings.deeper,
      Count(static_cast<size_t>(book.headings.replaced), "character").c_str());
  if (!book.headingsFrom.empty()) {
    s += "  headings from        " + book.headingsFrom + "\n";
  }
  // The last two pieces go together: without a known origin both are empty and the line ends after
  // the '?' note.
  s += Format("  caption              %s; %d outside Windows-1252 shown as '?'%s%s\n",
              Count(book.caption.size(), "character").c_str(), book.captionReplaced,
              book.captionFrom.empty() ? "" : "; from ", book.captionFrom.c_str());
  return s;
}

}  // namespace bookindex
