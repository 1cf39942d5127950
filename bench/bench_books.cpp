// Books and terms for the benchmarks.

#include "bench_books.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine_reset.h"
#include "synthbook.h"

namespace bench {

// Turns two raw blocks into a Book and then works out which search terms strain the engine most on
// it. The blocks come from the generator or from files; Finish decodes them and derives the record
// offsets that later turn engine hits back into record indexes. The Choose functions count pieces
// of the decoded keys, except ChooseKeystroke, which runs real searches and so needs the book
// bound. Searches share a pattern: the typed text goes into the workspace, then the hits are
// walked to the null that ends them, which leaves the slot ready for combining.
static bool Finish(Book& book, std::string& error) {
  if (!blocks::DecodeWordIndex(book.wordIndex.data(), book.wordIndex.size(), book.records, error) ||
      !blocks::DecodeContents(book.contents.data(), book.contents.size(), book.headings, error)) {
    error = book.name + ": " + error;
    return false;
  }
  // A record takes two bytes per code, four fixed bytes and two bytes per page, so 5 codes and 3
  // pages take 10 + 4 + 6 = 20 bytes and the next record starts 20 further on. The offsets
  // therefore rise strictly, which the binary search in RecordIndex relies on.
  size_t offset = 0;
  for (const blocks::RawRecord& r : book.records) {
    book.offsets.push_back(offset);
    offset += 2 * r.key.size() + 4 + 2 * r.pages.size();
  }
  return true;
}

bool MakeSyntheticBook(Book& book, std::string& error) {
  // Finish appends to the offsets, so a Book used before has to be emptied first.
  book = Book();
  book.name = "synthetic";
  return synthbook::MakeBlocks(synthbook::kDefaultSeed, book.wordIndex, book.contents, error) &&
         Finish(book, error);
}

// Only a failed open gives false. An empty file gives an empty vector and true, leaving its length
// to the decoders.
static bool ReadFile(const std::string& path, std::vector<uint8_t>& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool ReadBook(const std::string& name, const std::string& wordIndexPath,
              const std::string& contentsPath, Book& book, std::string& error) {
  book = Book();
  book.name = name;
  if (!ReadFile(wordIndexPath, book.wordIndex) || !ReadFile(contentsPath, book.contents)) {
    error = name + ": cannot read " + wordIndexPath + " or " + contentsPath;
    return false;
  }
  return Finish(book, error);
}

void BindBook(const Book& book) {
  support::ResetEngine(book.wordIndex.data(), book.contents.data());
}

// The hit must point into this book's own block. With offsets 0, 20 and 34, a hit 20 bytes in
// gives 1, while one 22 bytes in lands on 34, which is not equal, and gives -1.
int RecordIndex(const Book& book, const IndexRecord* hit) {
  size_t offset = reinterpret_cast<const uint8_t*>(hit) - book.wordIndex.data();
  auto it = std::lower_bound(book.offsets.begin(), book.offsets.end(), offset);
  return it != book.offsets.end() && *it == offset ? static_cast<int>(it - book.offsets.begin())
                                                   : -1;
}

// Codes count from 1 and the alphabet from 0, so code 3 becomes SearchAlphabet[2]. A code of 0
// must not occur. The cast keeps codes above 127 from turning into negative indexes.
std::string TypedTerm(const std::string& codes, bool star) {
  std::string typed = star ? "*" : "";
  for (char c : codes) typed += SearchAlphabet[static_cast<unsigned char>(c) - 1];
  return typed;
}

std::vector<int> OurSearch(const Book& book, SearchWorkspace& ws, TermSlot slot,
                           const std::string& typed) {
  std::vector<int> hits;
  std::strcpy(ws.termText, typed.c_str());
  for (const IndexRecord* hit = FindFirstHit(ws, slot); hit; hit = FindNextHit(hit, ws, slot)) {
    hits.push_back(RecordIndex(book, hit));
  }
  return hits;
}

// Slots other than the one typed into must have been searched beforehand. Each line's length is
// taken at once, because the next line is built in the same buffer. If the combination is refused,
// the result covers the hit lines alone.
size_t EngineKeystroke(SearchWorkspace& ws, const std::string& typed, TermSlot slot) {
  std::memcpy(ws.termText, typed.c_str(), typed.size() + 1);
  size_t bytes = 0;
  for (const IndexRecord* hit = FindFirstHit(ws, slot); hit; hit = FindNextHit(hit, ws, slot)) {
    FormatHitLine(hit, ws);
    bytes += std::strlen(ws.outputLine);
  }
  if (CombineTerms(ws)) {
    ResetRangeListing(ws);
    while (NextRangeLine(ws)) bytes += std::strlen(ws.outputLine);
  }
  return bytes;
}

// The loop body is empty because the walk itself does the work: going through all hits leaves the
// slot's marks and count complete for CombineTerms.
static void SearchInto(SearchWorkspace& ws, TermSlot slot, const std::string& typed) {
  std::strcpy(ws.termText, typed.c_str());
  for (const IndexRecord* hit = FindFirstHit(ws, slot); hit; hit = FindNextHit(hit, ws, slot)) {
  }
}

void SearchCombinationTerms(const Terms& terms) {
  for (int t = 0; t < 3; t++) SearchInto(searchWorkspace, t, terms.combine[t]);
}

void SearchKeystrokePartners(const Terms& terms) {
  for (int t = 0; t < 2; t++) SearchInto(searchWorkspace, t + 1, terms.partners[t]);
}

static size_t RangeLines(SearchWorkspace& ws) {
  size_t lines = 0;
  if (CombineTerms(ws)) {
    ResetRangeListing(ws);
    while (NextRangeLine(ws)) lines++;
  }
  return lines;
}

// Tries pairs of the prefixes with the most pages at a range of distances.
static void ChooseKeystroke(const Book& book,
                            const std::vector<std::pair<size_t, std::string>>& byPages, Terms& t) {
  BindBook(book);
  SearchWorkspace& ws = searchWorkspace;
  // Slot 0 is searched once and stays valid for all trials, since the loops below retype slots 1
  // and 2 only.
  SearchInto(ws, 0, t.star2Full);
  size_t most = 0;
  // Twelve prefixes make at most 66 pairs, and nine distances each bring that to 594 combinations.
  const size_t n = std::min<size_t>(byPages.size(), 12);
  for (size_t i = 0; i < n; i++) {
    for (size_t j = i + 1; j < n; j++) {
      SearchInto(ws, 1, TypedTerm(byPages[i].second));
      SearchInto(ws, 2, TypedTerm(byPages[j].second));
      for (int d : {0, 1, 2, 3, 5, 10, 20, 50, 99}) {
        PageDistance = d;
        size_t lines = RangeLines(ws);
        // The strict comparison keeps the first of equal results, so ties go to the earlier pair
        // and the smaller distance.
        if (lines > most) {
          most = lines;
          t.partners[0] = TypedTerm(byPages[i].second);
          t.partners[1] = TypedTerm(byPages[j].second);
          t.keystrokeDistance = d;
        }
      }
    }
  }
  // When no trial listed a single range, two of the combination terms stand in and the distance
  // keeps its default of 0.
  if (most == 0) t.partners[0] = t.combine[1], t.partners[1] = t.combine[2];
}

// Each page is used as an index, so it must lie in 0..kMarkCount - 1, and marks must have room for
// kMarkCount bytes. A page given twice sets the same byte again.
void MarksOf(const std::vector<int>& pages, unsigned char* marks) {
  std::memset(marks, 0, kMarkCount);
  for (int p : pages) marks[p] = 1;
}

using Groups = std::map<std::string, int>;  // a piece of key, and how many keys hold it

// Groups must not be empty, as the result of max_element is dereferenced. Of equal counts the
// first in key order wins.
static std::string Largest(const Groups& groups) {
  return std::max_element(groups.begin(), groups.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// Prefixes: the largest one-code and two-code groups, and the longest and a
// typical walk over the largest two-code group.
static void ChoosePrefixTerms(const std::vector<blocks::RawRecord>& records, Terms& t) {
  Groups groupOf1, groupOf2;
  for (const auto& r : records) groupOf1[r.key.substr(0, 1)]++, groupOf2[r.key.substr(0, 2)]++;
  t.prefix1 = TypedTerm(Largest(groupOf1));
  std::string two = Largest(groupOf2);
  t.prefix2 = TypedTerm(two);
  std::vector<const std::string*> group;
  for (const auto& r : records) {
    if (r.key.compare(0, 2, two) == 0) group.push_back(&r.key);
  }
  t.prefixLong = TypedTerm(*group.back());
  // The search for a typical key starts halfway, at index 5 in a group of 10, and takes the first
  // key of eight codes or more from there on.
  for (size_t i = group.size() / 2; i < group.size(); i++) {
    if (group[i]->size() >= 8) {
      t.prefixMid = TypedTerm(*group[i]);
      break;
    }
  }
  if (t.prefixMid.empty()) t.prefixMid = t.prefixLong;
}

// Star terms: code pairs and triples found nowhere, held by the most keys,
// and the pair of at most 100 holders that makes a full scan deliver the most.
static void ChooseStarTerms(const std::vector<blocks::RawRecord>& records, Terms& t) {
  Groups pairs, triples;
  for (const auto& r : records) {
    std::set<std::string> seen2, seen3;
    for (size_t i = 0; i + 2 <= r.key.size(); i++) seen2.insert(r.key.substr(i, 2));
    for (size_t i = 0; i + 3 <= r.key.size(); i++) seen3.insert(r.key.substr(i, 3));
    for (const auto& s : seen2) pairs[s]++;
    for (const auto& s : seen3) triples[s]++;
  }
  // Letters only for the terms found nowhere, so that they read like typing.
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  auto code = [](char c) { return static_cast<char>(CharCode(static_cast<unsigned char>(c))); };
  for (char a : letters) {
    for (char b : letters) {
      std::string p = {code(a), code(b)};
      if (t.star2None.empty() && !pairs.count(p)) t.star2None = TypedTerm(p, true);
    }
  }
  for (const auto& [p, n] : pairs) {
    std::string typed = TypedTerm(p);
    if (t.star3None.empty()) {
      for (char c : letters) {
        std::string q = p + code(c);
        if (letters.find(typed[0]) != std::string::npos &&
            letters.find(typed[1]) != std::string::npos && !triples.count(q)) {
          t.star3None = TypedTerm(q, true);
          break;
        }
      }
    }
  }
  // Four letters in no key whose two runs of three both occur: the triple
  // table cannot rule the term out, so the whole block is scanned.
  std::set<std::string> quads;
  for (const auto& r : records) {
    for (size_t i = 0; i + 4 <= r.key.size(); i++) quads.insert(r.key.substr(i, 4));
  }
  for (const auto& [q, n] : triples) {
    const std::string typed = TypedTerm(q);
    if (!t.star4None.empty() || typed.find_first_not_of(letters) != std::string::npos) continue;
    for (char c : letters) {
      std::string four = q + code(c);
      if (triples.count(four.substr(1)) && !quads.count(four)) {
        t.star4None = TypedTerm(four, true);
        break;
      }
    }
  }
  t.star2Many = TypedTerm(Largest(pairs), true);
  t.star3Many = TypedTerm(Largest(triples), true);
  // A pair held by at most 100 keys is scanned for to the block's end; the
  // most holders make the most hits to deliver on the way.
  int best = 0;
  for (const auto& [p, n] : pairs) {
    if (n <= kListedHits && n > best) best = n, t.star2Full = TypedTerm(p, true);
  }
}

// Combination: three prefixes of 90 to 100 words (of at most 100 where
// there are too few such), those with the most pages, each of a different
// first code so that they are unrelated. Returns every prefix of two to four
// codes and at most 100 words, by pages, most first, for the keystroke.
static std::vector<std::pair<size_t, std::string>> ChooseCombinationTerms(
    const std::vector<blocks::RawRecord>& records, Terms& t) {
  std::map<std::string, std::pair<int, size_t>> prefixes;  // words, pages
  for (const auto& r : records) {
    for (size_t n = 2; n <= std::min<size_t>(r.key.size(), 4); n++) {
      auto& e = prefixes[r.key.substr(0, n)];
      e.first++;
      e.second += r.pages.size();
    }
  }
  // The second pass runs only if the first found fewer than three terms. It starts again from slot
  // 0 and overwrites what the first pass chose.
  for (int least : {90, 1}) {
    std::vector<std::pair<size_t, std::string>> candidates;
    for (const auto& [p, e] : prefixes) {
      if (e.first >= least && e.first <= kListedHits) candidates.push_back({e.second, p});
    }
    // Sorting through reverse iterators puts the largest page total first.
    std::sort(candidates.rbegin(), candidates.rend());
    std::string used;
    int k = 0;
    for (size_t i = 0; k < 3 && i < candidates.size(); i++) {
      const std::string& p = candidates[i].second;
      if (used.find(p[0]) != std::string::npos) continue;
      used += p[0];
      t.combine[k++] = TypedTerm(p);
    }
    if (k == 3) break;
  }
  std::vector<std::pair<size_t, std::string>> byPages;
  for (const auto& [p, e] : prefixes) {
    if (e.first <= kListedHits) byPages.push_back({e.second, p});
  }
  std::sort(byPages.rbegin(), byPages.rend());
  return byPages;
}

// Hit lines: the 100 records of up to 20 pages with the most pages.
static void ChooseLineRecords(const std::vector<blocks::RawRecord>& records, Terms& t) {
  std::vector<std::pair<size_t, int>> byPages;
  for (size_t i = 0; i < records.size(); i++) {
    if (records[i].pages.size() <= 20) byPages.push_back({records[i].pages.size(), int(i)});
  }
  // A stable sort keeps records with equally many pages in block order, so the choice at the
  // cut-off is the same on each run.
  std::stable_sort(byPages.begin(), byPages.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (int i = 0; i < kListedHits && i < static_cast<int>(byPages.size()); i++) {
    t.lineRecords.push_back(byPages[i].second);
  }
  std::sort(t.lineRecords.begin(), t.lineRecords.end());
}

// ChooseKeystroke comes last because it needs star2Full, the prefixes by pages and, as a fallback,
// the combination terms. The book must have at least one record.
Terms ChooseTerms(const Book& book) {
  Terms t;
  ChoosePrefixTerms(book.records, t);
  ChooseStarTerms(book.records, t);
  const auto byPages = ChooseCombinationTerms(book.records, t);
  ChooseLineRecords(book.records, t);
  ChooseKeystroke(book, byPages, t);
  return t;
}

}  // namespace bench
