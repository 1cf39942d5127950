// Building the book's blocks from its pages and headings, and writing them.

#include "build_book.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "blocks.h"
#include "cp1252.h"
#include "digest.h"
#include "files.h"
#include "folios.h"
#include "messages.h"
#include "wordlist.h"

namespace bookindex {

using blocks::Format;
using blocks::Quote;

std::vector<std::string> SplitPages(const std::string& text) {
  std::vector<std::string> pages;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\f', start);
    if (end == std::string::npos) end = text.size();
    pages.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pages;
}

/* ------------------------------------------------------------ building */

// A label that is an arabic number: its value; otherwise 0.
static int ArabicLabel(const std::string& label) {
  int value = 0;
  return ParseNumber(label, value) ? value : 0;
}

// Where the labels and the printed numbers differ: the count and the first.
static void CompareLabels(const BookInput& input, const std::vector<Folio>& folios,
                          BookOutput& out) {
  for (size_t i = 0; i < folios.size() && i < input.labels.size(); i++) {
    const Folio& f = folios[i];
    if (f.value == 0) continue;
    const int label = ArabicLabel(input.labels[i]);
    const bool same = f.roman ? label == 0 : label == f.value;
    if (same) continue;
    if (out.labelsDiffer++ == 0) {
      out.labelsDifferFirst =
          Format("PDF page %zu, labelled %s, prints %s%d", i + 1, Quote(input.labels[i]).c_str(),
                 f.roman ? "the roman " : "", f.value);
    }
  }
}

// The number each page's words go to (below 1: left out), and how.
static bool PageNumbers(const BookInput& input, const PageMap& map, const MarginReading& margins,
                        BookOutput& out, std::vector<int>& numbers, std::string& error) {
  bool labelled = false;
  for (size_t i = 0; i < input.labels.size(); i++) {
    labelled = labelled || input.labels[i] != std::to_string(i + 1);
  }
  FolioNumbers folios;
  if (!input.margins.empty()) {
    std::vector<bool> hasText;
    for (const std::string& t : input.pages) {
      hasText.push_back(t.find_first_not_of(" \t\r\n\f") != std::string::npos);
    }
    folios = NumberByFolios(margins.folios, hasText);
    out.foliosRead = folios.read;
    out.foliosUnread = folios.unread;
    out.foliosWhy = folios.why;
    if (labelled) CompareLabels(input, margins.folios, out);
  }
  const char* numberedBy = nullptr;  // what an offset would contradict
  if (input.labels.empty()) {
    out.numbering = Numbering::kText;
  } else if (input.positions && (labelled || folios.used)) {
    out.numbering = Numbering::kPositionsAsked;
  } else if (labelled) {
    out.numbering = Numbering::kLabels;
    numberedBy = "the PDF's page labels number its pages";
  } else if (folios.used) {
    out.numbering = Numbering::kFolios;
    numberedBy = "the page numbers printed on the PDF's pages number them";
  } else {
    out.numbering = Numbering::kNoLabels;
  }
  if (numberedBy != nullptr && map.offset != 0) {
    error = Format(
        "page numbers: %s, which a page offset would contradict; leave the offset out, or give "
        "--pdf-positions with it to number the pages by their PDF positions",
        numberedBy);
    return false;
  }
  numbers.clear();
  for (size_t i = 0; i < input.pages.size(); i++) {
    const int index = static_cast<int>(i) + 1;
    int number = map.Printed(index);
    if (out.numbering == Numbering::kLabels) number = ArabicLabel(input.labels[i]);
    if (out.numbering == Numbering::kFolios) number = folios.numbers[i];
    numbers.push_back(number);
    if (out.firstPages.size() < 8) {
      // Shown by what numbers it: its label, or the number it prints.
      std::string shown = i < input.labels.size() ? input.labels[i] : "";
      if (out.numbering == Numbering::kFolios) shown = FolioText(margins.folios[i]);
      out.firstPages.push_back({index, shown, std::max(numbers.back(), 0)});
    }
  }
  return true;
}

// Why no page gave an index word: a PDF without text (its pages are
// pictures), page labels that number no page, or words all left out.
static void NoWordMessage(const BookInput& input, const BookOutput& out,
                          const std::vector<std::string>& otherLabels, std::string& error) {
  const std::string where = input.source.empty() ? "" : input.source + ": ";
  bool text = false;
  for (const std::string& p : input.pages) {
    text = text || p.find_first_not_of(" \t\r\n\f") != std::string::npos;
  }
  if (!text && !input.labels.empty()) {
    error = where + Format(
                        "the PDF has no text: none of its %zu pages holds a character (scanned "
                        "pages? bookindex reads the text a PDF holds, not pictures of pages)",
                        input.pages.size());
  } else if (!text) {
    error = where + "no text: the pages hold no character";
  } else if (out.numbering == Numbering::kLabels && out.pagesOtherLabel > 0) {
    std::string labels;
    for (const std::string& l : otherLabels) labels += (labels.empty() ? "" : ", ") + l;
    error = where + Format(
                        "the PDF's page labels give no arabic page numbers (%d pages with words "
                        "are labelled %s%s), so no word has a page; --pdf-positions numbers the "
                        "pages by their position instead",
                        out.pagesOtherLabel, labels.c_str(),
                        out.pagesOtherLabel > static_cast<int>(otherLabels.size()) ? ", ..." : "");
  } else if (out.runningLinesOut > 0) {
    error = where + Format(
                        "word index: no index word in the text: a block needs at least one "
                        "record, and the only words were those of the %d lines taken out as "
                        "running heads and footers (a line in the top or bottom margin of most "
                        "pages)",
                        out.runningLinesOut);
  } else {
    error = where + "word index: no index word in the text: a block needs at least one record";
  }
}

static bool BuildWords(const BookInput& input, const MarginReading& margins,
                       const std::vector<int>& numbers, BookOutput& out, std::string& error) {
  WordList list;
  std::vector<std::string> otherLabels;  // the first few labels of pages left out
  // The whole book's words first, to decide its line-end hyphens by; the
  // pieces of a word broken at a page turn are none of them, as within a
  // page.
  std::vector<std::string> texts = margins.texts;
  JoinAcrossPageTurns(texts, nullptr);
  const Vocabulary vocabulary = BookVocabulary(texts);
  texts = margins.texts;
  JoinAcrossPageTurns(texts, &vocabulary);
  for (size_t i = 0; i < input.pages.size(); i++) {
    const int index = static_cast<int>(i) + 1;
    const int page = numbers[i];
    std::vector<std::string> words = PageWords(texts[i], &out.tokens, &vocabulary, page);
    if (words.empty()) continue;
    if (page < 1) {
      const bool roman = out.numbering == Numbering::kFolios && margins.folios[i].roman;
      if ((out.numbering == Numbering::kLabels && ArabicLabel(input.labels[i]) == 0) || roman) {
        out.pagesOtherLabel++;
        if (otherLabels.size() < 3) otherLabels.push_back(Quote(input.labels[i]));
      } else {
        out.pagesBeforeFirst++;
      }
      out.wordsLeftOut += words.size();
      continue;
    }
    if (page >= blocks::kPageLimit) {
      error = Format(
          "word index: page index %d is printed page %d, not below %d, where the "
          "word index ends (first word on it: %s)",
          index, page, blocks::kPageLimit, Quote(words[0]).c_str());
      return false;
    }
    for (const std::string& w : words) list.Add(w, page);
  }
  if (list.Occurrences() == 0) {
    NoWordMessage(input, out, otherLabels, error);
    return false;
  }
  return blocks::BuildWordIndex(list.Entries(), out.wordIndex, error);
}

static bool BuildContentsBlock(const BookInput& input, const std::vector<int>& numbers,
                               const PageMap& map, const HeadingOptions& options, BookOutput& out,
                               std::string& error) {
  std::vector<OutlineEntry> entries;
  out.headingsBeforeFirst = input.headingsLeftOut;
  HeadingOptions made = options;
  std::vector<OutlineEntry> read = input.headings;
  if (input.headingPagesAreIndexes && options.numbering) {
    read = NumberOutline(input.headings, input.pages, options, out.headings);
    made.numbering = false;
    made.unnumbered.clear();
  }
  for (const OutlineEntry& e : read) {
    OutlineEntry m = e;
    if (input.headingPagesAreIndexes) {
      const bool known = e.page >= 1 && e.page <= static_cast<int>(numbers.size());
      m.page = known ? numbers[e.page - 1] : map.Printed(e.page);
    }
    if (m.page < 1) {
      out.headingsBeforeFirst++;
      continue;
    }
    entries.push_back(std::move(m));
  }
  if (input.headingPagesAreIndexes) {
    error = OutlineGoesBack(entries);
    if (!error.empty()) return false;
  }
  std::vector<blocks::Heading> headings = MakeHeadings(entries, made, out.headings);
  return blocks::BuildContents(headings, out.contents, error);
}

bool BuildBook(const BookInput& input, const PageMap& map, const HeadingOptions& options,
               BookOutput& out, std::string& error) {
  if (input.caption.find_first_of("\r\n") != std::string::npos) {
    error = "caption: more than one line";
    return false;
  }
  if (input.caption.empty()) {
    error = "caption: empty";
    return false;
  }
  out.captionReplaced =
      static_cast<int>(blocks::Utf8ToCp1252(blocks::ComposeLatin(input.caption), out.caption, '?'));
  // The same rules as the build's check, so that nothing is written it refuses.
  error = blocks::CaptionFault(out.caption);
  if (!error.empty()) return false;
  if (!input.labels.empty() && input.labels.size() != input.pages.size()) {
    error = "page labels: not one for each page";
    return false;
  }
  if (!input.margins.empty() && input.margins.size() != input.pages.size()) {
    error = "page margins: not one for each page";
    return false;
  }
  // Without margins (text pages) the texts are taken as they are.
  MarginReading margins = ReadMargins(input.pages, input.margins);
  out.running = margins.running;
  out.runningLinesOut = margins.linesOut;
  out.rotated = input.rotated;
  out.slanted = input.slanted;
  std::vector<int> numbers;
  return PageNumbers(input, map, margins, out, numbers, error) &&
         BuildWords(input, margins, numbers, out, error) &&
         BuildContentsBlock(input, numbers, map, options, out, error);
}

/* ------------------------------------------------------------- writing */

// The digest first, so that from its rename on it names the new set: a run
// stopped among the renames leaves files the digest does not match.
static std::vector<std::string> Outputs() {
  std::vector<std::string> names = {blocks::kDigestName};
  for (const char* name : blocks::kBookFiles) names.push_back(name);
  return names;
}

bool RecoverBook(const std::string& dir, std::vector<std::string>& notes, std::string& error) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
  std::vector<std::string> targets;
  bool aside = false, missing = false;
  for (const std::string& name : Outputs()) {
    targets.push_back(dir + "/" + name);
    const std::string temp = dir + "/." + name + ".tmp";  // what a stopped run was writing
    if (::lstat(temp.c_str(), &st) == 0) std::remove(temp.c_str());
    aside = aside || blocks::IsPlainFile(dir + "/." + name + ".old");
    missing = missing || ::lstat(targets.back().c_str(), &st) != 0;
  }
  // A folder written before there was a digest gets the old set back
  // without the stopped run's new digest, which would not match it.
  const std::string digest = targets.front();
  const bool digestAside = blocks::IsPlainFile(dir + "/." + blocks::kDigestName + ".old");
  if (!blocks::RecoverReplacement(targets, notes, error)) return false;
  if (aside && missing && !digestAside && ::lstat(digest.c_str(), &st) == 0) {
    if (std::remove(digest.c_str()) != 0) {
      error = Format("%s: cannot remove the digest of a stopped run: %s", digest.c_str(),
                     std::strerror(errno));
      return false;
    }
    notes.push_back(Format(
        "%s: removed, the digest of a run stopped before its files were in place", digest.c_str()));
  }
  return true;
}

