// Counting the figures of the two blocks from their decoded records.

#include "figures.h"

#include <algorithm>
#include <climits>

#include "blocks.h"
#include "engine.h"
#include "records.h"

namespace blocks {

// Decodes a block and tallies its records into counts, ranges and extremes. Both compute functions
// reset the caller's figures only after decoding has succeeded, so a faulty block leaves them as
// they were. The word index pass relies on sorted keys to find those that extend another, and
// tests display words for the capitals A to Z, Ä, Ö and Ü. The contents pass carries the headings
// in force and the last numbers from record to record, so it must visit the headings in block
// order.
static bool HasCapital(const std::string& display) {
  for (unsigned char b : display) {
    if ((b >= 'A' && b <= 'Z') || b == 0xC4 || b == 0xD6 || b == 0xDC) return true;
  }
  return false;
}

bool ComputeWordIndexFigures(const std::vector<uint8_t>& block, WordIndexFigures& s,
                             std::string& error) {
  std::vector<RawRecord> records;
  if (!DecodeWordIndex(block.data(), block.size(), records, error)) return false;
  s = WordIndexFigures();
  s.size = block.size();
  s.records = records.size();
  s.keyLengths.assign(41, 0);
  // Minimums start at the top so that the first record sets them; with no records minKey and
  // minPages stay at INT32_MAX as well.
  s.minKey = s.minPages = s.minPage = INT32_MAX;
  std::set<uint8_t> codes, firsts;
  std::set<std::string> prefixes;
  std::vector<const std::string*> chain;  // keys each the beginning of the next
  for (const RawRecord& r : records) {
    const int n = static_cast<int>(r.key.size());
    if (static_cast<size_t>(n) >= s.keyLengths.size()) s.keyLengths.resize(n + 1, 0);
    s.keyLengths[n]++;
    s.minKey = std::min(s.minKey, n);
    s.maxKey = std::max(s.maxKey, n);
    s.keysOfTwo += n == 2;
    const int c = static_cast<int>(r.pages.size());
    s.minPages = std::min(s.minPages, c);
    s.maxPages = std::max(s.maxPages, c);
    s.onePage += c == 1;
    s.over20 += c > 20;
    s.over100 += c > 100;
    s.pageEntries += c;
    for (int p : r.pages) {
      s.minPage = std::min(s.minPage, p);
      s.maxPage = std::max(s.maxPage, p);
    }
    s.withCapitals += HasCapital(r.display);
    for (char ch : r.key) codes.insert(static_cast<uint8_t>(ch));
    firsts.insert(static_cast<uint8_t>(r.key[0]));
    prefixes.insert(r.key.substr(0, 2));
    // Drops the keys that this one does not begin with; what remains are its shorter beginnings.
    // With the sorted keys a, ab, abc, b the chain holds a when ab comes, a and ab when abc comes,
    // and is emptied at b, so two keys count.
    while (!chain.empty() && r.key.compare(0, chain.back()->size(), *chain.back()) != 0) {
      chain.pop_back();
    }
    s.withShorterKey += !chain.empty();
    chain.push_back(&r.key);
  }
  s.codesUsed = codes.size();
  s.firstCodes = firsts.size();
  s.twoCodePrefixes = prefixes.size();
  return true;
}

size_t ContentsFigures::Pairs(int a, int b) const {
  auto at = levelPairs.find({a, b});
  return at == levelPairs.end() ? 0 : at->second;
}

// The decimal number at the start of a text; false when it begins with no
// digit. Nine digits at most, so that no number overflows.
static bool LeadingNumber(const std::string& text, int& value) {
  size_t i = 0;
  value = 0;
  while (i < text.size() && i < 9 && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
  }
  return i > 0;
}

// Whether a heading's number is the one due after the numbers in force: a
// chapter one more than the last, a section or subsection numbered under the
// one above it. A heading without a number is never due.
class Numbering {
 public:
  // The level must be 1 to 3, since it indexes numbers_ and the slot before it; the caller leaves
  // out other levels.
  bool Follows(int level, const std::string& text) {
    const std::string number = text.substr(0, text.find(' '));
    std::string expected;
    int last = 0;
    if (level == 1) {
      // After "3." the next chapter is due as "4."; before any chapter it is "1.". A last number
      // without leading digits makes nothing due.
      if (!numbers_[1].empty() && !LeadingNumber(numbers_[1], last)) last = -1;
      expected = last < 0 ? std::string() : std::to_string(last + 1) + ".";
    } else {
      const std::string& above = numbers_[level - 1];
      // A chapter's number ends in a dot that is cut off here: "3." gives the base "3" and its
      // first section "3.1", whose first subsection is "3.1.1".
      const std::string base =
          level == 2 && !above.empty() ? above.substr(0, above.size() - 1) : above;
      const std::string& own = numbers_[level];
      int next = 1;
      // Counting goes on only under the same base: with base "3", "3.2" leads to "3.3", but "2.4"
      // starts again at "3.1". The dot keeps base "1" from matching "12.1".
      if (!own.empty() && own.compare(0, base.size() + 1, base + ".") == 0) {
        next = LeadingNumber(own.substr(base.size() + 1), last) ? last + 1 : -1;
      }
      expected = next < 0 ? std::string() : base + "." + std::to_string(next);
    }
    numbers_[level] = number;
    return !expected.empty() && number == expected;
  }

