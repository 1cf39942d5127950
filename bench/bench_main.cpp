// booksearch_bench: every engine operation on a full-size book, side by side
// with the same work done by SQLite FTS5, and the byte-sum floor of each
// block. Benchmarks are named ours/<book>/<operation>, fts5/<book>/<operation>
// and floor/<book>/<block>; bench/compare.py pairs them from
// --benchmark_format=json.
//
// Before anything is timed, the peer must give the same results as the engine
// on the same queries; any difference ends the program with a message and
// exit code 1.

#include <benchmark/benchmark.h>
#include <emmintrin.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_books.h"
#include "cp1252.h"
#include "dialog_driver.h"
#include "peer.h"
#include "resource.h"

namespace bench {
namespace {

// For one book, holds everything its checks and benchmarks share: the blocks, the chosen terms,
// the peer's database and a fixed page pattern. Prepare fills it, CheckAgreement compares both
// sides on it, and Register hands its address to the benchmarks. The engine works in one global
// workspace whichever book is in use, so engine code binds its own book before searching,
// combining or listing. Because hits are pointers into the book's word index, that vector must not
// change once it is bound.
struct Setup {
  Book book;
  Terms terms;
  Peer peer;
  std::string dbPath;
  SearchWorkspace combined;             // the three combination terms searched into slots 0..2
  unsigned char alternate[kMarkCount];  // every other page: 900 ranges
};

// Registered benchmarks keep raw pointers to a Setup and its blocks. Holding each by unique_ptr
// keeps those addresses valid when the vector grows, and the entries must outlive
// RunSpecifiedBenchmarks.
std::vector<std::unique_ptr<Setup>> setups;
// One dialog serves every book. It is opened once in main, and DialogKeystroke binds its book
// before typing into it.
support::SearchDialog searchDialog;

// Callers rely on this not returning: CheckCombination, for one, reads the combined marks right
// after the test that may end here.
[[noreturn]] void Mismatch(const Setup& s, const std::string& what) {
  std::fprintf(stderr, "booksearch_bench: MISMATCH on the %s book: %s\n", s.book.name.c_str(),
               what.c_str());
  std::exit(1);
}

// Terms and lines are compared as code page 1252 bytes; they become UTF-8 only for messages and
// labels.
std::string Shown(const std::string& cp1252) { return blocks::Cp1252ToUtf8(cp1252); }

// The inverse of RecordIndex, using the offsets gathered when the book was decoded. The index is
// not checked, so it must be that of an existing record.
const IndexRecord* RecordAt(const Book& book, int index) {
  return reinterpret_cast<const IndexRecord*>(book.wordIndex.data() + book.offsets[index]);
}

// The plain sum is both a floor of its own and the reference that FloorBytesWide checks the wide
// sum against.
uint64_t ByteSum(const uint8_t* p, size_t n) {
  uint64_t sum = 0;
  for (size_t i = 0; i < n; i++) sum += p[i];
  return sum;
}

// The same sum sixteen bytes at a time (SSE2 psadbw): what the memory and the
// core allow when nothing but reading is done.
uint64_t ByteSumWide(const uint8_t* p, size_t n) {
  __m128i sum = _mm_setzero_si128(), zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    // The block may start at any address, so the load is the unaligned one.
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Against zero, psadbw yields the sum of eight bytes in each 64-bit half, at most 8 * 255 =
    // 2040, so bytes never overflow into their neighbours and the halves can be added up as 64-bit
    // numbers.
    sum = _mm_add_epi64(sum, _mm_sad_epu8(bytes, zero));
  }
  // The two halves hold separate partial sums; the upper one is moved down to be read.
  uint64_t total = static_cast<uint64_t>(_mm_cvtsi128_si64(sum)) +
                   static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sum, sum)));
  // The last n % 16 bytes: of 35, the loop above takes 32 and this one 3.
  for (; i < n; i++) total += p[i];
  return total;
}

/* ------------------------------------------------------- the engine's side */

