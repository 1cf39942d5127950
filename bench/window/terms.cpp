// Prints, as one JSON object in UTF-8, the terms the window benchmark types
// into booksearch.exe: the same choices as the engine benchmarks make
// (bench::ChooseTerms), plus the word line whose click searches the most and
// twenty letters to type, and twenty letters each of which, typed over the
// field's whole text, gives more than 100 hits.
//   window_bench_terms                       the synthetic book
//   window_bench_terms WORDINDEX CONTENTS    a book from its blocks
#include <cstdio>
#include <string>

#include "bench_books.h"
#include "cp1252.h"
#include "json_text.h"

namespace {

std::string Json(const std::string& cp1252) { return JsonText(blocks::Cp1252ToUtf8(cp1252)); }

bool Letters(const std::string& typed) {
  for (char c : typed) {
    if (c < 'a' || c > 'z') return false;
  }
  return !typed.empty();
}

}  // namespace

int main(int argc, char** argv) {
  bench::Book book;
  std::string error;
  bool read = argc == 3 ? bench::ReadBook("book", argv[1], argv[2], book, error)
                        : bench::MakeSyntheticBook(book, error);
  if (argc != 1 && argc != 3) error = "usage: window_bench_terms [WORDINDEX CONTENTS]";
  if (!read || !error.empty()) {
    std::fprintf(stderr, "window_bench_terms: %s\n", error.c_str());
    return 1;
  }
  bench::Terms terms = bench::ChooseTerms(book);
  bench::BindBook(book);
  SearchWorkspace& ws = searchWorkspace;

  // The word line of the star term whose word, taken as a prefix, has the
  // most hits: the heaviest click.
  std::vector<int> lines = bench::OurSearch(book, ws, 0, terms.star2Full);
  size_t clickLine = 0, most = 0;
  for (size_t i = 0; i < lines.size(); i++) {
    std::string word = bench::TypedTerm(book.records[lines[i]].key);
    size_t hits = bench::OurSearch(book, ws, 0, word).size();
    if (hits > most) most = hits, clickLine = i;
  }

  // Twenty plain letters: the longest key of letters alone, cut or padded.
  std::string typing;
  for (const blocks::RawRecord& r : book.records) {
    std::string typed = bench::TypedTerm(r.key);
    if (Letters(typed) && typed.size() > typing.size()) typing = typed;
  }
  typing = (typing + std::string(20, 'e')).substr(0, 20);

  // The letters with more than 100 words behind them, taken in turn.
  std::string heavy, letters;
  for (char c = 'a'; c <= 'z'; c++) {
    bench::OurSearch(book, ws, 0, std::string(1, c));
    if (ws.hitCounts[0] > 100) heavy += c;
  }
  for (size_t i = 0; !heavy.empty() && i < 20; i++) letters += heavy[i % heavy.size()];

  std::printf(
      "{\"prefix1\": %s, \"star\": %s, \"partners\": [%s, %s], \"distance\": %d, "
      "\"clickLine\": %zu, \"typing\": %s, \"letters\": %s}\n",
      Json(terms.prefix1).c_str(), Json(terms.star2Full).c_str(), Json(terms.partners[0]).c_str(),
      Json(terms.partners[1]).c_str(), terms.keystrokeDistance, clickLine, Json(typing).c_str(),
      Json(letters).c_str());
  return 0;
}
