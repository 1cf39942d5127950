// The model of the search window's lists, from the rules alone.

#include "model.h"

#include <algorithm>
#include <cstring>

namespace model {

/* ---------------------------------------------------------------- terms */

bool Encode(const std::string& text, std::string& codes) {
  codes.clear();
  for (unsigned char c : text) {
    const int code = CodeAfterFolding(c);
    // The codes gathered before the bad byte stay in codes, so a caller must not use them after
    // false.
    if (code == 0) return false;
    codes += static_cast<char>(code);
  }
  return true;
}

static Search Failed(const char* message) {
  Search s;
  s.count = -1;
  s.message = message;
  return s;
}

// The codes of a term as the engine reads it (up to its first NUL, at most
// 999 bytes), and whether it is a star term; the message when it is refused.
static bool Prepare(const std::string& term, std::string& codes, bool& star, const char*& message) {
  // Without a NUL, find gives npos and the minimum is 999. The star counts towards that limit: "*"
  // and 999 letters leave 998 codes to search for.
  std::string rest = term.substr(0, std::min(term.find('\0'), kTermChars));
  star = !rest.empty() && rest[0] == '*';
  if (star) rest.erase(0, 1);
  message = nullptr;
  codes.clear();
  // An empty term is refused without a message, which is how SearchTerm tells an unused field
  // (count 0) from a failed one (count -1).
  if (rest.empty()) {
    if (star) message = kShortStarTerm.c_str();
    return false;
  }
  // Encoding comes before the length check, so a star with one invalid character, such as "**", is
  // reported as invalid and not as too short.
  if (!Encode(rest, codes)) {
    message = kInvalidTerm.c_str();
    return false;
  }
  if (star && codes.size() == 1) {
    message = kShortStarTerm.c_str();
    return false;
  }
  return true;
}

// Both sides are alphabet codes, not characters. A star term may match anywhere in the key, a
// plain one only at its start.
static bool Finds(const std::string& key, const std::string& codes, bool star) {
  return star ? key.find(codes) != std::string::npos
              : key.size() >= codes.size() && key.compare(0, codes.size(), codes) == 0;
}

std::vector<size_t> Matches(const std::vector<blocks::RawRecord>& records,
                            const std::string& term) {
  std::string codes;
  bool star = false;
  const char* message = nullptr;
  std::vector<size_t> found;
  if (!Prepare(term, codes, star, message)) return found;
  for (size_t i = 0; i < records.size(); i++) {
    if (Finds(records[i].key, codes, star)) found.push_back(i);
  }
  return found;
}

Search SearchTerm(const std::vector<blocks::RawRecord>& records, const std::string& term) {
  std::string codes;
  bool star = false;
  const char* message = nullptr;
  if (!Prepare(term, codes, star, message)) return message != nullptr ? Failed(message) : Search();

  Search s;
  size_t matches = 0;
  // The loop ends at the 101st match, which is counted but not kept: with 250 matching records,
  // count is 101 and hits holds the first 100.
  for (size_t i = 0; i < records.size() && matches <= 100; i++) {
    if (!Finds(records[i].key, codes, star)) continue;
    if (++matches <= 100) s.hits.push_back(i);
  }
  if (matches == 0) return Failed(kNotFound.c_str());
  s.count = static_cast<int>(matches);
  if (matches > 100) s.message = kTooManyHits.c_str();
  // Marks come from the kept hits only, and pages outside 0 to 1799 are skipped because marks has
  // no place for them.
  for (size_t i : s.hits) {
    for (int p : records[i].pages) {
      if (p >= 0 && p < kPages) s.marks[p] = 1;
    }
  }
  return s;
}

/* ---------------------------------------------------------------- lines */

std::string HitLine(const blocks::RawRecord& record, bool cut) {
  std::string line = record.display;
  // Twenty pages are still listed singly; from 21 on only their number is shown. A word of 879
  // characters with 20 four-digit pages gives 879 + 20 * 6 = 999 characters, just within the cut.
  if (record.pages.size() <= 20) {
    for (int p : record.pages) line += ", " + std::to_string(p);
  } else {
    line += ", [" + std::to_string(record.pages.size()) + " Seiten]";
  }
  return cut ? line.substr(0, kTermChars) : line;
}

std::vector<std::string> HitListLines(const std::vector<blocks::RawRecord>& records,
                                      const Search& search) {
  std::vector<std::string> lines;
  if (search.message != nullptr) lines.push_back(search.message);
  for (size_t i : search.hits) lines.push_back(HitLine(records[i]));
  return lines;
}

/* ---------------------------------------------------------- combination */

bool Combine(const int counts[3], const std::vector<uint8_t>* marks[3], int distance,
             std::vector<uint8_t>& combined, const char*& message) {
  message = nullptr;
  int inUse = 0;
  // A failed term, with count -1, is in use too. Only count 0 leaves a term out.
  for (int t = 0; t < 3; t++) inUse += counts[t] != 0;
  if (inUse < 2) return false;
  // This follows the check for two terms, so a single term with too many hits yields no message
  // here.
  for (int t = 0; t < 3; t++) {
    if (counts[t] > 100) {
      message = kCombineRefused.c_str();
      return false;
    }
  }
  combined.assign(kPages, 0);
  // A negative distance counts as a combination that found nothing, so ResultLines shows
  // kNoCombination.
  if (distance < 0) return true;

  // The marks as the windows see them, and for every page the first page at
  // or after it that makes the term present.
  std::vector<uint8_t> seen[3];
  std::vector<int> next[3];
  for (int t = 0; t < 3; t++) {
    // An unused term gets 0xFF on every page: it is present in every window and blocks none, but
    // as it is not 1 it never widens the range below.
    seen[t] = counts[t] == 0 ? std::vector<uint8_t>(kPages, 0xFF) : *marks[t];
    next[t].assign(kPages + 1, kPages);
    // Filled from the back, so each page takes over its successor's answer; the extra entry at
    // kPages means that no page follows.
    for (int p = kPages - 1; p >= 0; p--) next[t][p] = seen[t][p] != 0 ? p : next[t][p + 1];
  }
  for (int s = 0; s < kPages; s++) {
    // The window runs from s to s + distance, cut at the last page. With distance 2 and terms on
    // pages 10 and 12, only s = 10 holds both, and pages 10 to 12 are marked.
    const int e = std::min(s + distance, kPages - 1);
    int lo = kPages, hi = -1;
    bool all = true;
    for (int t = 0; t < 3 && all; t++) {
      // Only a term's first page in the window counts. With one term on 10 and 12, another on 10
      // and distance 2, page 12 stays unmarked.
      const int p = next[t][s];
      if (p > e) {
        all = false;
      } else if (seen[t][p] == 1) {
        lo = std::min(lo, p);
        hi = std::max(hi, p);
      }
    }
    if (all) {
      for (int p = lo; p <= hi; p++) combined[p] = 1;
    }
  }
  return true;
}

std::string HeadingPart(const std::vector<blocks::Heading>& headings, int p) {
  const std::string* inForce[3] = {nullptr, nullptr, nullptr};
  for (const blocks::Heading& h : headings) {
    // Stopping here relies on headings sorted by page.
    if (h.page > p) break;
    if (h.level < 1 || h.level > 3) continue;
    inForce[h.level - 1] = &h.text;
    // A new heading ends those of the deeper levels: a new level 1 clears levels 2 and 3.
    for (int k = h.level; k < 3; k++) inForce[k] = nullptr;
  }
  std::string part;
  // Stops at the first empty level, so a level 2 heading without a level 1 above it is not shown.
  for (int k = 0; k < 3 && inForce[k] != nullptr; k++) {
    if (k > 0) part += " --- ";
    part += *inForce[k];
  }
  return part;
}

std::vector<std::string> RangeLines(const std::vector<uint8_t>& combined,
                                    const std::vector<blocks::Heading>& headings) {
  std::vector<std::string> lines;
  for (int p = 0; p < kPages; p++) {
    if (combined[p] != 1) continue;
    int q = p;
    while (q + 1 < kPages && combined[q + 1] == 1) q++;
    std::string line = std::to_string(p);
    if (q != p) line += " - " + std::to_string(q);
    line += "\t" + HeadingPart(headings, p);
    lines.push_back(line.substr(0, kTermChars));
    // Continues behind the run: marks on 5, 6 and 7 give one line, "5 - 7", with the heading in
    // force on page 5.
    p = q;
  }
  return lines;
}

std::vector<std::string> ResultLines(const Search* searches[3], int distance,
                                     const std::vector<blocks::Heading>& headings) {
  const int counts[3] = {searches[0]->count, searches[1]->count, searches[2]->count};
  const std::vector<uint8_t>* marks[3] = {&searches[0]->marks, &searches[1]->marks,
                                          &searches[2]->marks};
  std::vector<uint8_t> combined;
  const char* message = nullptr;
  if (!Combine(counts, marks, distance, combined, message)) {
    // No message means fewer than two terms in use, and the list stays empty.
    if (message == nullptr) return {};
    return {message};
  }
  std::vector<std::string> lines = RangeLines(combined, headings);
  if (lines.empty()) lines.push_back(kNoCombination);
  return lines;
}

/* ------------------------------------------------------------- distance */

int Distance(const std::string& text) {
  if (text.size() != 1 && text.size() != 2) return 0;
  size_t i = 0;
  while (i < text.size() && std::strchr(" \t\n\v\f\r", text[i]) != nullptr && text[i] != 0) i++;
  int sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
  // A sign or white space without a digit gives 0. Whatever follows the digits is ignored, so "5x"
  // reads as 5 and "-3" as -3.
  if (i == text.size() || text[i] < '0' || text[i] > '9') return 0;
  int value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    value = value * 10 + (text[i++] - '0');
  return sign * value;
}

}  // namespace model
