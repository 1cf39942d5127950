// Candidate implementations and their equivalence checks.

#include "fast.h"

#include <cstring>
#include <vector>

namespace bench {

/* ------------------------------------------------------- CombineTermsFast */

// For a start page s, each term's first marked page in s..s+d is its next
// mark at or after s, which only changes where some term has a mark. So the
// only windows that can add to the result start on a marked page e: there
// the stretch runs from e to the furthest of the terms' next marks hi, and it
// counts when hi lies inside the window. A window that starts between two
// marked pages sees the same next marks with less room and adds nothing.
// A term not in use is present everywhere and bounds nothing: standing in
// for it with a copy of a term in use changes no smallest or largest page.
//
// One backward pass keeps the three next marks without a branch and notes
// for each page the furthest page its stretch reaches; one forward pass then
// marks every page that some earlier stretch reaches. Runs of eight pages
// without a mark of any term are passed in one step.
bool CombineTermsFast(SearchWorkspace& ws) {
  ws.message = nullptr;
  int inUse = 0;
  for (int t = 0; t < kSlotCount; t++) inUse += ws.hitCounts[t] != 0;
  if (inUse < 2) return false;
  const unsigned char* marks[kSlotCount];
  int n = 0;
  for (int t = 0; t < kSlotCount; t++) {
    if (ws.hitCounts[t] == 0) {
      std::memset(ws.pageMarks[t], 0xFF, kMarkCount);
    } else if (ws.hitCounts[t] > kListedHits) {
      ws.message = kMsgCombineRefused;
      return false;
    } else {
      marks[n++] = ws.pageMarks[t];
    }
  }
  if (n == 2) marks[2] = marks[0];
  unsigned char* combined = ws.combinedMarks;
  if (PageDistance < 0) {
    std::memset(combined, 0, kMarkCount);
    return true;
  }
  const int32_t d = PageDistance < kMarkCount ? PageDistance : kMarkCount;
  const unsigned char *m0 = marks[0], *m1 = marks[1], *m2 = marks[2];

  int16_t reach[kMarkCount];  // the last page of the stretch starting here, or -1
  // A term with no mark ahead has its next mark at kNone, beyond every window:
  // p + d stays below it, as d is cut at kMarkCount.
  constexpr int32_t kNone = 2 * kMarkCount;
  int32_t a = kNone, b = kNone, c = kNone;
  for (int32_t s = kMarkCount - 8; s >= 0; s -= 8) {
    uint64_t w0, w1, w2;
    std::memcpy(&w0, m0 + s, 8);
    std::memcpy(&w1, m1 + s, 8);
    std::memcpy(&w2, m2 + s, 8);
    if ((w0 | w1 | w2) == 0) {
      std::memset(reach + s, 0xFF, 8 * sizeof reach[0]);
      continue;
    }
    for (int32_t p = s + 7; p >= s; p--) {
      a = m0[p] ? p : a;
      b = m1[p] ? p : b;
      c = m2[p] ? p : c;
      int32_t lo = a < b ? a : b, hi = a > b ? a : b;
      lo = c < lo ? c : lo;
      hi = c > hi ? c : hi;
      reach[p] = static_cast<int16_t>(lo == p && hi - p <= d ? hi : -1);
    }
  }
  int16_t furthest = -1;
  for (int16_t p = 0; p < kMarkCount; p++) {
    furthest = reach[p] > furthest ? reach[p] : furthest;
    combined[p] = furthest >= p;
  }
  return true;
}

bool CombineTermsByWindows(SearchWorkspace& ws) {
  ws.message = nullptr;
  int inUse = 0;
  for (int t = 0; t < kSlotCount; t++) inUse += ws.hitCounts[t] != 0;
  if (inUse < 2) return false;
  for (int t = 0; t < kSlotCount; t++) {
    if (ws.hitCounts[t] == 0) {
      std::memset(ws.pageMarks[t], 0xFF, kMarkCount);
    } else if (ws.hitCounts[t] > kListedHits) {
      ws.message = kMsgCombineRefused;
      return false;
    }
  }
  std::memset(ws.combinedMarks, 0, kMarkCount);
  for (int32_t s = 0; s < kMarkCount; s++) {
    int32_t e = PageDistance >= kMarkCount - 1 - s ? kMarkCount - 1 : s + PageDistance;
    int32_t lo = kMarkCount, hi = -1;
    bool present = true;
    for (int t = 0; t < kSlotCount && present; t++) {
      int32_t p = s;
      while (p <= e && ws.pageMarks[t][p] == 0) p++;
      present = p <= e;
      if (present && ws.pageMarks[t][p] == 1) {
        lo = p < lo ? p : lo;
        hi = p > hi ? p : hi;
      }
    }
    if (present && lo <= hi) std::memset(ws.combinedMarks + lo, 1, hi - lo + 1);
  }
  return true;
}

/* ------------------------------------------------------ FindSubstringFast */

static uint64_t Load64(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// The high bit of the lowest byte of v that is 0, and possibly of some bytes
// above it (where the subtraction borrowed): three operations, so that the
// step from record to record waits as little as it can.
static uint64_t ZeroBytes(uint64_t v) {
  return (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
}

static int LowestByte(uint64_t bits) { return __builtin_ctzll(bits) >> 3; }

// True when the term's codes stand at p. The places found by word operations
// may be false beyond a true one, so every code is compared; the key's
// terminator differs from every code, so the walk ends inside the key.
static bool RestMatches(const unsigned char* p, const unsigned char* term, uint32_t length) {
  for (uint32_t i = 0; i < length; i++) {
    if (p[i] != term[i]) return false;
  }
  return true;
}

// Reads of eight bytes from a key stay inside the block: a word at key + 8j
// is read only when the key has at least 8j codes, and then the record is at
// least 16j + 4 bytes long; the shifted word at key + 8j + 1 ends inside the
// record too, except for a key of two codes without pages, whose record of
// eight bytes is followed by at least the two bytes of the terminator.
const IndexRecord* FindSubstringFast(const IndexRecord* from, const char* termText,
                                     uint32_t length) {
  if (length == 0 || from == nullptr) return nullptr;
  const unsigned char* term = reinterpret_cast<const unsigned char*>(termText);
  const uint64_t ones = 0x0101010101010101ull;
  const uint64_t first = ones * term[0];
  const uint64_t second = ones * (length >= 2 ? term[1] : 0);
  const unsigned char* record = reinterpret_cast<const unsigned char*>(from);
  for (;;) {
    const unsigned char* p = record;
    for (;;) {
      uint64_t word = Load64(p);
      uint64_t ends = ZeroBytes(word);
      uint64_t starts = ZeroBytes(word ^ first);
      if (length >= 2) starts &= ZeroBytes(Load64(p + 1) ^ second);
      if (ends != 0) starts &= (ends & (0 - ends)) - 1;  // only places before the terminator
      while (starts != 0) {
        const unsigned char* at = p + LowestByte(starts);
        if (RestMatches(at, term, length)) return reinterpret_cast<const IndexRecord*>(record);
        starts &= starts - 1;
      }
      if (ends != 0) {
        p += LowestByte(ends);
        break;
      }
      p += 8;
    }
    uint32_t n = static_cast<uint32_t>(p - record);
    const unsigned char* count = record + 2 * n + 2;
    record += 2 * n + 4 + 2 * (count[0] | count[1] << 8);
    if (record[0] == 0) return nullptr;
  }
}

// The walk of a prefix search from the start table's record on, a word of
// eight codes at a time: the first place where key and term differ and the
// key's terminator come from the same word. The term is NUL-terminated in a
// buffer of kTextSize bytes, so its words are read only up to its terminator.
const IndexRecord* FindPrefixFast(const IndexRecord* from, const char* termText, uint32_t n) {
  const unsigned char* term = reinterpret_cast<const unsigned char*>(termText);
  // The term's words up to the one that holds its terminator, zeros after
  // it: the walk stops at the term's end, so it reads no word beyond.
  uint64_t words[kTextSize / 8 + 1];
  words[n / 8] = 0;
  std::memcpy(words, term, n + 1);
  for (const unsigned char* record = reinterpret_cast<const unsigned char*>(from);;) {
    // i: the first place where the key differs from the term or ends; the
    // key's length comes from the same words.
    uint32_t i = 0, base = 0, length = 0;
    uint64_t ends = 0;
    for (const uint64_t* word = words;; word++, i += 8) {
      uint64_t key = Load64(record + i);
      uint64_t differ = key ^ *word;
      ends = ZeroBytes(key);
      if ((differ | ends) != 0) {
        uint32_t d = differ ? LowestByte(differ) : 8, e = ends ? LowestByte(ends) : 8;
        base = i;
        length = i + e;
        i += d < e ? d : e;
        break;
      }
    }
    unsigned char k = record[i], t = term[i];
    if (k == t) return reinterpret_cast<const IndexRecord*>(record);  // both end: the term itself
    if (t == 0) return reinterpret_cast<const IndexRecord*>(record);  // the key goes on
    if (k != 0 && t < k) return nullptr;  // keys from here on sort above the term
    // Below the term, or a shorter beginning of it: the next record.
    for (uint32_t at = base; ends == 0;) {
      at += 8;
      ends = ZeroBytes(Load64(record + at));
      if (ends != 0) length = at + LowestByte(ends);
    }
    const unsigned char* count = record + 2 * length + 2;
    record += 2 * length + 4 + 2 * (count[0] | count[1] << 8);
    if (record[0] == 0) return nullptr;
  }
}

int CountHitsFast(SearchWorkspace& ws, const std::string& typed) {
  std::memcpy(ws.termText, typed.c_str(), typed.size() + 1);
  bool star = ws.termText[0] == '*';
  if (star) std::memmove(ws.termText, ws.termText + 1, std::strlen(ws.termText));
  ws.hitCounts[0] = 0;
  std::memset(ws.pageMarks[0], 0, kMarkCount);
  uint32_t length = static_cast<uint32_t>(std::strlen(ws.termText));
  if (length < (star ? 2u : 1u) || !NormalizeTerm(ws.termText)) return -1;
  int n = 0;
  if (star) {
    for (const IndexRecord* hit = FindSubstringFast(ws.indexStart, ws.termText, length); hit;
         hit = FindSubstringFast(NextIndexRecord(hit), ws.termText, length)) {
      if (n == kListedHits) return kListedHits + 1;
      MarkHitPages(hit, ws, 0);
      n++;
    }
    return n;
  }
  // Prefix terms of two codes or more: the table's record, the walk, then the
  // engine's own FindNextHit.
  if (length < 2) return -1;
  ws.starMode = false;
  ws.termLength = length;
  unsigned char a = static_cast<unsigned char>(ws.termText[0]);
  unsigned char b = static_cast<unsigned char>(ws.termText[1]);
  const IndexRecord* hit = ws.startTable[a - 1][b - 1];
  if (hit != nullptr && length >= 3) hit = FindPrefixFast(hit, ws.termText, length);
  if (hit == nullptr) return -1;
  MarkHitPages(hit, ws, 0);
  for (n = 1; (hit = FindNextHit(hit, ws, 0)) != nullptr;) n++;
  return ws.hitCounts[0];
}

/* ----------------------------------------------------------------- checks */

static uint64_t Next(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Marks of one slot as a search can leave them: none, a few pages, pages in
// clusters, or (for an empty field) whatever an earlier combination left.
static void RandomSlot(SearchWorkspace& ws, int t, uint64_t& random, const Book& book) {
  static const int32_t kCounts[] = {0, -1, 1, 2, 7, 50, 99, 100, 101, 3, 12};
  ws.hitCounts[t] = kCounts[Next(random) % (sizeof kCounts / sizeof kCounts[0])];
  unsigned char* marks = ws.pageMarks[t];
  if (ws.hitCounts[t] == 0) {
    std::memset(marks, Next(random) % 2 ? 0xFF : 0, kMarkCount);
    return;
  }
  std::memset(marks, 0, kMarkCount);
  if (ws.hitCounts[t] == -1) return;
  switch (Next(random) % 4) {
    case 0: {  // the pages of real words of the book
      int words = 1 + static_cast<int>(Next(random) % 8);
      for (int w = 0; w < words; w++) {
        const auto& r = book.records[Next(random) % book.records.size()];
        for (int p : r.pages) marks[p] = 1;
      }
      break;
    }
    case 1: {  // a few single pages, the ends of the range included
      int k = static_cast<int>(Next(random) % 6);
      for (int i = 0; i < k; i++) marks[Next(random) % kMarkCount] = 1;
      if (Next(random) % 3 == 0) marks[0] = 1;
      if (Next(random) % 3 == 0) marks[kMarkCount - 1] = 1;
      break;
    }
    case 2: {  // clusters
      int clusters = 1 + static_cast<int>(Next(random) % 5);
      for (int c = 0; c < clusters; c++) {
        int at = static_cast<int>(Next(random) % kMarkCount);
        int width = static_cast<int>(Next(random) % 40);
        for (int p = at; p < kMarkCount && p <= at + width; p++) marks[p] = Next(random) % 3 != 0;
      }
      break;
    }
    default: {  // dense
      for (int p = 0; p < kMarkCount; p++) marks[p] = Next(random) % 4 == 0;
      break;
    }
  }
}

bool CheckCombineTermsFast(const Book& book, int rounds, std::string& error) {
  static SearchWorkspace a, b;
  uint64_t random = 7;
  static const int kDistances[] = {-9, -1, 0, 1, 2, 3, 5, 9, 10, 20, 50, 98, 99};
  for (int round = 0; round < rounds; round++) {
    std::memset(&a, 0, sizeof a);
    for (int t = 0; t < kSlotCount; t++) RandomSlot(a, t, random, book);
    std::memset(a.combinedMarks, static_cast<int>(Next(random) % 2), kMarkCount);
    a.message = kMsgNotFound;  // must be cleared
    b = a;
    int distance = kDistances[Next(random) % (sizeof kDistances / sizeof kDistances[0])];
    PageDistance = distance;
    SearchWorkspace* c = new SearchWorkspace(a);
    bool ra = CombineTerms(a);
    bool rb = CombineTermsFast(b);
    bool rc = CombineTermsByWindows(*c);
    bool plainAgrees = rc == ra && c->message == a.message &&
                       std::memcmp(a.combinedMarks, c->combinedMarks, kMarkCount) == 0;
    delete c;
    if (!plainAgrees) {
      error = "round " + std::to_string(round) + ": the rule as stated disagrees with CombineTerms";
      return false;
    }
    if (ra != rb || a.message != b.message ||
        std::memcmp(a.combinedMarks, b.combinedMarks, kMarkCount) != 0 ||
        std::memcmp(a.pageMarks, b.pageMarks, sizeof a.pageMarks) != 0) {
      error = "round " + std::to_string(round) + ", distance " + std::to_string(distance) +
              ", counts " + std::to_string(a.hitCounts[0]) + " " + std::to_string(a.hitCounts[1]) +
              " " + std::to_string(a.hitCounts[2]) + ": results differ";
      return false;
    }
  }
  return true;
}

bool CheckFindSubstringFast(const Book& book, std::string& error) {
  const unsigned char* base = book.wordIndex.data();
  auto at = [&](size_t i) { return reinterpret_cast<const IndexRecord*>(base + book.offsets[i]); };
  // Terms: every code pair, and pieces of keys of one to twelve codes,
  // searched from the first record and from records near the end.
  std::vector<std::string> terms;
  for (int a = 1; a <= kAlphabetSize; a++) {
    for (int b = 1; b <= kAlphabetSize; b++) terms.push_back({char(a), char(b)});
  }
  uint64_t random = 11;
  for (int i = 0; i < 3000; i++) {
    const std::string& key = book.records[Next(random) % book.records.size()].key;
    size_t from = Next(random) % key.size();
    size_t length = 1 + Next(random) % 12;
    terms.push_back(key.substr(from, length));
    if (i % 4 == 0) terms.back() += char(1 + Next(random) % kAlphabetSize);
  }
  for (int a = 1; a <= kAlphabetSize; a++) terms.push_back({char(a)});
  size_t last = book.records.size() - 1;
  for (const std::string& term : terms) {
    uint32_t n = static_cast<uint32_t>(term.size());
    for (size_t start : {size_t(0), last / 2, last - 1, last}) {
      // Every hit from the start on, each found from the record after the one before.
      const IndexRecord* x = FindSubstring(at(start), term.c_str(), n);
      const IndexRecord* y = FindSubstringFast(at(start), term.c_str(), n);
      for (int k = 0; k < 200 && (x || y); k++) {
        if (x != y) {
          error = "term of " + std::to_string(n) + " codes from record " + std::to_string(start);
          return false;
        }
        x = FindSubstring(NextIndexRecord(x), term.c_str(), n);
        y = FindSubstringFast(NextIndexRecord(y), term.c_str(), n);
      }
    }
  }
  // The prefix walk: every key's beginnings of three codes and more, with a
  // code changed or added, from the start table's record of its first two.
  BindBookBlocks(base, nullptr);
  for (size_t r = 0; r < book.records.size(); r += 3) {
    const std::string& key = book.records[r].key;
    for (size_t n = 3; n <= key.size() + 1 && n < 50; n++) {
      std::string term = key.substr(0, n);
      if (n == key.size() + 1) term += char(1 + Next(random) % kAlphabetSize);
      if (n % 3 == 0) term[n - 1] = char(1 + Next(random) % kAlphabetSize);
      std::string typed = TypedTerm(term);
      std::strcpy(searchWorkspace.termText, typed.c_str());
      const IndexRecord* expected = FindFirstHit(searchWorkspace, 0);
      const IndexRecord* cell = searchWorkspace.startTable[term[0] - 1][term[1] - 1];
      const IndexRecord* found = cell ? FindPrefixFast(cell, term.c_str(), n) : nullptr;
      if (expected != found) {
        error = "prefix walk for a term of " + std::to_string(n) + " codes, record " +
                std::to_string(r);
        return false;
      }
    }
  }
  if (FindSubstringFast(nullptr, "\x03\x05", 2) != nullptr) {
    error = "a search from no record found something";
    return false;
  }
  return true;
}

}  // namespace bench