 private:
  std::string numbers_[4];
};

static size_t InForceBytes(const char* const inForce[3]) {
  size_t n = 0;
  for (int k = 0; k < 3 && inForce[k] != nullptr; k++)
    n += std::char_traits<char>::length(inForce[k]);
  return n;
}

bool ComputeContentsFigures(const std::vector<uint8_t>& block, ContentsFigures& s,
                            std::string& error) {
  std::vector<Heading> headings;
  if (!DecodeContents(block.data(), block.size(), headings, error)) return false;
  s = ContentsFigures();
  s.size = block.size();
  s.records = headings.size();
  s.minPage = INT32_MAX;
  s.minRecord = SIZE_MAX;
  for (size_t& m : s.minHeading) m = SIZE_MAX;
  if (!headings.empty()) s.firstLevel = headings[0].level, s.firstPage = headings[0].page;
  // These point into the texts of `headings`, which must stay unchanged until the loop ends.
  const char* inForce[3] = {nullptr, nullptr, nullptr};
  Numbering numbering;
  for (size_t i = 0; i < headings.size(); i++) {
    const Heading& h = headings[i];
    const int level = h.level >= 1 && h.level <= 3 ? h.level : 0;
    const size_t length = h.text.size();
    s.perLevel[level]++;
    s.minPage = std::min(s.minPage, h.page);
    s.maxPage = std::max(s.maxPage, h.page);
    if (i > 0 && h.page == headings[i - 1].page) s.samePage++;
    if (i > 0) s.levelPairs[{headings[i - 1].level, h.level}]++;
    const size_t record = ContentsRecordSize(length);
    s.minRecord = std::min(s.minRecord, record);
    s.maxRecord = std::max(s.maxRecord, record);
    (length % 2 ? s.oddHeadings : s.evenHeadings)++;
    s.minHeading[level] = std::min(s.minHeading[level], length);
    s.maxHeading[level] = std::max(s.maxHeading[level], length);
    for (unsigned char b : h.text) {
      if (b >= 0x80) s.beyondAscii.insert(b);
    }
    ApplyHeading(inForce, static_cast<unsigned char>(h.level), h.text.c_str());
    s.maxInForce = std::max(s.maxInForce, InForceBytes(inForce));
    if (level != 0 && !numbering.Follows(level, h.text)) s.numbered = false;

    // A range line shows a page's headings once all its records are applied.
    if (i + 1 == headings.size() || headings[i + 1].page > h.page) {
      // Headings of 10, 20 and 15 bytes make 12 + 10 + 25 + 20 = 67, as each one after the first
      // adds 5.
      size_t line = 12;
      for (int k = 0; k < 3 && inForce[k] != nullptr; k++) {
        line += std::char_traits<char>::length(inForce[k]) + (k > 0 ? 5 : 0);
      }
      // On a tie the earlier page stays.
      if (line > s.longestLine) {
        s.longestLine = line;
        s.longestLineText = InForceBytes(inForce);
        s.longestLinePage = h.page;
      }
    }
  }
  return true;
}

}  // namespace blocks
