// Driving the engine the way the window does and comparing with the model.

#include "harness.h"

#include <algorithm>

namespace fuzz {

// Gives a null message a text of its own, since no std::string may be built from null; two
// messages then compare by their characters.
static std::string Text(const char* message) { return message == nullptr ? "(none)" : message; }

model::Search CheckSearch(const Book& book, TermSlot slot, const std::string& term) {
  SearchWorkspace& ws = searchWorkspace;
  // Cuts the engine's copy and the model's term at the same place: of 1200 characters both get
  // only the first kTermChars, so the two searches see one term.
  const size_t n = std::min(term.size(), model::kTermChars);
  std::memcpy(ws.termText, term.data(), n);
  ws.termText[n] = 0;
  return CheckPreparedSearch(book, slot, term.substr(0, n));
}

model::Search CheckPreparedSearch(const Book& book, TermSlot slot, const std::string& term) {
  SearchWorkspace& ws = searchWorkspace;
  const model::Search expected = model::SearchTerm(book.records, term);

  std::vector<size_t> hits;
  std::vector<std::string> lines;
  for (const IndexRecord* hit = FindFirstHit(ws, slot); hit != nullptr;
       hit = FindNextHit(hit, ws, slot)) {
    // Tested before the push, so a 101st hit ends the run; this also stops a walk that would never
    // return null.
    REQUIRE(hits.size() < 100, "more than 100 hits delivered for \"%s\"", term.c_str());
    hits.push_back(book.RecordOf(hit));
    FormatHitLine(hit, ws);
    // The terminator is looked for before the line is read as a C string. The line is then copied,
    // because the next hit is formatted into the same buffer.
    REQUIRE(std::memchr(ws.outputLine, 0, kTextSize) != nullptr, "hit line not terminated");
    lines.emplace_back(ws.outputLine);
  }

  // The vectors compare in order, so the right hits in another order fail too. Count, message and
  // marks wait until the walk has ended, as each FindNextHit call may still change the workspace.
  REQUIRE(hits == expected.hits, "hits of \"%s\" differ: %zu delivered, %zu expected", term.c_str(),
          hits.size(), expected.hits.size());
  REQUIRE(ws.hitCounts[slot] == expected.count, "count of \"%s\" is %d, not %d", term.c_str(),
          ws.hitCounts[slot], expected.count);
  REQUIRE(Text(ws.message) == Text(expected.message), "message of \"%s\" is %s, not %s",
          term.c_str(), Text(ws.message).c_str(), Text(expected.message).c_str());
  REQUIRE(std::memcmp(ws.pageMarks[slot], expected.marks.data(), kMarkCount) == 0,
          "marks of \"%s\" differ", term.c_str());
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string want = model::HitLine(book.records[hits[i]]);
    REQUIRE(lines[i] == want, "hit line \"%s\", not \"%s\"", lines[i].c_str(), want.c_str());
  }
  return expected;
}

void CheckWorkspace() {
  const SearchWorkspace& ws = searchWorkspace;
  for (int t = 0; t < kSlotCount; t++) {
    REQUIRE(ws.hitCounts[t] >= -1 && ws.hitCounts[t] <= 101, "count %d of slot %d", ws.hitCounts[t],
            t);
    for (int p = 0; p < kMarkCount; p++) {
      const uint8_t m = ws.pageMarks[t][p];
      REQUIRE(m == 0 || m == 1 || m == 0xFF, "mark %d of slot %d on page %d", m, t, p);
    }
  }
  for (int p = 0; p < kMarkCount; p++) {
    // Stricter than for a slot's marks: 0xFF is refused here.
    REQUIRE(ws.combinedMarks[p] <= 1, "combined mark %d on page %d", ws.combinedMarks[p], p);
  }
  bool known = ws.message == nullptr;
  for (const char* text :
       {kMsgInvalidTerm, kMsgShortStarTerm, kMsgNotFound, kMsgTooManyHits, kMsgCombineRefused}) {
    // Compares addresses, not characters: a copy of a fixed text held elsewhere does not count.
    known = known || ws.message == text;
  }
  REQUIRE(known, "message is no fixed text");
}

// Lists the marks already in the workspace, while `combined` feeds only the model, so the two must
// be equal on entry: CheckCombination has compared them by then, CheckListing has copied them.
static void CheckLines(const Book& book, const std::vector<uint8_t>& combined) {
  SearchWorkspace& ws = searchWorkspace;
  const std::vector<std::string> want = model::RangeLines(combined, book.headings);
  ResetRangeListing(ws);
  size_t i = 0;
  while (NextRangeLine(ws)) {
    REQUIRE(std::memchr(ws.outputLine, 0, kTextSize) != nullptr, "range line not terminated");
    // Keeps the index below in range, and ends a listing that would never stop.
    REQUIRE(i < want.size(), "range line %zu \"%s\" beyond the %zu expected", i, ws.outputLine,
            want.size());
    REQUIRE(want[i] == ws.outputLine, "range line %zu \"%s\", not \"%s\"", i, ws.outputLine,
            want[i].c_str());
    i++;
  }
  REQUIRE(i == want.size(), "%zu range lines, not %zu", i, want.size());
  // One more call after the end shows that the listing stays ended and does not start over.
  REQUIRE(!NextRangeLine(ws), "a line after the end of the listing");
}

// The model works from `searches`, the engine from its workspace, so slots 0 to 2 must still hold
// those same three searches in that order.
void CheckCombination(const Book& book, const model::Search* searches[3], int distance) {
  SearchWorkspace& ws = searchWorkspace;
  const int counts[3] = {searches[0]->count, searches[1]->count, searches[2]->count};
  const std::vector<uint8_t>* marks[3] = {&searches[0]->marks, &searches[1]->marks,
                                          &searches[2]->marks};
  // Taken before CombineTerms runs, so that a refusal can be shown to leave the old marks alone.
  std::vector<uint8_t> before(ws.combinedMarks, ws.combinedMarks + kMarkCount);
  std::vector<uint8_t> want;
  const char* message = nullptr;
  const bool combined = model::Combine(counts, marks, distance, want, message);
  PageDistance = distance;
  REQUIRE(CombineTerms(ws) == combined, "combination of %d, %d, %d at %d", counts[0], counts[1],
          counts[2], distance);
  REQUIRE(Text(ws.message) == Text(message), "combination message %s, not %s",
          Text(ws.message).c_str(), Text(message).c_str());
  CheckWorkspace();
  if (!combined) {
    REQUIRE(std::memcmp(ws.combinedMarks, before.data(), kMarkCount) == 0,
            "a refused combination changed the combined marks");
    return;
  }
  REQUIRE(std::memcmp(ws.combinedMarks, want.data(), kMarkCount) == 0,
          "combined marks of %d, %d, %d at %d differ", counts[0], counts[1], counts[2], distance);
  CheckLines(book, want);
}

// Bypasses CombineTerms, so marks can be listed without searches behind them. `combined` needs at
// least kMarkCount entries.
void CheckListing(const Book& book, const std::vector<uint8_t>& combined) {
  std::memcpy(searchWorkspace.combinedMarks, combined.data(), kMarkCount);
  CheckLines(book, combined);
}

}  // namespace fuzz
