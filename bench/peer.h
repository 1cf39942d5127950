// The peer: the same book in SQLite, with FTS5 full-text tables (a prefix
// index for prefix terms, the trigram tokenizer for star terms) and plain
// tables of pages and headings for the combination and the listing. Every
// operation answers what its engine counterpart answers, so the two can be
// checked against each other before they are timed.
#pragma once

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "bench_books.h"

namespace bench {

class Peer {
 public:
  ~Peer();
  // Writes the book's database to path (replacing it).
  static bool Build(const Book& book, const std::string& path, std::string& error);
  // Opens the database read-only and prepares every statement: the peer's
  // start-up.
  bool Open(const std::string& path, std::string& error);
  void Close();

  // A typed term searched the way the engine does: prefix, or substring after
  // a star; the first 101 rows in index order. Returns the hit count in the
  // engine's convention (-1 none, 1..100, 101 more) and marks the pages of
  // the first 100 hits; rows gets the record indexes delivered (at most 100).
  int Search(const std::string& typed, unsigned char* marks, std::vector<int>* rows);
  // The hit line of a record, as FormatHitLine writes it (Windows-1252).
  std::string HitLine(int record);
  // The combination of the terms whose marks were stored with StoreMarks,
  // at a page distance, into combined (1800 bytes).
  void Combine(int distance, unsigned char* combined);
  void StoreMarks(int term, const unsigned char* marks);
  // The range lines of a combined result stored with StoreCombined.
  void StoreCombined(const unsigned char* combined);
  std::vector<std::string> Listing();
  // Appends nothing, only steps: the listing without keeping its lines.
  size_t ListingBytes();

 private:
  bool Prepare(sqlite3_stmt** stmt, const char* sql, std::string& error);
  sqlite3* db_ = nullptr;
  sqlite3_stmt* prefix_ = nullptr;
  sqlite3_stmt* trigram_ = nullptr;
  sqlite3_stmt* like_ = nullptr;
  sqlite3_stmt* hitLine_ = nullptr;
  sqlite3_stmt* combine_ = nullptr;
  sqlite3_stmt* listing_ = nullptr;
  sqlite3_stmt* clearMarks_ = nullptr;
  sqlite3_stmt* insertMark_ = nullptr;
  sqlite3_stmt* clearCombined_ = nullptr;
  sqlite3_stmt* insertCombined_ = nullptr;
};

}  // namespace bench
