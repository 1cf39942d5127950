// One worst-case keystroke, for callgrind to count: the star term that scans
// the whole word index, with the two other fields holding terms of many
// pages, at the page distance that lists the most ranges (bench::Terms). Each kind is run
// once to warm up and then once inside a function of its own, which
// callgrind.sh collects alone (--toggle-collect).

#include <cstdio>
#include <cstring>
#include <string>

#include "bench_books.h"
#include "cp1252.h"
#include "dialog_driver.h"
#include "resource.h"
#include "window.h"

namespace {

// Through the dialog on the stand-in: WM_SETTEXT, EN_CHANGE, OnTermChanged.
__attribute__((noinline)) void MeasuredDialogKeystroke(const support::SearchDialog& dialog,
                                                       const std::string& typed) {
  dialog.Type(IDC_TERM1, typed);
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
  support::StartEngine();
  support::SearchDialog dialog;
  if (!dialog.Open()) {
    std::fprintf(stderr, "keystroke_probe: no search dialog in the image\n");
    return 1;
  }
  std::string d = std::to_string(distance);
  dialog.Type(IDC_DISTANCE, d);
  dialog.Type(IDC_TERM2, terms.partners[0]);
  dialog.Type(IDC_TERM3, terms.partners[1]);
  dialog.Type(IDC_TERM1, terms.star2Full);  // warm-up
  MeasuredDialogKeystroke(dialog, terms.star2Full);
  int hitLines = dialog.LineCount(IDC_HITS1);
  int resultLines = dialog.LineCount(IDC_RESULTS);
  bench::EngineKeystroke(searchWorkspace, terms.star2Full, 0);  // warm-up
  size_t bytes = MeasuredEngineKeystroke(terms.star2Full);
  std::printf(
      "keystroke '%s' beside '%s' and '%s' at distance %d: %d hit lines, %d result lines, "
      "%zu bytes of lines\n",
      blocks::Cp1252ToUtf8(terms.star2Full).c_str(),
      blocks::Cp1252ToUtf8(terms.partners[0]).c_str(),
      blocks::Cp1252ToUtf8(terms.partners[1]).c_str(), distance, hitLines, resultLines, bytes);
  return 0;
}
