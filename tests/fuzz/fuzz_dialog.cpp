// A book made from fuzzed entries and a fuzzed sequence of user actions
// through the real dialog procedure and handlers on the platform stand-in:
// typing into any of the three term fields or the distance field, selecting
// any line of any list, pressing Enter or Esc. After every action the
// workspace must keep its invariants, every list line must be terminated and
// at most 999 characters, every line in brackets must be one of the fixed
// message texts, and all four lists, their selections and the hit lists'
// scroll ranges must be what the model gives for the fields' texts.

#include <fuzzer/FuzzedDataProvider.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "harness.h"
#include "resource.h"

namespace {

// Characters of generated words: the alphabet and the capitals that fold.
const std::string kWordChars = kAlphabet + W("ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ");

const int kLists[4] = {IDC_HITS1, IDC_HITS2, IDC_HITS3, IDC_RESULTS};

std::string Word(FuzzedDataProvider& in, size_t min, size_t max) {
  std::string word(in.ConsumeIntegralInRange<size_t>(min, max), 'a');
  for (char& c : word) c = kWordChars[in.ConsumeIntegralInRange<size_t>(0, kWordChars.size() - 1)];
  return word;
}

// Ascending pages without repeats, up to 25 of them.
std::vector<int> Pages(FuzzedDataProvider& in) {
  std::vector<int> pages;
  const int n = in.ConsumeIntegralInRange<int>(0, 25);
  int page = in.ConsumeIntegralInRange<int>(0, 1799);
  for (int i = 0; i < n && page < 1800; i++) {
    pages.push_back(page);
    page += in.ConsumeIntegralInRange<int>(1, 120);
  }
  return pages;
}

// Entries of single words, long words, and families of words that share a
// beginning (to reach 100 and 101 hits). The first spelling of a key stays.
bool MakeIndex(FuzzedDataProvider& in, std::vector<uint8_t>& block) {
  std::vector<blocks::WordEntry> entries;
  const int n = in.ConsumeIntegralInRange<int>(1, 24);
  for (int e = 0; e < n; e++) {
    const uint8_t kind = in.ConsumeIntegral<uint8_t>();
    if (kind % 12 == 0) {
      const std::string prefix = Word(in, 1, 4);
      const int count = in.ConsumeIntegralInRange<int>(0, 110);
      const int page = in.ConsumeIntegralInRange<int>(0, 1799);
      for (int i = 0; i < count; i++) {
        entries.push_back({prefix + std::to_string(1000 + i), {(page + 3 * i) % 1800}});
      }
    } else if (kind % 12 == 1) {
      const std::string piece = Word(in, 1, 3);
      std::string word;
      const size_t length = in.ConsumeIntegralInRange<size_t>(860, 885);
      while (word.size() < length) word += piece;
      entries.push_back({word.substr(0, length), Pages(in)});
    } else {
      std::string word = Word(in, 2, 10);
      entries.push_back({word, Pages(in)});
    }
  }
  std::set<std::string> keys;
  std::vector<blocks::WordEntry> unique;
  for (blocks::WordEntry& w : entries) {
    std::string key;
    if (blocks::KeyOf(w.display, key) && keys.insert(key).second) unique.push_back(w);
  }
  std::string error;
  return blocks::BuildWordIndex(unique, block, error);
}

// Headings of any level and text bytes, pages never decreasing.
bool MakeContents(FuzzedDataProvider& in, std::vector<uint8_t>& block) {
  std::vector<blocks::Heading> headings;
  const int n = in.ConsumeIntegralInRange<int>(0, 10);
  int page = in.ConsumeIntegralInRange<int>(1, 30);
  for (int i = 0; i < n && page < 1800; i++) {
    blocks::Heading h{page, in.ConsumeIntegralInRange<int>(0, 4), ""};
    const size_t length = in.ConsumeIntegralInRange<size_t>(0, 24);
    for (size_t k = 0; k < length; k++) h.text += static_cast<char>(in.ConsumeIntegral<uint8_t>());
    for (char& c : h.text) c = c == 0 ? '.' : c;
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0) h.text.append(300, 'L');
    headings.push_back(h);
    page += in.ConsumeIntegralInRange<int>(0, 150);
  }
  std::string error;
  return blocks::BuildContents(headings, block, error);
}

/* ------------------------------------------------------------- actions */

