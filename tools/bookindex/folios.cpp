// Page numbers from the folios read in the margins.

#include "folios.h"

#include "messages.h"

namespace bookindex {

// The first pass judges whether the folios can be trusted as a whole; only then are numbers given
// out. On refusal `numbers` stays empty and `why` holds the reason.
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
    // Equal numbers in a row are accepted, and only the first step back is reported. Roman folios
    // were skipped above, so "xii" before 1 is no step back.
    if (g.value < lastArabic && f.why.empty()) {
      f.why = blocks::Format(
          "the printed page numbers go back (PDF page %d prints %d after %d on "
          "PDF page %d)",
          i + 1, g.value, lastArabic, lastAt);
    }
    lastArabic = g.value;
    lastAt = i + 1;
  }
  if (f.read == 0) {
    // Doubling avoids a rounded half: 5 folios for 10 pages with text are enough, 5 for 11 are
    // not.
    f.why = "no printed page number was found";
  } else if (2 * f.read < pagesWithText && f.why.empty()) {
    f.why = blocks::Format("printed page numbers were read on only %d of %d pages with text",
                           f.read, pagesWithText);
  }
  if (!f.why.empty()) return f;
  f.used = true;
  f.numbers.assign(folios.size(), 0);
  // The folio read last before each page and first after it.
  std::vector<int> before(folios.size(), -1), after(folios.size(), -1);
  for (int i = 0, last = -1; i < n; i++) {
    // Stored before `last` moves on, so a page never counts as its own neighbour.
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
    f.unread += text ? 1 : 0;
    const int b = before[i], a = after[i];
    int page = 0;
    // With 12 printed two pages earlier, this page becomes 14. After a roman folio the count runs
    // back from the next one if that is arabic; between two roman folios the page stays 0.
    if (b >= 0 && !folios[b].roman) {
      page = folios[b].value + (i - b);
    } else if (a >= 0 && !folios[a].roman) {
      page = folios[a].value - (a - i);
    }
    f.numbers[i] = page > 0 ? page : 0;
  }
  return f;
}

}  // namespace bookindex