bool WriteBook(const std::string& dir, const BookOutput& book, std::string& error) {
  if (!blocks::MakeDirectories(dir, error)) {
    error += ": --out names the folder the three files go into";
    return false;
  }
  const std::string caption = book.caption + "\n";
  const std::string files[] = {std::string(book.wordIndex.begin(), book.wordIndex.end()),
                               std::string(book.contents.begin(), book.contents.end()), caption};
  std::vector<blocks::DigestEntry> digest;
  for (size_t i = 0; i < 3; i++) {
    digest.push_back({blocks::kBookFiles[i], blocks::Sha256Hex(files[i].data(), files[i].size())});
  }
  const std::string digestText = blocks::DigestText(digest);
  std::vector<std::pair<std::string, std::string>> moves;
  const std::vector<std::string> names = Outputs();
  for (size_t i = 0; i < names.size(); i++) {
    const std::string& bytes = i == 0 ? digestText : files[i - 1];
    const std::string temp = dir + "/." + names[i] + ".tmp";
    moves.push_back({temp, dir + "/" + names[i]});
    if (!blocks::WriteFileSynced(temp, bytes.data(), bytes.size(), error)) {
      for (const auto& m : moves) std::remove(m.first.c_str());
      return false;
    }
  }
  // All four are the new book's, or none is.
  return blocks::ReplaceFiles(moves, error);
}

}  // namespace bookindex
