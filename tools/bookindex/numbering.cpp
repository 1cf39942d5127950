// The fourth stage: the number each page's words go to, from its label, the
// folio it prints or its position.

#include "numbering.h"

#include <algorithm>

#include "messages.h"

namespace bookindex {

using blocks::Format;
using blocks::Quote;

// Works in two passes: the first counts the folios and looks for a reason not to use them, the
// second gives the numbers. Arabic folios are compared only with the arabic one before them,
// across roman and unread pages, and an equal number is no step back. Only the first step back is
// reported.
FolioNumbers NumberByFolios(const std::vector<Folio>& folios, const std::vector<bool>& hasText) {
  FolioNumbers f;
  const int n = static_cast<int>(folios.size());
  int pagesWithText = 0, lastArabic = 0, lastAt = 0;
  for (int i = 0; i < n; i++) {
    const bool text = i < static_cast<int>(hasText.size()) && hasText[i];
    pagesWithText += text ? 1 : 0;
    const Folio& g = folios[i];
    if (g.value == 0) continue;
    f.read++;
    if (g.roman) continue;
    if (g.value < lastArabic && f.why.empty()) {
      f.why = blocks::Format(
          "the printed page numbers go back (PDF page %d prints %d after %d on "
          "PDF page %d)",
          i + 1, g.value, lastArabic, lastAt);
    }
    lastArabic = g.value;
    lastAt = i + 1;
  }
  // Roman folios count as read here. With 10 pages of text, 5 folios are enough and 4 are not. A
  // step back found above keeps its place as the reason.
  if (f.read == 0) {
    f.why = "no printed page number was found";
  } else if (2 * f.read < pagesWithText && f.why.empty()) {
    f.why = blocks::Format("printed page numbers were read on only %d of %d pages with text",
                           f.read, pagesWithText);
  }
  // On this return `numbers` is empty and `unread` and `roman` are still 0, so a caller must look
  // at `used` before it indexes `numbers`.
  if (!f.why.empty()) return f;
  f.used = true;
  f.numbers.assign(folios.size(), 0);
  // The folio read last before each page and first after it.
  std::vector<int> before(folios.size(), -1), after(folios.size(), -1);
  for (int i = 0, last = -1; i < n; i++) {
    before[i] = last;
    if (folios[i].value != 0) last = i;
  }
  for (int i = n - 1, next = -1; i >= 0; i--) {
    after[i] = next;
    if (folios[i].value != 0) next = i;
  }
  for (int i = 0; i < n; i++) {
    const Folio& g = folios[i];
    const bool text = i < static_cast<int>(hasText.size()) && hasText[i];
    if (g.value != 0) {
      f.numbers[i] = g.roman ? 0 : g.value;
      f.roman += g.roman ? 1 : 0;
      continue;
    }
    // A page without text gets a number below as well, but is not counted as unread.
    f.unread += text ? 1 : 0;
    const int b = before[i], a = after[i];
    int page = 0;
    // The folio before wins, whatever the one after says: with 12 read at i = 14, the page at i =
    // 16 becomes 14. After a roman folio, or none, the count runs back from an arabic one: with 1
    // read at i = 5, i = 4 gives 0 and i = 3 gives -1, both stored as 0.
    if (b >= 0 && !folios[b].roman) {
      page = folios[b].value + (i - b);
    } else if (a >= 0 && !folios[a].roman) {
      page = folios[a].value - (a - i);
    }
    f.numbers[i] = page > 0 ? page : 0;
  }
  return f;
}

// A label that is an arabic number: its value; otherwise 0.
int ArabicLabel(const std::string& label) {
  int value = 0;
  return ParseNumber(label, value) ? value : 0;
}

// Where the labels and the printed numbers differ: the count and the first.
static void CompareLabels(const std::vector<std::string>& labels, const std::vector<Folio>& folios,
                          PageNumbering& out) {
  for (size_t i = 0; i < folios.size() && i < labels.size(); i++) {
    const Folio& f = folios[i];
    if (f.value == 0) continue;
    const int label = ArabicLabel(labels[i]);
    // A roman folio agrees with any label that is no arabic number; their values are not compared.
    const bool same = f.roman ? label == 0 : label == f.value;
    if (same) continue;
    if (out.labelsDiffer++ == 0) {
      out.labelsDifferFirst =
          Format("PDF page %zu, labelled %s, prints %s%d", i + 1, Quote(labels[i]).c_str(),
                 f.roman ? "the roman " : "", f.value);
    }
  }
}

// The number each page's words go to (below 1: left out), and how.
bool NumberPages(const std::vector<std::string>& labels, bool positions, const PageMap& map,
                 const MarginReading& margins, PageNumbering& out, std::string& error) {
  // One label that differs from its position is enough: "1", "2", "3" leave this false, "i", "1",
  // "2" set it.
  bool labelled = false;
  for (size_t i = 0; i < labels.size(); i++) {
    labelled = labelled || labels[i] != std::to_string(i + 1);
  }
  FolioNumbers folios;
  if (!labels.empty()) {
    std::vector<bool> hasText;
    for (const std::string& t : margins.whole) {
      // Taken from the whole text, so a page that holds nothing but a head or a folio still counts
      // as one with text.
      hasText.push_back(t.find_first_not_of(" \t\r\n\f") != std::string::npos);
    }
    folios = NumberByFolios(margins.folios, hasText);
    out.foliosRead = folios.read;
    out.foliosUnread = folios.unread;
    out.foliosWhy = folios.why;
    if (labelled) CompareLabels(labels, margins.folios, out);
  }
  const char* numberedBy = nullptr;  // what an offset would contradict
  // The order decides: labels go before folios, and `positions` counts only where there is
  // something to override. Otherwise the case is kNoLabels, which numbers the pages the same way.
  if (labels.empty()) {
    out.numbering = Numbering::kText;
  } else if (positions && (labelled || folios.used)) {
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
  // Refused before `numbers` is touched, though the numbering and the folio fields of `out` are
  // set by then.
  if (numberedBy != nullptr && map.offset != 0) {
    error = Format(
        "page numbers: %s, which a page offset would contradict; leave the offset out, or give "
        "--pdf-positions with it to number the pages by their PDF positions",
        numberedBy);
    return false;
  }
  std::vector<int>& numbers = out.numbers;
  // Only `numbers` is cleared; `firstPages` and `labelsDiffer` add to what `out` already holds, so
  // each call needs a fresh one.
  numbers.clear();
  for (size_t i = 0; i < margins.whole.size(); i++) {
    const int index = static_cast<int>(i) + 1;
    int number = map.Printed(index);
    // Indexed without a check: `labels`, like the folios, must have an entry for each page.
    if (out.numbering == Numbering::kLabels) number = ArabicLabel(labels[i]);
    if (out.numbering == Numbering::kFolios) number = folios.numbers[i];
    numbers.push_back(number);
    if (out.firstPages.size() < 8) {
      // Shown by what numbers it: its label, or the number it prints.
      std::string shown = i < labels.size() ? labels[i] : "";
      if (out.numbering == Numbering::kFolios) shown = FolioText(margins.folios[i]);
      // The summary shows 0 for a page left out, while `numbers` keeps the value below 1: offset
      // -12 stores -9 for index 3.
      out.firstPages.push_back({index, shown, std::max(numbers.back(), 0)});
    }
  }
  return true;
}

std::vector<OutlineEntry> AtPositions(const std::vector<OutlineEntry>& headings,
                                      const std::vector<int>& numbers) {
  std::vector<OutlineEntry> out;
  for (const OutlineEntry& h : headings) {
    const auto at = std::find(numbers.begin(), numbers.end(), h.page);
    // Pages left out may stand in `numbers` as 0 or less, so a heading with such a page would
    // otherwise match one of them. With numbers 0, 0, 1, 2, 2 a heading of page 2 goes to position
    // 4.
    if (h.page < 1 || at == numbers.end()) continue;
    out.push_back({h.level, static_cast<int>(at - numbers.begin()) + 1, h.title});
  }
  return out;
}

}  // namespace bookindex
