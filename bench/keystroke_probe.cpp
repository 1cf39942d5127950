// One worst-case keystroke, for callgrind to count: the star term that scans
// the whole word index, with the two other fields holding terms of many
// pages, at the page distance that lists the most ranges (bench::Terms). Each kind is run
// once to warm up and then once inside a function of its own, which
// callgrind.sh collects alone (--toggle-collect).

#include <cstdio>
#include <cstring>
#include <string>

#include "book.h"
#include "cp1252.h"
#include "dialog.h"
#include "resource.h"
#include "window.h"

namespace {

// Through the dialog on the stand-in: WM_SETTEXT, EN_CHANGE, OnTermChanged.
__attribute__((noinline)) void MeasuredDialogKeystroke(HWND dialog, const char* typed) {
  bench::TypeInto(dialog, IDC_TERM1, typed);
}

// The engine's part of the same keystroke alone.
__attribute__((noinline)) size_t MeasuredEngineKeystroke(const std::string& typed) {
  return bench::EngineKeystroke(searchWorkspace, typed, 0);
}

}  // namespace

int main() {
  bench::Book book;
  std::string error;
  if (!bench::MakeSyntheticBook(book, error)) {
    std::fprintf(stderr, "keystroke_probe: %s\n", error.c_str());
    return 1;
  }
  bench::Terms terms = bench::ChooseTerms(book);
  int distance = terms.keystrokeDistance;

  // Start as the program does: the blocks from the image, then the dialog.
  std::memset(&searchWorkspace, 0, sizeof searchWorkspace);
  LoadBookData(GetModuleHandleA(nullptr));
  HWND dialog = bench::OpenSearchDialog();
  if (dialog == nullptr) {
    std::fprintf(stderr, "keystroke_probe: no search dialog in the image\n");
    return 1;
  }
  std::string d = std::to_string(distance);
  bench::TypeInto(dialog, IDC_DISTANCE, d.c_str());
  bench::TypeInto(dialog, IDC_TERM2, terms.partners[0].c_str());
  bench::TypeInto(dialog, IDC_TERM3, terms.partners[1].c_str());
  bench::TypeInto(dialog, IDC_TERM1, terms.star2Full.c_str());  // warm-up
  MeasuredDialogKeystroke(dialog, terms.star2Full.c_str());
  int hitLines = bench::LineCount(dialog, IDC_HITS1);
  int resultLines = bench::LineCount(dialog, IDC_RESULTS);
  bench::EngineKeystroke(searchWorkspace, terms.star2Full, 0);  // warm-up
  size_t bytes = MeasuredEngineKeystroke(terms.star2Full);
  std::printf(
      "keystroke '%s' beside '%s' and '%s' at distance %d: %d hit lines, %d result lines, "
      "%zu bytes of lines\n",
      blocks::Cp1252ToUtf8(terms.star2Full).c_str(),
              blocks::Cp1252ToUtf8(terms.partners[0]).c_str(),
              blocks::Cp1252ToUtf8(terms.partners[1]).c_str(), distance,
      hitLines, resultLines, bytes);
  return 0;
}
