// The eighth stage: the book's blocks from its pages' words and its headings.

#include "build_book.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "blocks.h"
#include "cp1252.h"
#include "messages.h"
#include "wordlist.h"

namespace bookindex {

using blocks::Format;
using blocks::Quote;

// Why no page gave an index word: a PDF without text (its pages are
// pictures), page labels that number no page, or words all left out.
static void NoWordMessage(const MarginReading& margins, const std::vector<std::string>& labels,
                          const BookOutput& out, const std::vector<std::string>& otherLabels,
                          std::string& error) {
  bool text = false;
  for (const std::string& p : margins.whole) {
    text = text || p.find_first_not_of(" \t\r\n\f") != std::string::npos;
  }
  // No text at all is ruled out first, as the later cases explain what became of words that exist.
  // Labels being present selects the wording for a PDF.
  if (!text && !labels.empty()) {
    error = Format(
        "the PDF has no text: none of its %zu pages holds a character (scanned "
        "pages? bookindex reads the text a PDF holds, not pictures of pages)",
        margins.whole.size());
  } else if (!text) {
    error = "no text: the pages hold no character";
  } else if (out.numbering == Numbering::kLabels && out.pagesOtherLabel > 0) {
    // The caller keeps three labels at most, so with five such pages the list ends in ", ...".
    std::string labels;
    for (const std::string& l : otherLabels) labels += (labels.empty() ? "" : ", ") + l;
    error = Format(
        "the PDF's page labels give no arabic page numbers (%d pages with words "
        "are labelled %s%s), so no word has a page; --pdf-positions numbers the "
        "pages by their position instead",
        out.pagesOtherLabel, labels.c_str(),
        out.pagesOtherLabel > static_cast<int>(otherLabels.size()) ? ", ..." : "");
  } else if (out.runningLinesOut > 0) {
    error = Format(
        "word index: no index word in the text: a block needs at least one "
        "record, and the only words were those of the %d lines taken out as "
        "running heads and footers (a line in the top or bottom margin of most "
        "pages or of a run of pages, or the title of the chapter in force)",
        out.runningLinesOut);
  } else {
    error = "word index: no index word in the text: a block needs at least one record";
  }
}

// Needs out.numbers filled beforehand, with an entry for each page text, as it is indexed without
// a check. The counters raised here in `out` also serve NoWordMessage when no word is left.
bool BuildWordIndex(const MarginReading& margins, const std::vector<std::string>& labels,
                    BookOutput& out, std::string& error) {
  const std::vector<int>& numbers = out.numbers;
  WordList list;
  std::vector<std::string> otherLabels;  // the first few labels of pages left out
  // The whole book's words first, to decide its line-end hyphens by; the
  // pieces of a word broken at a page turn are none of them, as within a
  // page.
  std::vector<std::string> texts = margins.texts;
  // This pass has no vocabulary yet, since it prepares the text the vocabulary is gathered from.
  JoinAcrossPageTurns(texts, nullptr, &margins.turnGoesOn);
  const Vocabulary vocabulary = BookVocabulary(texts);
  // The first join changed the texts in place, so the second starts again from the unjoined ones,
  // now with the vocabulary to decide by.
  texts = margins.texts;
  JoinAcrossPageTurns(texts, &vocabulary, &margins.turnGoesOn);
  for (size_t i = 0; i < margins.texts.size(); i++) {
    const int index = static_cast<int>(i) + 1;
    const int page = numbers[i];
    std::vector<std::string> words = PageWords(texts[i], &out.tokens, &vocabulary, page);
    // Skipped before the page number is looked at: a page without words neither counts as left out
    // nor fails for a number past the limit.
    if (words.empty()) continue;
    if (page < 1) {
      // Pages below 1 are counted in two groups: those whose label is no arabic number or whose
      // folio is roman, and those that merely come before printed page 1.
      const bool roman = out.numbering == Numbering::kFolios && margins.folios[i].roman;
      if ((out.numbering == Numbering::kLabels && ArabicLabel(labels[i]) == 0) || roman) {
        out.pagesOtherLabel++;
        if (otherLabels.size() < 3) otherLabels.push_back(blocks::QuoteRaw(labels[i]));
      } else {
        out.pagesBeforeFirst++;
      }
      out.wordsLeftOut += words.size();
      continue;
    }
    // A page past the limit fails the whole build, unlike one below 1, which is left out and
    // counted. words[0] exists, as pages without words were skipped above.
    if (page >= blocks::kPageLimit) {
      error = Format(
          "word index: page index %d is printed page %d, not below %d, where the "
          "word index ends (first word on it: %s)",
          index, page, blocks::kPageLimit, Quote(words[0]).c_str());
      return false;
    }
    for (const std::string& w : words) list.Add(w, page);
  }
  // Reached with no entry when each page was empty or left out; the counters are complete by now,
  // so the message can name the reason.
  if (list.Occurrences() == 0) {
    NoWordMessage(margins, labels, out, otherLabels, error);
    return false;
  }
  return blocks::BuildWordIndex(list.Entries(), out.wordIndex, error);
}

// Turns headings into the contents block in steps: number them, map their pages, drop those before
// page 1, check their order, then build. Like BuildWordIndex it reads out.numbers, which must be
// filled first.
bool BuildContentsBlock(const std::vector<OutlineEntry>& headings, bool pagesAreIndexes,
                        const MarginReading& margins, const PageMap& map,
                        const HeadingOptions& options, BookOutput& out, std::string& error) {
  const std::vector<int>& numbers = out.numbers;
  std::vector<OutlineEntry> entries;
  HeadingOptions rest = options;
  std::vector<OutlineEntry> read = headings;
  if (pagesAreIndexes && options.numbering) {
    read = NumberOutline(headings, margins.whole, options, out.headings);
    // The numbering has been done by NumberOutline, so it is switched off in the copy that
    // MakeHeadings gets; otherwise it would be asked for a second time.
    rest.numbering = false;
    rest.unnumbered.clear();
  }
  for (const OutlineEntry& e : read) {
    OutlineEntry m = e;
    if (pagesAreIndexes) {
      // Page indexes count from 1 and the vector from 0, so index 5 reads numbers[4]. An index
      // outside the vector falls back to the fixed offset: with offset -10, index 12 becomes page
      // 2.
      const bool known = e.page >= 1 && e.page <= static_cast<int>(numbers.size());
      m.page = known ? numbers[e.page - 1] : map.Printed(e.page);
    }
    // Tested after the mapping, so it is the printed page that counts; headings with pages of
    // their own pass through the same test.
    if (m.page < 1) {
      out.headingsBeforeFirst++;
      continue;
    }
    entries.push_back(std::move(m));
  }
  if (pagesAreIndexes) {
    // An empty text means the order holds. The check sees mapped pages, and only headings that
    // were kept, so one dropped above can't make the outline go back.
    error = OutlineGoesBack(entries);
    if (!error.empty()) return false;
  }
  const std::vector<blocks::Heading> made = MakeHeadings(entries, rest, out.headings);
  return blocks::BuildContents(made, out.contents, error);
}

}  // namespace bookindex
