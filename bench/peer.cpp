// The SQLite peer.

#include "peer.h"

#include <cstdio>
#include <cstring>

#include "cp1252.h"

namespace bench {

/* ------------------------------------------------------------ building */

static bool Exec(sqlite3* db, const char* sql, std::string& error) {
  // On failure SQLite allocates this text and the caller owns it, so it goes back through
  // sqlite3_free.
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The first 60 characters of the SQL tell which batch failed; the message itself may be null.
    error = std::string(sql).substr(0, 60) + "...: " + (message ? message : "?");
    sqlite3_free(message);
    return false;
  }
  return true;
}

// The key in the peer's text form: the alphabet's characters in UTF-8, so
// that the tokenizers see one token per key.
static std::string KeyText(const std::string& codes) {
  std::string cp1252;
  // Codes count from 1, so code 1 is the alphabet's character 0; a code of 0 must not occur in a
  // key.
  for (char c : codes) cp1252 += SearchAlphabet[static_cast<unsigned char>(c) - 1];
  return blocks::Cp1252ToUtf8(cp1252);
}

// Packs each page into two bytes, low byte first, the order in which Search puts them together
// again: page 300 is 0x012C and becomes 2C 01.
static std::string PagesBlob(const std::vector<int>& pages) {
  std::string blob;
  for (int p : pages) blob += static_cast<char>(p & 0xFF), blob += static_cast<char>(p >> 8);
  return blob;
}