int CountHits(SearchWorkspace& ws, const std::string& typed) {
  // The extra byte copies the terminating zero. The length is not checked, so the term must fit in
  // termText.
  std::memcpy(ws.termText, typed.c_str(), typed.size() + 1);
  int n = 0;
  for (const IndexRecord* hit = FindFirstHit(ws, 0); hit; hit = FindNextHit(hit, ws, 0)) n++;
  return n;
}

std::vector<std::string> OurListing(SearchWorkspace& ws) {
  std::vector<std::string> lines;
  // Rewinds the listing, so that the lines start with the first range wherever an earlier listing
  // stopped. Each line is then copied out before the next one replaces it in outputLine.
  ResetRangeListing(ws);
  while (NextRangeLine(ws)) lines.push_back(ws.outputLine);
  return lines;
}

/* ---------------------------------------------------- agreement checks */

// A search by the engine and by the peer: same hits in the same order, same
// count, same marks.
void CheckSearch(Setup& s, const std::string& typed) {
  // Binding resets the engine, so nothing left by the previous term can hide or cause a
  // difference.
  BindBook(s.book);
  SearchWorkspace& ws = searchWorkspace;
  std::vector<int> ours = OurSearch(s.book, ws, 0, typed);
  std::vector<int> theirs;
  unsigned char marks[kMarkCount];
  int count = s.peer.Search(typed, marks, &theirs);
  // Comparing the vectors covers both the hits and their order. The engine's own count is compared
  // separately, as it is kept apart from the hits delivered. The marks must agree byte for byte,
  // so a mark has to be the same value on both sides, not merely nonzero.
  if (ours != theirs || ws.hitCounts[0] != count ||
      std::memcmp(ws.pageMarks[0], marks, kMarkCount) != 0) {
    Mismatch(s, "search '" + Shown(typed) + "': engine " + std::to_string(ours.size()) +
                    " hits, count " + std::to_string(ws.hitCounts[0]) + "; peer " +
                    std::to_string(theirs.size()) + " hits, count " + std::to_string(count));
  }
}

// Binds nothing itself: the caller must have bound this book.
void CheckHitLine(Setup& s, int record) {
  FormatHitLine(RecordAt(s.book, record), searchWorkspace);
  std::string theirs = s.peer.HitLine(record);
  if (theirs != searchWorkspace.outputLine) {
    Mismatch(s, "hit line of record " + std::to_string(record) + ": engine '" +
                    Shown(searchWorkspace.outputLine) + "', peer '" + Shown(theirs) + "'");
  }
}

void CheckListing(Setup& s, SearchWorkspace& ws, const std::string& what) {
  // The peer lists the engine's marks, not its own, so this tests the listing alone.
  // CheckCombination therefore compares the marks first.
  s.peer.StoreCombined(ws.combinedMarks);
  if (OurListing(ws) != s.peer.Listing()) Mismatch(s, "listing of " + what);
}

// The three terms searched by both sides, combined at a distance by the
// engine and the peer, then listed.
void CheckCombination(Setup& s, const std::string (&terms)[3], int distance) {
  BindBook(s.book);
  SearchWorkspace& ws = searchWorkspace;
  for (int t = 0; t < 3; t++) {
    std::strcpy(ws.termText, terms[t].c_str());
    // The body is empty because only the effects of a complete search are wanted: the slot's marks
    // and its hit count.
    for (const IndexRecord* hit = FindFirstHit(ws, t); hit; hit = FindNextHit(hit, ws, t)) {
    }
    unsigned char marks[kMarkCount];
    s.peer.Search(terms[t], marks, nullptr);
    // The peer stores the marks of its own search, so the two combinations are computed
    // independently from the terms on.
    s.peer.StoreMarks(t, marks);
  }
  std::string what = "'" + Shown(terms[0]) + "', '" + Shown(terms[1]) + "', '" + Shown(terms[2]) +
                     "' at distance " + std::to_string(distance);
  for (int t = 0; t < 3; t++) {
    // A random term with no hits or with too many skips the combination without a message, so not
    // every random triple reaches the comparison below.
    if (ws.hitCounts[t] < 1 || ws.hitCounts[t] > kListedHits) return;  // the peer's SQL needs three
  }
  // CombineTerms takes only the workspace; the distance reaches it through this global, which must
  // be set first.
  PageDistance = distance;
  if (!CombineTerms(ws)) Mismatch(s, "combination refused: " + what);
  unsigned char theirs[kMarkCount];
  s.peer.Combine(distance, theirs);
  if (std::memcmp(ws.combinedMarks, theirs, kMarkCount) != 0) Mismatch(s, "combination " + what);
  CheckListing(s, ws, what);
}