// A text to type into a term field: a word of the book or part of it, in
// either case, with or without a star, bytes of any value, or texts around
// the 999 characters that termText holds.
std::string TermText(FuzzedDataProvider& in, const fuzz::Book& book) {
  const std::string& word =
      book.records[in.ConsumeIntegralInRange<size_t>(0, book.records.size() - 1)].display;
  switch (in.ConsumeIntegralInRange<int>(0, 8)) {
    case 0:
      return word;
    case 1:
      return word.substr(0, in.ConsumeIntegralInRange<size_t>(1, word.size()));
    case 2: {
      const size_t at = in.ConsumeIntegralInRange<size_t>(0, word.size() - 1);
      return "*" + word.substr(at, in.ConsumeIntegralInRange<size_t>(0, 4));
    }
    case 3: {
      std::string text = in.ConsumeRandomLengthString(40);
      return text.substr(0, text.find('\0'));
    }
    case 4: {
      std::string text = word;
      for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c == '\xE4' || c == '\xF6' || c == '\xFC') c = static_cast<char>(c - 32);
      }
      return text;
    }
    case 5: {
      std::string text = word;
      const size_t length = in.ConsumeIntegralInRange<size_t>(990, 1010);
      while (text.size() < length) text += text;
      text.resize(length);
      if (in.ConsumeBool()) text.back() = '!';
      return text;
    }
    case 6:
      return "";
    case 7:
      return std::string(in.ConsumeBool() ? "*" : "") + word + "*" + word;
    default:
      return word + static_cast<char>(in.ConsumeIntegralInRange<int>(1, 255));
  }
}

std::string DistanceText(FuzzedDataProvider& in) {
  static const char kChars[] = " +-0123456789a\t";
  std::string text(in.ConsumeIntegralInRange<size_t>(0, 3), ' ');
  for (char& c : text) {
    c = in.ConsumeBool() ? kChars[in.ConsumeIntegralInRange<size_t>(0, sizeof kChars - 2)]
                         : static_cast<char>(in.ConsumeIntegralInRange<int>(1, 255));
  }
  return text;
}

/* --------------------------------------------------------------- model */

// What the fields hold, and the selections the user made in lists that the
// program has not rebuilt since.
struct Expected {
  std::string terms[3];
  std::string distance = "1";
  int selection[4] = {-2, -2, -2, -2};  // -2: as the program leaves it
};

// A list's lines, each read back whole (the driver checks that), none over
// 999 characters, and a line in brackets only as line 0 and only a message.
std::vector<std::string> Lines(const support::SearchDialog& dialog, int id) {
  const std::vector<std::string> lines = dialog.LinesOf(id);
  for (size_t i = 0; i < lines.size(); i++) {
    REQUIRE(lines[i].size() <= 999, "line %zu of list %d has length %zu", i, id, lines[i].size());
    if (lines[i][0] == '[') {
      REQUIRE(IsMessageText(lines[i]), "line \"%s\" is no message text", lines[i].c_str());
      REQUIRE(i == 0, "message line \"%s\" not at line 0", lines[i].c_str());
    }
  }
  return lines;
}

void CheckDialog(const support::SearchDialog& dialog, const fuzz::Book& book,
                 const Expected& want) {
  fuzz::CheckWorkspace();
  model::Search searches[3];
  for (int s = 0; s < 3; s++) {
    REQUIRE(dialog.Text(IDC_TERM1 + s) == want.terms[s], "text of term field %d", s);
    searches[s] = model::SearchTerm(book.records, want.terms[s]);
  }
  REQUIRE(dialog.Text(IDC_DISTANCE) == want.distance, "text of the distance field");
  const int distance = model::Distance(want.distance);
  REQUIRE(PageDistance == distance, "PageDistance %d for \"%s\", not %d", PageDistance,
          want.distance.c_str(), distance);

  const model::Search* all[3] = {&searches[0], &searches[1], &searches[2]};
  for (int l = 0; l < 4; l++) {
    const std::vector<std::string> lines = Lines(dialog, kLists[l]);
    const std::vector<std::string> expected =
        l < 3 ? model::HitListLines(book.records, searches[l])
              : model::ResultLines(all, distance, book.headings);
    REQUIRE(lines == expected, "list %d: %zu lines, %zu expected (first \"%s\", expected \"%s\")",
            kLists[l], lines.size(), expected.size(), lines.empty() ? "" : lines[0].c_str(),
            expected.empty() ? "" : expected[0].c_str());
    int selection = !lines.empty() && lines[0][0] == '[' ? 0 : -1;
    if (want.selection[l] != -2) selection = want.selection[l];
    REQUIRE(dialog.Selection(kLists[l]) == selection, "selection of list %d", kLists[l]);
    if (l < 3) {
      int widest = 0;
      for (const std::string& line : lines) {
        if (line[0] != '[') widest = std::max(widest, dialog.Width(line));
      }
      REQUIRE(dialog.Extent(kLists[l]) == widest, "scroll range of list %d", kLists[l]);
    }
  }
}

