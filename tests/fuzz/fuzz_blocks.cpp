// Arbitrary bytes into both block validators. Neither may read past its input
// (the input sits in a heap buffer of exactly its size), and a refusal always
// says why. Every block accepted is then bound and walked by the engine
// without fault: its start table and triple table, searches of terms derived from its words
// and from the input, every hit line, the combination and a full listing,
// all compared with the model.

#include <string>
#include <vector>

#include "harness.h"

namespace {

using fuzz::Book;
using fuzz::HeapBlock;

// The partner blocks: a contents block for walks of an accepted word index,
// and a word index for walks of an accepted contents block.
const HeapBlock& SampleContents() {
  static const HeapBlock block(blocks::ContentsOf({{3, 1, "1. Probe"},
                                                   {5, 2, "1.1 Probe"},
                                                   {5, 3, "1.1.1 X"},
                                                   {40, 1, "2. Zwei"},
                                                   {40, 9, "stepped over"},
                                                   {1799, 2, "2.1 Ende"}}));
  return block;
}

const HeapBlock& SampleIndex() {
  static const HeapBlock block(blocks::WordIndexOf({{"Apfel", {0, 3, 5, 40, 41, 100, 1799}},
                                                    {"Apfelbaum", {2, 6, 39, 1798}},
                                                    {"Birne", {1, 3, 6, 101, 1790, 1799}},
                                                    {"Kern", {}}}));
  return block;
}

// Every start table cell is the first record of its two-code prefix.
void CheckStartTable(const Book& book) {
  for (int a = 1; a <= kAlphabetSize; a++) {
    for (int b = 1; b <= kAlphabetSize; b++) {
      const IndexRecord* want = nullptr;
      for (size_t i = 0; i < book.records.size() && want == nullptr; i++) {
        const std::string& key = book.records[i].key;
        if (key[0] == a && key[1] == b) {
          want = reinterpret_cast<const IndexRecord*>(book.index + book.offsets[i]);
        }
      }
      REQUIRE(searchWorkspace.startTable[a - 1][b - 1] == want, "start table cell %d, %d", a, b);
    }
  }
}

// The triple table holds exactly the runs of three codes of the keys: a run
// missing would lose hits, one too many would scan for nothing.
void CheckTripleTable(const Book& book) {
  std::vector<bool> held(kTripleCount);
  for (const blocks::RawRecord& r : book.records) {
    for (size_t i = 0; i + 3 <= r.key.size(); i++) {
      const unsigned char* c = reinterpret_cast<const unsigned char*>(r.key.data() + i);
      held[((c[0] - 1) * kAlphabetSize + c[1] - 1) * kAlphabetSize + c[2] - 1] = true;
    }
  }
  for (int t = 0; t < kTripleCount; t++) {
    const unsigned char codes[3] = {
        static_cast<unsigned char>(t / kAlphabetSize / kAlphabetSize + 1),
        static_cast<unsigned char>(t / kAlphabetSize % kAlphabetSize + 1),
        static_cast<unsigned char>(t % kAlphabetSize + 1)};
    REQUIRE(TripleOccurs(searchWorkspace, codes) == held[t], "triple %d, %d, %d", codes[0],
            codes[1], codes[2]);
  }
}

int DistanceOf(const uint8_t* data, size_t size, size_t i) {
  if (size == 0) return 1;
  const int d = data[i % size];
  return d >= 0xF0 ? 99 : d % 14 - 2;
}

void WalkIndex(const HeapBlock& block, const uint8_t* data, size_t size) {
  const HeapBlock& contents = SampleContents();
  const Book book = model::DecodeBook(block.data(), block.size(), contents.data(), contents.size());
  REQUIRE(!book.records.empty(), "an accepted block without records");
  support::ResetEngine(block.data(), contents.data());
  CheckStartTable(book);
  CheckTripleTable(book);
  // What the validator promises: no hit line outgrows the line buffer, so
  // the engine never has to cut one.
  for (const blocks::RawRecord& r : book.records) {
    REQUIRE(model::HitLine(r, false).size() <= model::kTermChars,
            "accepted word \"%s\" has a hit line of %zu characters", r.display.c_str(),
            model::HitLine(r, false).size());
  }

  // Terms from a spread of the block's words: the whole word, its first
  // codes, a longer term, and substrings for the star search.
  std::vector<std::string> terms;
  const size_t n = book.records.size();
  const size_t step = n / 16 + 1;
  for (size_t i = 0; i < n; i += step) {
    const std::string& word = book.records[i].display;
    terms.push_back(word);
    terms.push_back(word.substr(0, 1 + i % 3));
    terms.push_back(word + "a");
    terms.push_back("*" + word.substr(i % word.size(), 2 + i % 3));
  }
  terms.push_back(book.records[n - 1].display);
  terms.push_back("*" + book.records[n - 1].display);
  const std::string raw(reinterpret_cast<const char*>(data), size);
  terms.push_back(raw);
  terms.push_back("*" + raw);

  model::Search searches[3];
  for (size_t i = 0; i < terms.size(); i++) {
    const TermSlot slot = static_cast<TermSlot>(i % 3);
    searches[slot] = fuzz::CheckSearch(book, slot, terms[i]);
    fuzz::CheckWorkspace();
    if (slot == 2) {
      const model::Search* all[3] = {&searches[0], &searches[1], &searches[2]};
      fuzz::CheckCombination(book, all, DistanceOf(data, size, i));
    }
  }
}

void WalkContents(const HeapBlock& block, const uint8_t* data, size_t size) {
  const HeapBlock& index = SampleIndex();
  const Book book = model::DecodeBook(index.data(), index.size(), block.data(), block.size());
  support::ResetEngine(index.data(), block.data());
  // What the validator promises: the headings in force at any page leave
  // room for the longest page part ("1799 - 1799\t") in the line buffer.
  for (const blocks::Heading& h : book.headings) {
    const size_t length = model::HeadingPart(book.headings, h.page).size();
    REQUIRE(length + 12 <= model::kTermChars, "accepted headings at page %d hold %zu characters",
            h.page, length);
  }

  std::vector<std::vector<uint8_t>> patterns;
  patterns.emplace_back(kMarkCount, 1);
  std::vector<uint8_t> onHeadings(kMarkCount, 0), aroundHeadings(kMarkCount, 0);
  for (const blocks::Heading& h : book.headings) {
    onHeadings[h.page] = 1;
    for (int p = h.page - 1; p <= h.page + 1; p++) {
      if (p >= 0 && p < kMarkCount) aroundHeadings[p] = 1;
    }
  }
  patterns.push_back(onHeadings);
  patterns.push_back(aroundHeadings);
  std::vector<uint8_t> fromInput(kMarkCount, 0);
  for (int p = 0; p < kMarkCount && size > 0; p++) {
    fromInput[p] = (data[(p / 8) % size] >> (p % 8)) & 1;
  }
  patterns.push_back(fromInput);
  for (const std::vector<uint8_t>& combined : patterns) fuzz::CheckListing(book, combined);

  // And through a real combination of two terms.
  model::Search searches[3];
  searches[0] = fuzz::CheckSearch(book, 0, "apfel");
  searches[1] = fuzz::CheckSearch(book, 1, "*ir");
  const model::Search* all[3] = {&searches[0], &searches[1], &searches[2]};
  fuzz::CheckCombination(book, all, DistanceOf(data, size, 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const HeapBlock block(data, size);
  std::string indexError, contentsError;
  const bool index = blocks::ValidateWordIndex(block.data(), block.size(), indexError);
  REQUIRE(index || !indexError.empty(), "word index refused without a message");
  const bool contents = blocks::ValidateContents(block.data(), block.size(), contentsError);
  REQUIRE(contents || !contentsError.empty(), "contents refused without a message");
  if (index) WalkIndex(block, data, size);
  if (contents) WalkContents(block, data, size);
  return 0;
}
