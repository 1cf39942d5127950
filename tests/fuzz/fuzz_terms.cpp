// Terms of any bytes into FindFirstHit and FindNextHit on one fixed book:
// the input fills termText as it is (up to all 1000 bytes, without a
// terminator when it is that long). The hits, their count, message, marks
// and lines must be the model's, every hit must really match the term, and
// the other two slots and the combined marks must stay untouched.

#include <set>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using fuzz::HeapBlock;

// Words that reach every code, both ends of the page range, both forms of a
// hit line, chains of keys that begin with each other, and the 100/101 hit
// boundary in both modes.
std::vector<blocks::WordEntry> Words() {
  std::vector<blocks::WordEntry> words = {
      {W("Kürbis"), {12, 345}},
      {W("Kürbiskern"), {13}},
      {W("Kürbiskernöl"), {14, 15}},
      {W("Kürbissuppe"), {100, 101, 102}},
      {W("Kürschner"), {7}},
      {W("Straße"), {0, 1799}},
      {W("Öl"), {8}},
      {W("Über"), {9}},
      {W("Ärger"), {10}},
      {"x'y", {11}},
      {"a-b", {11}},
      {"a/b", {12}},
      {W("19-jährig"), {1900 % 1800}},
      {"Leer", {}},
      {std::string(879, 'z'), {}},
  };
  std::vector<int> many;
  for (int p = 0; p < 25; p++) many.push_back(p * 70);
  words.push_back({"Seitenreich", many});
  std::vector<int> twenty;
  for (int p = 1780; p < 1800; p++) twenty.push_back(p);
  words.push_back({std::string(878, 'z') + "y", twenty});
  // Two codes for every code in front and behind.
  for (size_t i = 0; i < kAlphabet.size(); i++) {
    words.push_back({std::string(1, kAlphabet[i]) + "a", {static_cast<int>(i)}});
    words.push_back({std::string("e") + kAlphabet[i], {static_cast<int>(i) + 50}});
  }
  std::string chain = "ab";
  for (int k = 0; k < 38; k++, chain += static_cast<char>('a' + k % 26)) {
    words.push_back({chain, {k, k + 1}});
  }
  for (int i = 0; i <= 100; i++) {
    char word[16];
    std::snprintf(word, sizeof word, "Kapitel%03d", i);
    words.push_back({word, {200 + i}});
  }
  // The first spelling of every key stays.
  std::set<std::string> keys;
  std::vector<blocks::WordEntry> unique;
  for (blocks::WordEntry& w : words) {
    std::string key;
    if (blocks::KeyOf(w.display, key) && keys.insert(key).second) unique.push_back(w);
  }
  return unique;
}

const HeapBlock& Index() {
  static const HeapBlock block(blocks::WordIndexOf(Words()));
  return block;
}

const fuzz::Book& TheBook() {
  static const fuzz::Book book = model::DecodeBook(Index().data(), Index().size(), nullptr, 0);
  return book;
}

// The other slots and the combined marks as left by earlier searches.
void FillOtherState(TermSlot slot) {
  SearchWorkspace& ws = searchWorkspace;
  for (int t = 0; t < kSlotCount; t++) {
    if (t == slot) continue;
    ws.hitCounts[t] = t == 0 ? 7 : -1;
    for (int p = 0; p < kMarkCount; p++) ws.pageMarks[t][p] = (p * 7 + t) % 5 == 0;
  }
  for (int p = 0; p < kMarkCount; p++) ws.combinedMarks[p] = p % 3 == 0;
  ws.message = kMsgCombineRefused;
}

void CheckOtherState(TermSlot slot) {
  const SearchWorkspace& ws = searchWorkspace;
  for (int t = 0; t < kSlotCount; t++) {
    if (t == slot) continue;
    REQUIRE(ws.hitCounts[t] == (t == 0 ? 7 : -1), "the search changed the count of slot %d", t);
    for (int p = 0; p < kMarkCount; p++) {
      REQUIRE(ws.pageMarks[t][p] == ((p * 7 + t) % 5 == 0), "the search changed a mark of slot %d",
              t);
    }
  }
  for (int p = 0; p < kMarkCount; p++) {
    REQUIRE(ws.combinedMarks[p] == (p % 3 == 0), "the search changed combined mark %d", p);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool bound = false;
  if (!bound) {
    support::ResetEngine(Index().data(), nullptr);
    bound = true;
  }
  SearchWorkspace& ws = searchWorkspace;
  const TermSlot slot = static_cast<TermSlot>(size % 3);
  FillOtherState(slot);

  // The term exactly as given, over whatever the buffer held before.
  std::memset(ws.termText, 0xAA, kTextSize);
  const size_t n = size < kTextSize ? size : kTextSize;
  std::memcpy(ws.termText, data, n);
  if (n < kTextSize) ws.termText[n] = 0;
  std::string seen(reinterpret_cast<const char*>(data), n);
  seen = seen.substr(0, std::min(seen.find('\0'), model::kTermChars));

  const model::Search search = fuzz::CheckPreparedSearch(TheBook(), slot, seen);
  fuzz::CheckWorkspace();
  CheckOtherState(slot);

  // Every hit matches the term, by the block library's own key mapping.
  const bool star = !seen.empty() && seen[0] == '*';
  std::string codes;
  if (!search.hits.empty()) {
    REQUIRE(blocks::KeyOf(seen.substr(star ? 1 : 0), codes), "hits for an invalid term");
  }
  for (size_t i : search.hits) {
    const std::string& key = TheBook().records[i].key;
    REQUIRE(star ? key.find(codes) != std::string::npos : key.compare(0, codes.size(), codes) == 0,
            "hit \"%s\" does not match the term", TheBook().records[i].display.c_str());
  }
  return 0;
}