// A click on a line: selected, then the list tells the dialog. What the
// handler must make of it goes into the model.
void Click(const support::SearchDialog& dialog, int l, int line, Expected& want) {
  const std::vector<std::string> lines = Lines(dialog, kLists[l]);
  dialog.Click(kLists[l], line);
  const bool valid = line < int(lines.size());
  if (l < 3 && valid && lines[line][0] != '[') {
    want.terms[l] = lines[line].substr(0, lines[line].find(','));
    want.selection[l] = want.selection[3] = -2;
  } else {
    want.selection[l] = valid ? line : -1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<uint8_t> indexBytes, contentsBytes;
  if (!MakeIndex(in, indexBytes) || !MakeContents(in, contentsBytes)) return 0;
  const fuzz::HeapBlock index(indexBytes), contents(contentsBytes);
  const fuzz::Book book =
      model::DecodeBook(index.data(), index.size(), contents.data(), contents.size());

  support::ResetEngine(index.data(), contents.data());
  support::SearchDialog dialog;
  REQUIRE(dialog.Open(), "no dialog");
  Expected want;
  CheckDialog(dialog, book, want);

  for (int step = 0; step < 48 && in.remaining_bytes() > 0; step++) {
    switch (in.ConsumeIntegralInRange<int>(0, 8)) {
      case 0:
      case 1:
      case 2: {
        const int slot = in.ConsumeIntegralInRange<int>(0, 2);
        const std::string text = TermText(in, book);
        dialog.Type(IDC_TERM1 + slot, text);
        want.terms[slot] = text;
        want.selection[slot] = want.selection[3] = -2;
        break;
      }
      case 3: {
        const std::string text = DistanceText(in);
        dialog.Type(IDC_DISTANCE, text);
        want.distance = text;
        want.selection[3] = -2;
        break;
      }
      case 4:
      case 5:
      case 6:
        Click(dialog, in.ConsumeIntegralInRange<int>(0, 3), in.ConsumeIntegralInRange<int>(0, 102),
              want);
        break;
      case 7:
        // Enter and Esc reach the dialog as commands 1 and 2 and do nothing.
        SendMessageA(dialog.Handle(), WM_COMMAND, in.ConsumeBool() ? IDOK : IDCANCEL, 0);
        break;
      default: {
        // A handler run again changes nothing but the selections of the
        // lists it rebuilds; with a slot out of range it does nothing.
        const int slot = in.ConsumeIntegralInRange<int>(-2, 5);
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
          case 0:
            OnTermChanged(dialog.Handle(), slot);
            if (slot >= 0 && slot < 3) want.selection[slot] = want.selection[3] = -2;
            break;
          case 1: {
            // The program selects only message lines, so this takes nothing
            // over unless a word line is selected after all.
            const bool valid = slot >= 0 && slot < 3;
            const std::vector<std::string> lines =
                valid ? Lines(dialog, kLists[slot]) : std::vector<std::string>();
            const int line = valid ? dialog.Selection(kLists[slot]) : -1;
            OnHitSelected(dialog.Handle(), slot);
            if (line >= 0 && lines[line][0] != '[') {
              want.terms[slot] = lines[line].substr(0, lines[line].find(','));
              want.selection[slot] = want.selection[3] = -2;
            }
            break;
          }
          case 2:
            OnDistanceChanged(dialog.Handle());
            want.selection[3] = -2;
            break;
          default:
            RefreshCombinedList(dialog.Handle());
            want.selection[3] = -2;
            break;
        }
        break;
      }
    }
    CheckDialog(dialog, book, want);
  }
  return 0;
}