bool Peer::Build(const Book& book, const std::string& path, std::string& error) {
  // An earlier database at this path would make the CREATE statements fail on tables that exist
  // already. When there is no such file the call just fails, and its result is not needed.
  std::remove(path.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    error = "cannot create " + path;
    // SQLite usually hands out a connection even when opening fails, and it has to be closed all
    // the same.
    sqlite3_close(db);
    return false;
  }
  // unicode61 keeps umlauts as they are (remove_diacritics 0) and takes the
  // hyphen, slash and apostrophe into tokens, so each key is one token.
  bool ok =
      Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;", error) &&
      Exec(db,
           "CREATE VIRTUAL TABLE words_fts USING fts5(key, pages UNINDEXED,"
           " tokenize=\"unicode61 remove_diacritics 0 tokenchars '-/'''\","
           " prefix='1 2 3 4 5 6 7 8 9 10 11 12');"
           "CREATE VIRTUAL TABLE words_tri USING fts5(key, pages UNINDEXED, tokenize='trigram');"
           "CREATE TABLE words(rowid INTEGER PRIMARY KEY, display TEXT, npages INTEGER, key TEXT,"
           " pages BLOB);"
           "CREATE TABLE pages(word INTEGER, page INTEGER, PRIMARY KEY(word, page)) WITHOUT ROWID;"
           "CREATE TABLE contents(rowid INTEGER PRIMARY KEY, page INTEGER, level INTEGER,"
           " heading TEXT);"
           "CREATE INDEX contents_by_level ON contents(level, page);",
           error);
  // All start as null because the chain below stops at the first statement that fails to prepare;
  // finalizing a null statement does nothing.
  sqlite3_stmt *fts = nullptr, *tri = nullptr, *word = nullptr, *page = nullptr, *head = nullptr;
  ok = ok &&
       sqlite3_prepare_v2(db, "INSERT INTO words_fts(rowid, key, pages) VALUES(?,?,?)", -1, &fts,
                          nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db, "INSERT INTO words_tri(rowid, key, pages) VALUES(?,?,?)", -1, &tri,
                          nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db, "INSERT INTO words VALUES(?,?,?,?,?)", -1, &word, nullptr) ==
           SQLITE_OK &&
       sqlite3_prepare_v2(db, "INSERT INTO pages VALUES(?,?)", -1, &page, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db, "INSERT INTO contents VALUES(?,?,?,?)", -1, &head, nullptr) ==
           SQLITE_OK;
  // Record i is stored under rowid i + 1 in both full-text tables and in words, and as the word
  // number in pages. Search subtracts the 1 and HitLine adds it, so the three must stay in step.
  for (size_t i = 0; ok && i < book.records.size(); i++) {
    const blocks::RawRecord& r = book.records[i];
    std::string key = KeyText(r.key), blob = PagesBlob(r.pages);
    // Both full-text tables take the same three parameters, so one body fills them.
    for (sqlite3_stmt* s : {fts, tri}) {
      sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(i) + 1);
      sqlite3_bind_text(s, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(s, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      ok = ok && sqlite3_step(s) == SQLITE_DONE;
      // A statement must be reset before it can be bound again for the next record.
      sqlite3_reset(s);
    }
    sqlite3_bind_int64(word, 1, static_cast<sqlite3_int64>(i) + 1);
    sqlite3_bind_text(word, 2, r.display.data(), static_cast<int>(r.display.size()),
                      SQLITE_TRANSIENT);
    // The stored count lets the hit line choose between listing the pages and naming their number
    // without counting rows.
    sqlite3_bind_int(word, 3, static_cast<int>(r.pages.size()));
    sqlite3_bind_text(word, 4, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(word, 5, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(word) == SQLITE_DONE;
    sqlite3_reset(word);
    // The pages a second time, one row each, for the hit line's ordered list. The primary key is
    // word and page together, so a page listed twice in a record fails the step and with it the
    // build.
    for (int p : r.pages) {
      sqlite3_bind_int64(page, 1, static_cast<sqlite3_int64>(i) + 1);
      sqlite3_bind_int(page, 2, p);
      ok = ok && sqlite3_step(page) == SQLITE_DONE;
      sqlite3_reset(page);
    }
  }
  for (size_t i = 0; ok && i < book.headings.size(); i++) {
    const blocks::Heading& h = book.headings[i];
    // Headings keep their order as rowids, which the listing query relies on: a section belongs to
    // a chapter only when its rowid is greater than the chapter's.
    sqlite3_bind_int64(head, 1, static_cast<sqlite3_int64>(i) + 1);
    sqlite3_bind_int(head, 2, h.page);
    sqlite3_bind_int(head, 3, h.level);
    sqlite3_bind_text(head, 4, h.text.data(), static_cast<int>(h.text.size()), SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(head) == SQLITE_DONE;
    sqlite3_reset(head);
  }
  // Exec has filled in the error if it was the one to fail; otherwise the connection's last
  // message is taken here, before further calls on it can replace it.
  if (!ok && error.empty()) error = std::string("building the peer: ") + sqlite3_errmsg(db);
  // This has to come before the batch below and the close: VACUUM does not run while statements
  // are active, and sqlite3_close refuses a connection that still has unfinalized ones.
  for (sqlite3_stmt* s : {fts, tri, word, page, head}) sqlite3_finalize(s);
  // COMMIT ends the transaction begun by the first batch, and must come before VACUUM, which
  // cannot run inside one.
  ok = ok && Exec(db,
                  "COMMIT; INSERT INTO words_fts(words_fts) VALUES('optimize');"
                  "INSERT INTO words_tri(words_tri) VALUES('optimize'); ANALYZE; VACUUM;",
                  error);
  sqlite3_close(db);
  return ok;
}

/* ------------------------------------------------------------- start-up */

bool Peer::Prepare(sqlite3_stmt** stmt, const char* sql, std::string& error) {
  // The persistent flag tells SQLite that the statement will be kept and run many times.
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK) {
    return true;
  }
  error = std::string(sql).substr(0, 60) + "...: " + sqlite3_errmsg(db_);
  return false;
}

Peer::~Peer() { Close(); }

void Peer::Close() {
  // Statements go before their connection, which would not close with any left. Finalizing and
  // closing accept null, and every pointer is set to null afterwards, so a second Close, or one
  // after an Open that stopped halfway, works too.
  for (sqlite3_stmt** s : {&prefix_, &trigram_, &like_, &hitLine_, &combine_, &listing_,
                           &clearMarks_, &insertMark_, &clearCombined_, &insertCombined_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

bool Peer::Open(const std::string& path, std::string& error) {
  // Opening again first releases the statements and the connection of the previous database.
  Close();
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + path;
    return false;
  }
  // The book's database is read-only, but temporary tables live in a database of their own and can
  // still be written. They must exist before the statements that name them are prepared. The chain
  // stops at the first failure and keeps its error; what was prepared until then is left for
  // Close. The three searches ask for 101 rows, one more than Search counts as hits, so that it
  // can tell exactly 100 from more.
  return Exec(db_,
              "CREATE TEMP TABLE marks(term INTEGER, page INTEGER, PRIMARY KEY(term, page))"
              " WITHOUT ROWID;"
              "CREATE TEMP TABLE combined(page INTEGER PRIMARY KEY);",
              error) &&
         Prepare(&prefix_,
                 "SELECT rowid, pages FROM words_fts WHERE words_fts MATCH ?1"
                 " ORDER BY rowid LIMIT 101",
                 error) &&
         Prepare(&trigram_,
                 "SELECT rowid, pages FROM words_tri WHERE words_tri MATCH ?1"
                 " ORDER BY rowid LIMIT 101",
                 error) &&
         Prepare(&like_,
                 "SELECT rowid, pages FROM words WHERE key LIKE ?1 ORDER BY rowid LIMIT 101",
                 error) &&
         Prepare(&hitLine_,
                 "SELECT CASE WHEN npages > 20 THEN display || ', [' || npages || ' Seiten]'"
                 " WHEN npages = 0 THEN display"
                 " ELSE display || (SELECT group_concat(', ' || page, '') FROM"
                 " (SELECT page FROM pages WHERE word = ?1 ORDER BY page)) END"
                 " FROM words WHERE rowid = ?1",
                 error) &&
         // For every start page, each term's first marked page in the window;
         // the stretch between the smallest and the largest.
         Prepare(&combine_,
                 "WITH RECURSIVE s(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM s WHERE x < 1799),"
                 " f AS (SELECT"
                 " (SELECT page FROM marks WHERE term = 0 AND page BETWEEN x AND x + ?1"
                 "  ORDER BY page LIMIT 1) AS a,"
                 " (SELECT page FROM marks WHERE term = 1 AND page BETWEEN x AND x + ?1"
                 "  ORDER BY page LIMIT 1) AS b,"
                 " (SELECT page FROM marks WHERE term = 2 AND page BETWEEN x AND x + ?1"
                 "  ORDER BY page LIMIT 1) AS c FROM s)"
                 " SELECT min(a, b, c), max(a, b, c) FROM f"
                 " WHERE a IS NOT NULL AND b IS NOT NULL AND c IS NOT NULL",
                 error) &&
         // Runs of consecutive pages, and for the first page of each the last
         // chapter, the last section after it and the last subsection after
         // that, on or before the page.
         Prepare(&listing_,
                 "WITH runs AS (SELECT min(page) AS p, max(page) AS q FROM"
                 " (SELECT page, page - row_number() OVER (ORDER BY page) AS g FROM combined)"
                 " GROUP BY g),"
                 " h1 AS (SELECT p, q, (SELECT rowid FROM contents WHERE level = 1 AND page <= p"
                 "  ORDER BY page DESC, rowid DESC LIMIT 1) AS c1 FROM runs),"
                 " h2 AS (SELECT p, q, c1, (SELECT rowid FROM contents WHERE level = 2"
                 "  AND page <= p AND rowid > c1 ORDER BY page DESC, rowid DESC LIMIT 1) AS c2"
                 "  FROM h1),"
                 " h3 AS (SELECT p, q, c1, c2, (SELECT rowid FROM contents WHERE level = 3"
                 "  AND page <= p AND rowid > c2 ORDER BY page DESC, rowid DESC LIMIT 1) AS c3"
                 "  FROM h2)"
                 " SELECT CASE WHEN p = q THEN p ELSE p || ' - ' || q END || char(9) ||"
                 " coalesce((SELECT heading FROM contents WHERE rowid = c1) ||"
                 "  coalesce(' --- ' || (SELECT heading FROM contents WHERE rowid = c2) ||"
                 "   coalesce(' --- ' || (SELECT heading FROM contents WHERE rowid = c3), ''),"
                 "  ''), '')"
                 " FROM h3 ORDER BY p",
                 error) &&
         Prepare(&clearMarks_, "DELETE FROM marks WHERE term = ?1", error) &&
         Prepare(&insertMark_, "INSERT INTO marks VALUES(?1, ?2)", error) &&
         Prepare(&clearCombined_, "DELETE FROM combined", error) &&
         Prepare(&insertCombined_, "INSERT INTO combined VALUES(?1)", error);
}

/* ------------------------------------------------------------ operations */

// Lower case as the engine folds, then UTF-8: the peer's form of a term.
static std::string Folded(const std::string& typed) {
  std::string lower = typed;
  for (char& c : lower) {
    // Where char is signed, the umlauts' bytes would be negative and never equal 0xC4, 0xD6 or
    // 0xDC.
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') c = static_cast<char>(b + 0x20);
    // In Windows-1252 the capitals Ä, Ö and Ü also lie 0x20 below their small letters: 0xC4
    // becomes 0xE4. Other accented capitals stay as they are.
    if (b == 0xC4 || b == 0xD6 || b == 0xDC) c = static_cast<char>(b + 0x20);
  }
  return blocks::Cp1252ToUtf8(lower);
}

// Chooses one of three queries by the form of the term, then marks the pages of its hits in the
// caller's 1800 bytes. Returns -1 for no hit, the number of hits up to 100, or 101 when there are
// more.
int Peer::Search(const std::string& typed, unsigned char* marks, std::vector<int>* rows) {
  std::memset(marks, 0, 1800);
  if (rows) rows->clear();
  bool star = !typed.empty() && typed[0] == '*';
  std::string term = Folded(star ? typed.substr(1) : typed);
  sqlite3_stmt* s;
  std::string query;
  if (!star) {
    // In FTS5 syntax a quoted string followed by a star matches tokens that begin with it. The
    // quotes keep a hyphen or slash in the term from being read as query syntax.
    s = prefix_, query = "\"" + term + "\"*";
  } else if (typed.size() >= 4) {  // three characters or more after the star
    // The trigram index can only answer terms of at least three characters. The length is taken
    // from the typed text, where a character is one byte, and not from the UTF-8 form: "*abc" has
    // 4.
    s = trigram_, query = "\"" + term + "\"";
  } else {
    // One or two characters are too short for a trigram, so the keys are scanned with LIKE.
    s = like_, query = "%" + term + "%";
  }
  sqlite3_bind_text(s, 1, query.data(), static_cast<int>(query.size()), SQLITE_TRANSIENT);
  int count = 0;
  while (sqlite3_step(s) == SQLITE_ROW) {
    // The 101st row only shows that there are more hits: its pages are not marked and it is not
    // added to rows.
    if (count == 100) {
      count = 101;
      break;
    }
    count++;
    if (rows) rows->push_back(static_cast<int>(sqlite3_column_int64(s, 0)) - 1);
    // For a record without pages the blob is empty and the pointer may be null; n is then 0 and
    // nothing is read through it.
    const unsigned char* blob = static_cast<const unsigned char*>(sqlite3_column_blob(s, 1));
    int n = sqlite3_column_bytes(s, 1) / 2;
    for (int i = 0; i < n; i++) marks[blob[2 * i] | blob[2 * i + 1] << 8] = 1;
  }
  // Leaving the loop early keeps the query active. The reset ends it, and without it the next
  // search could not bind its term.
  sqlite3_reset(s);
  return count == 0 ? -1 : count;
}

// A word with 20 pages gets them all listed, one with 21 only their number, and one with none just
// its display text. A record that does not exist gives an empty line.
std::string Peer::HitLine(int record) {
  sqlite3_bind_int64(hitLine_, 1, static_cast<sqlite3_int64>(record) + 1);
  std::string line;
  if (sqlite3_step(hitLine_) == SQLITE_ROW) {
    // The text belongs to the statement and is gone after the reset, so it is copied first.
    line.assign(reinterpret_cast<const char*>(sqlite3_column_text(hitLine_, 0)),
                sqlite3_column_bytes(hitLine_, 0));
  }
  sqlite3_reset(hitLine_);
  return line;
}

// Replaces the rows of one term, 0 to 2, for Combine to read. Combine's query wants a page from
// each of the three terms, so a term left without rows makes every window fail.
void Peer::StoreMarks(int term, const unsigned char* marks) {
  sqlite3_bind_int(clearMarks_, 1, term);
  sqlite3_step(clearMarks_);
  sqlite3_reset(clearMarks_);
  for (int p = 0; p < 1800; p++) {
    // Only the value 1 is a real mark; the 0xFF with which the engine's combination fills the slot
    // of an unused field is passed over.
    if (marks[p] != 1) continue;
    sqlite3_bind_int(insertMark_, 1, term);
    sqlite3_bind_int(insertMark_, 2, p);
    sqlite3_step(insertMark_);
    sqlite3_reset(insertMark_);
  }
}

// Each row is the stretch of one start page that has all three terms in its window. With marks at
// 10, 12 and 15 and distance 5, start page 10 sees 10 to 15 and gives that stretch, while start
// page 9 sees only up to 14 and gives no row. A negative distance makes every window empty, and
// nothing is marked.
void Peer::Combine(int distance, unsigned char* combined) {
  std::memset(combined, 0, 1800);
  sqlite3_bind_int(combine_, 1, distance);
  while (sqlite3_step(combine_) == SQLITE_ROW) {
    int lo = sqlite3_column_int(combine_, 0), hi = sqlite3_column_int(combine_, 1);
    // Stretches of different start pages may overlap; setting the same bytes again changes
    // nothing.
    std::memset(combined + lo, 1, hi - lo + 1);
  }
  sqlite3_reset(combine_);
}

// Fills the table that Listing and ListingBytes read, so it has to run before them. Unlike
// StoreMarks it takes any value but 0 as a mark.
void Peer::StoreCombined(const unsigned char* combined) {
  sqlite3_step(clearCombined_);
  sqlite3_reset(clearCombined_);
  for (int p = 0; p < 1800; p++) {
    if (!combined[p]) continue;
    sqlite3_bind_int(insertCombined_, 1, p);
    sqlite3_step(insertCombined_);
    sqlite3_reset(insertCombined_);
  }
}

// The query finds runs by taking the row number from the page, which is constant within a run:
// pages 5, 6 and 9 give 4, 4 and 6, hence the lines "5 - 6" and "9", each followed by a tab and
// its headings.
std::vector<std::string> Peer::Listing() {
  std::vector<std::string> lines;
  while (sqlite3_step(listing_) == SQLITE_ROW) {
    lines.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(listing_, 0)),
                       sqlite3_column_bytes(listing_, 0));
  }
  sqlite3_reset(listing_);
  return lines;
}

size_t Peer::ListingBytes() {
  size_t bytes = 0;
  while (sqlite3_step(listing_) == SQLITE_ROW) {
    // Asking for the text makes SQLite produce it, and the byte count then refers to that form.
    // The listing is thus worked out in full without being copied into strings.
    sqlite3_column_text(listing_, 0);
    bytes += sqlite3_column_bytes(listing_, 0);
  }
  sqlite3_reset(listing_);
  return bytes;
}

}  // namespace bench