uint64_t NextRandom(uint64_t& state) {
  // The state advances by a fixed odd step and only the returned copy is mixed, so the sequence
  // depends on the seed alone. The same book thus gets the same random terms in each run, and a
  // mismatch can be repeated.
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void CheckAgreement(Setup& s) {
  const Terms& t = s.terms;
  for (const std::string* typed :
       {&t.prefix1, &t.prefix2, &t.prefixLong, &t.star2None, &t.star3None, &t.star4None,
        &t.star2Many, &t.star3Many, &t.star2Full, &t.combine[0], &t.combine[1], &t.combine[2]}) {
    CheckSearch(s, *typed);
  }
  // Random terms: beginnings and inner pieces of keys, capitals included.
  uint64_t random = 42;
  const auto& records = s.book.records;
  for (int i = 0; i < 300; i++) {
    const std::string& key = records[NextRandom(random) % records.size()].key;
    // Gives 1 to 8 codes, or up to the key's length if that is less. An empty key would divide by
    // zero here, as would an empty record list above.
    size_t length = 1 + NextRandom(random) % std::min<size_t>(key.size(), 8);
    // Every third term is a star term, provided the key has at least two codes.
    bool star = i % 3 == 0 && key.size() >= 2;
    // Starting at most at the second to last code leaves two codes or more for the star term.
    size_t from = star ? NextRandom(random) % (key.size() - 1) : 0;
    // Two to four codes, cut at the key's end: in a key of 5 codes, starting at 3 with 4 wanted
    // gives min(2, 4) = 2.
    if (star) length = std::min(key.size() - from, 2 + NextRandom(random) % 3);
    std::string typed = TypedTerm(key.substr(from, length), star);
    // The flag doubles as an index: 1 steps over the asterisk, 0 is the first character. So at i =
    // 6 a star term "*en" becomes "*En", and at i = 1 a prefix "en" becomes "En". Other characters
    // stay as they are.
    if (i % 5 == 1 && typed[star] >= 'a' && typed[star] <= 'z') typed[star] -= 0x20;
    CheckSearch(s, typed);
  }

  BindBook(s.book);
  for (int record : t.lineRecords) CheckHitLine(s, record);
  // The chosen line records have at most 20 pages; this stride takes records from the whole block
  // whatever their page count.
  for (int record = 0; record < static_cast<int>(records.size()); record += 97) {
    CheckHitLine(s, record);
  }

  for (int distance : {0, 1, 2, 5, 10, 30, 99}) CheckCombination(s, t.combine, distance);
  for (int i = 0; i < 40; i++) {
    std::string terms[3];
    for (auto& term : terms) {
      const std::string& key = records[NextRandom(random) % records.size()].key;
      // Two to four codes are asked for; substr gives the whole key if it is shorter.
      term = TypedTerm(key.substr(0, 2 + NextRandom(random) % 3));
    }
    CheckCombination(s, terms, static_cast<int>(NextRandom(random) % 100));
  }

  BindBook(s.book);
  // The marks are written directly, without a combination, so the listing is checked on a known
  // pattern.
  std::memcpy(searchWorkspace.combinedMarks, s.alternate, kMarkCount);
  CheckListing(s, searchWorkspace, "every other page");
}

/* ------------------------------------------------------------ benchmarks */

void OursStartup(benchmark::State& state, Setup* s) {
  for (auto _ : state) {
    // Only the binding is timed, without the engine reset that BindBook does as well.
    BindBookBlocks(s->book.wordIndex.data(), s->book.contents.data());
    // Makes the compiler treat the stored pointers and tables as read, so it cannot drop the work.
    benchmark::ClobberMemory();
  }
}

void PeerStartup(benchmark::State& state, Setup* s) {
  std::string error;
  for (auto _ : state) {
    if (!s->peer.Open(s->dbPath, error)) state.SkipWithError(error.c_str());
    // Closing is kept out of the measured time.
    state.PauseTiming();
    s->peer.Close();
    state.ResumeTiming();
  }
  // The loop leaves the peer closed, while the peer benchmarks that run later need it open.
  if (!s->peer.Open(s->dbPath, error)) state.SkipWithError(error.c_str());
}

void OursSearch(benchmark::State& state, Setup* s, std::string typed) {
  BindBook(s->book);
  int hits = 0;
  for (auto _ : state) {
    hits = CountHits(searchWorkspace, typed);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  // A prefix search walks from its start table cell to its first hit, then
  // steps once a hit: its cost grows with those records.
  std::string codes = typed;
  // Star terms and single codes are left out: the start table is indexed by the first two codes.
  // NormalizeTerm turns the copy into codes in place, leaving the typed text for the search below.
  // Codes start at 1, hence the - 1 in the index.
  if (typed[0] != '*' && NormalizeTerm(&codes[0]) && codes.size() >= 2) {
    const IndexRecord* cell = searchWorkspace.startTable[codes[0] - 1][codes[1] - 1];
    std::memcpy(searchWorkspace.termText, typed.c_str(), typed.size() + 1);
    const IndexRecord* first = FindFirstHit(searchWorkspace, 0);
    if (cell != nullptr && first != nullptr) {
      // With the cell at record 1000, the first hit at 1040 and 25 hits, this gives 40 + 25 = 65
      // records.
      state.counters["walked"] = RecordIndex(s->book, first) - RecordIndex(s->book, cell) + hits;
    }
  }
  state.SetLabel(Shown(typed));
}

void PeerSearch(benchmark::State& state, Setup* s, std::string typed) {
  unsigned char marks[kMarkCount];
  int hits = 0;
  for (auto _ : state) {
    // No hit list is asked for, so the time covers the count and the marks only.
    hits = s->peer.Search(typed, marks, nullptr);
    benchmark::DoNotOptimize(marks);
  }
  state.counters["hits"] = hits;
  state.SetLabel(Shown(typed));
}

void FloorBytes(benchmark::State& state, const std::vector<uint8_t>* block) {
  for (auto _ : state) benchmark::DoNotOptimize(ByteSum(block->data(), block->size()));
  state.SetBytesProcessed(state.iterations() * block->size());
}

// The least any walk over the word index does per record: find the key's
// end and step over the page numbers. A star scan's cost grows with the
// records, not the bytes (the page numbers are stepped over unread).
size_t RecordWalk(const uint8_t* p) {
  size_t records = 0;
  // A zero byte where a key would begin ends the block.
  while (*p != 0) {
    size_t n = std::strlen(reinterpret_cast<const char*>(p));
    // The page count is two bytes, low byte first, at offset 2n + 2, and each page number takes
    // two bytes. For n = 5 and 3 pages, the count is at bytes 12 and 13 and the record is 10 + 4 +
    // 6 = 20 bytes long, the same size Finish adds up. The shift binds tighter than the |, so only
    // the high byte is shifted.
    p += 2 * n + 4 + 2 * (p[2 * n + 2] | p[2 * n + 3] << 8);
    records++;
  }
  return records;
}

void FloorRecords(benchmark::State& state, const std::vector<uint8_t>* block) {
  size_t records = 0;
  for (auto _ : state) benchmark::DoNotOptimize(records = RecordWalk(block->data()));
  state.counters["records"] = static_cast<double>(records);
}

void FloorBytesWide(benchmark::State& state, const std::vector<uint8_t>* block) {
  // Checked once before timing, so a wide sum that gives a wrong result is reported as an error,
  // not as a speed.
  if (ByteSumWide(block->data(), block->size()) != ByteSum(block->data(), block->size())) {
    state.SkipWithError("the two byte sums differ");
  }
  for (auto _ : state) benchmark::DoNotOptimize(ByteSumWide(block->data(), block->size()));
  state.SetBytesProcessed(state.iterations() * block->size());
}

void OursHitLines(benchmark::State& state, Setup* s) {
  BindBook(s->book);
  std::vector<const IndexRecord*> hits;
  // The records are looked up before timing, leaving only the formatting in the loop.
  for (int r : s->terms.lineRecords) hits.push_back(RecordAt(s->book, r));
  for (auto _ : state) {
    for (const IndexRecord* hit : hits) {
      FormatHitLine(hit, searchWorkspace);
      benchmark::DoNotOptimize(searchWorkspace.outputLine);
    }
  }
  state.counters["lines"] = static_cast<double>(hits.size());
}

void PeerHitLines(benchmark::State& state, Setup* s) {
  for (auto _ : state) {
    for (int r : s->terms.lineRecords) benchmark::DoNotOptimize(s->peer.HitLine(r));
  }
  state.counters["lines"] = static_cast<double>(s->terms.lineRecords.size());
}

// The workspace with the three combination terms searched (or the
// keystroke's partners in slots 1 and 2), and the peer's marks stored for
// them.
void PrepareCombination(Setup* s, bool keystroke = false) {
  BindBook(s->book);
  keystroke ? SearchKeystrokePartners(s->terms) : SearchCombinationTerms(s->terms);
  // For a keystroke, slot 0 is left to the timed loop, which searches the typed term into it.
  // Slots 1 and 2 take partners[0] and partners[1], hence t - 1.
  for (int t = keystroke ? 1 : 0; t < 3; t++) {
    unsigned char marks[kMarkCount];
    s->peer.Search(keystroke ? s->terms.partners[t - 1] : s->terms.combine[t], marks, nullptr);
    s->peer.StoreMarks(t, marks);
  }
}

void OursCombine(benchmark::State& state, Setup* s, int distance) {
  PrepareCombination(s);
  PageDistance = distance;
  for (auto _ : state) {
    bool ok = CombineTerms(searchWorkspace);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(searchWorkspace.combinedMarks);
  }
}

void PeerCombine(benchmark::State& state, Setup* s, int distance) {
  PrepareCombination(s);
  unsigned char combined[kMarkCount];
  for (auto _ : state) {
    s->peer.Combine(distance, combined);
    benchmark::DoNotOptimize(combined);
  }
}

void OursListing(benchmark::State& state, Setup* s) {
  BindBook(s->book);
  std::memcpy(searchWorkspace.combinedMarks, s->alternate, kMarkCount);
  int lines = 0;
  for (auto _ : state) {
    // The previous iteration ran the listing to its end, so each one must rewind it.
    ResetRangeListing(searchWorkspace);
    // Cleared each time, so the counter reports the lines of one listing and not of all
    // iterations.
    lines = 0;
    while (NextRangeLine(searchWorkspace)) {
      benchmark::DoNotOptimize(searchWorkspace.outputLine);
      lines++;
    }
  }
  state.counters["lines"] = lines;
}

void PeerListing(benchmark::State& state, Setup* s) {
  s->peer.StoreCombined(s->alternate);
  for (auto _ : state) benchmark::DoNotOptimize(s->peer.ListingBytes());
}

// The worst keystroke: a star term scanned for to the block's end, with up
// to 100 hits and their lines, while the two other fields hold terms of many
// pages, then the combination and its listing.
void OursKeystroke(benchmark::State& state, Setup* s, int distance) {
  PrepareCombination(s, true);
  PageDistance = distance;
  size_t bytes = 0;
  // Each iteration searches slot 0 anew, while the partners' marks in slots 1 and 2 stay from the
  // preparation.
  for (auto _ : state)
    benchmark::DoNotOptimize(bytes = EngineKeystroke(searchWorkspace, s->terms.star2Full, 0));
  state.SetLabel(Shown(s->terms.star2Full) + ", " + Shown(s->terms.partners[0]) + ", " +
                 Shown(s->terms.partners[1]) + "; " + std::to_string(bytes) + " bytes of lines");
}

void PeerKeystroke(benchmark::State& state, Setup* s, int distance) {
  PrepareCombination(s, true);
  unsigned char marks[kMarkCount], combined[kMarkCount];
  std::vector<int> rows;
  for (auto _ : state) {
    s->peer.Search(s->terms.star2Full, marks, &rows);
    size_t bytes = 0;
    for (int r : rows) bytes += s->peer.HitLine(r).size();
    // The order matters: slot 0 must be stored before Combine reads the three slots, and the
    // combined marks before they are listed.
    s->peer.StoreMarks(0, marks);
    s->peer.Combine(distance, combined);
    s->peer.StoreCombined(combined);
    bytes += s->peer.ListingBytes();
    benchmark::DoNotOptimize(bytes);
  }
}

// The same keystroke through the dialog on the stand-in: WM_SETTEXT on the
// first term field, EN_CHANGE, OnTermChanged and the lists filled.
void DialogKeystroke(benchmark::State& state, Setup* s, int distance) {
  BindBook(s->book);
  std::string d = std::to_string(distance);
  // The distance goes in through its field, as a user would enter it, and not through
  // PageDistance. These three fields are filled before timing, so the loop measures typing in the
  // first field only.
  searchDialog.Type(IDC_DISTANCE, d);
  searchDialog.Type(IDC_TERM2, s->terms.partners[0]);
  searchDialog.Type(IDC_TERM3, s->terms.partners[1]);
  const std::string& typed = s->terms.star2Full;
  for (auto _ : state) searchDialog.Type(IDC_TERM1, typed);
  state.counters["hit_lines"] = searchDialog.LineCount(IDC_HITS1);
  state.counters["result_lines"] = searchDialog.LineCount(IDC_RESULTS);
}

/* ------------------------------------------------------------------ setup */

bool Prepare(Setup& s, std::string& error) {
  s.terms = ChooseTerms(s.book);
  // The book's name and the process id keep the books of one run, and runs at the same time, from
  // sharing a database file. The file is removed at the end of main.
  s.dbPath = "/tmp/booksearch_bench_" + s.book.name + "_" + std::to_string(getpid()) + ".db";
  if (!Peer::Build(s.book, s.dbPath, error) || !s.peer.Open(s.dbPath, error)) return false;
  // Even pages are marked and odd ones are not, so no two marked pages touch and ranges cannot
  // merge.
  for (int p = 0; p < kMarkCount; p++) s.alternate[p] = p % 2 == 0;

  return true;
}

// Both sides of an operation must be registered under the same name after the first slash, since
// the comparison pairs them by it. The floors and the dialog keystroke have no peer entry.
void Register(Setup* s) {
  const std::string b = "/" + s->book.name + "/";
  const Terms& t = s->terms;
  benchmark::RegisterBenchmark(("ours" + b + "startup").c_str(), OursStartup, s);
  benchmark::RegisterBenchmark(("fts5" + b + "startup").c_str(), PeerStartup, s);
  const std::pair<const char*, std::string> searches[] = {
      {"prefix_1code", t.prefix1},          {"prefix_2codes", t.prefix2},
      {"prefix_long_mid", t.prefixMid},     {"prefix_long_worst", t.prefixLong},
      {"star_2codes_none", t.star2None},    {"star_3codes_none", t.star3None},
      {"star_4codes_none", t.star4None},    {"star_2codes_over100", t.star2Many},
      {"star_3codes_over100", t.star3Many}, {"star_2codes_full", t.star2Full},
  };
  for (const auto& [name, typed] : searches) {
    std::string op = std::string("search/") + name;
    // The term is stored by value with the benchmark; the searches array is gone by the time it
    // runs.
    benchmark::RegisterBenchmark(("ours" + b + op).c_str(), OursSearch, s, typed);
    benchmark::RegisterBenchmark(("fts5" + b + op).c_str(), PeerSearch, s, typed);
  }
  benchmark::RegisterBenchmark(("floor" + b + "wordindex_recordwalk").c_str(), FloorRecords,
                               &s->book.wordIndex);
  benchmark::RegisterBenchmark(("floor" + b + "wordindex_bytesum").c_str(), FloorBytes,
                               &s->book.wordIndex);
  benchmark::RegisterBenchmark(("floor" + b + "wordindex_bytesum_sse2").c_str(), FloorBytesWide,
                               &s->book.wordIndex);
  benchmark::RegisterBenchmark(("floor" + b + "contents_bytesum").c_str(), FloorBytes,
                               &s->book.contents);
  benchmark::RegisterBenchmark(("ours" + b + "hitlines_100").c_str(), OursHitLines, s);
  benchmark::RegisterBenchmark(("fts5" + b + "hitlines_100").c_str(), PeerHitLines, s);
  for (int d : {1, 10, 99}) {
    std::string op = "combine/d" + std::to_string(d);
    benchmark::RegisterBenchmark(("ours" + b + op).c_str(), OursCombine, s, d);
    benchmark::RegisterBenchmark(("fts5" + b + op).c_str(), PeerCombine, s, d);
  }
  benchmark::RegisterBenchmark(("ours" + b + "listing_900_ranges").c_str(), OursListing, s);
  benchmark::RegisterBenchmark(("fts5" + b + "listing_900_ranges").c_str(), PeerListing, s);
  std::vector<int> distances = {s->terms.keystrokeDistance};
  // When the chosen distance is already 99, adding it again would register the same names twice.
  if (s->terms.keystrokeDistance != 99) distances.push_back(99);
  for (int d : distances) {
    std::string op = "keystroke/d" + std::to_string(d);
    benchmark::RegisterBenchmark(("ours" + b + op).c_str(), OursKeystroke, s, d);
    benchmark::RegisterBenchmark(("fts5" + b + op).c_str(), PeerKeystroke, s, d);
    benchmark::RegisterBenchmark(("ours" + b + "dialog_" + op).c_str(), DialogKeystroke, s, d);
  }
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  // Takes the benchmark library's own flags out of argv before anything else runs.
  benchmark::Initialize(&argc, argv);

  std::string error;
  auto synthetic = std::make_unique<Setup>();
  if (!MakeSyntheticBook(synthetic->book, error)) {
    std::fprintf(stderr, "booksearch_bench: %s\n", error.c_str());
    return 1;
  }
  setups.push_back(std::move(synthetic));
  auto sample = std::make_unique<Setup>();
  // The sample book is optional: if it cannot be read or decoded, the run goes on with the
  // synthetic one.
  if (ReadBook("sample", BOOK_WORDINDEX_PATH, BOOK_CONTENTS_PATH, sample->book, error)) {
    setups.push_back(std::move(sample));
  } else {
    std::fprintf(stderr, "booksearch_bench: no sample book (%s); the synthetic book only\n",
                 error.c_str());
  }

  if (!searchDialog.Open()) {
    std::fprintf(stderr, "booksearch_bench: the program image has no search dialog\n");
    return 1;
  }
  for (auto& s : setups) {
    // Must come before the checks, as it chooses the terms and builds and opens the peer's
    // database.
    if (!Prepare(*s, error)) {
      std::fprintf(stderr, "booksearch_bench: %s: %s\n", s->book.name.c_str(), error.c_str());
      return 1;
    }
    CheckAgreement(*s);
    const Terms& t = s->terms;
    // Goes to stderr, so that JSON results on stdout stay parseable.
    std::fprintf(stderr,
                 "%s book: the peer agrees. Terms: '%s' '%s' '%s' '%s' '%s' '%s' '%s' "
                 "'%s'; combined '%s' '%s' '%s'; keystroke beside '%s' '%s' at distance %d\n",
                 s->book.name.c_str(), Shown(t.prefix1).c_str(), Shown(t.prefix2).c_str(),
                 Shown(t.prefixLong).c_str(), Shown(t.star2None).c_str(),
                 Shown(t.star3None).c_str(), Shown(t.star2Many).c_str(), Shown(t.star3Many).c_str(),
                 Shown(t.star2Full).c_str(), Shown(t.combine[0]).c_str(),
                 Shown(t.combine[1]).c_str(), Shown(t.combine[2]).c_str(),
                 Shown(t.partners[0]).c_str(), Shown(t.partners[1]).c_str(), t.keystrokeDistance);
    Register(s.get());
  }

  // Runs only after every book has passed its checks, so no times are printed if the two sides
  // differ.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (auto& s : setups) {
    // The database is closed before its file is removed.
    s->peer.Close();
    std::remove(s->dbPath.c_str());
  }
  return 0;
}
