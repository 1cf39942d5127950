// Counting the figures of the two blocks.

#include "summary.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <set>

#include "blocks.h"
#include "cp1252.h"
#include "messages.h"

namespace bookindex {

using blocks::Format;

static std::string WordIndexFigures(const std::vector<uint8_t>& block) {
  std::vector<blocks::RawRecord> records;
  std::string error;
  if (!blocks::DecodeWordIndex(block.data(), block.size(), records, error)) return error + "\n";
  size_t minKey = SIZE_MAX, maxKey = 0, twoCodes = 0;
  size_t minPages = SIZE_MAX, maxPages = 0, onePage = 0, over20 = 0, over100 = 0, entries = 0;
  int minPage = INT32_MAX, maxPage = 0;
  size_t capitals = 0, prefixed = 0;
  std::map<size_t, size_t> lengths;
  std::set<int> codes, firstCodes;
  std::set<std::string> cells;
  std::vector<const std::string*> chain;  // keys that begin the current one
  for (const blocks::RawRecord& r : records) {
    const size_t n = r.key.size(), c = r.pages.size();
    minKey = std::min(minKey, n);
    maxKey = std::max(maxKey, n);
    twoCodes += n == 2;
    lengths[n]++;
    minPages = std::min(minPages, c);
    maxPages = std::max(maxPages, c);
    onePage += c == 1;
    over20 += c > 20;
    over100 += c > 100;
    entries += c;
    for (int p : r.pages) {
      minPage = std::min(minPage, p);
      maxPage = std::max(maxPage, p);
    }
    bool capital = false;
    for (size_t i = 0; i < n; i++) {
      const unsigned char b = static_cast<unsigned char>(r.display[i]);
      capital = capital || (b >= 'A' && b <= 'Z') || b == 0xC4 || b == 0xD6 || b == 0xDC;
      codes.insert(static_cast<unsigned char>(r.key[i]));
    }
    capitals += capital;
    firstCodes.insert(static_cast<unsigned char>(r.key[0]));
    cells.insert(r.key.substr(0, 2));
    while (!chain.empty() && r.key.compare(0, chain.back()->size(), *chain.back()) != 0) {
      chain.pop_back();
    }
    prefixed += !chain.empty();
    chain.push_back(&r.key);
  }
  std::vector<std::pair<size_t, size_t>> byCount(lengths.begin(), lengths.end());
  std::stable_sort(byCount.begin(), byCount.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string common;
  for (size_t i = 0; i < byCount.size() && i < 3; i++) {
    common += Format("%s%zu (%zu)", i > 0 ? ", " : "", byCount[i].first, byCount[i].second);
  }
  std::string s;
  s += Format("word index block\n");
  s += Format("  size                 %zu bytes\n", block.size());
  s += Format("  records              %zu\n", records.size());
  s += Format("  key length           %zu to %zu codes; %zu keys of 2 codes; most frequent %s\n",
              minKey, maxKey, twoCodes, common.c_str());
  s += Format(
      "  page count           %zu to %zu; %zu with one page; %zu over 20 pages; %zu over "
      "100\n",
      minPages, maxPages, onePage, over20, over100);
  s += Format("  page numbers         %d to %d; %zu page entries\n", minPage, maxPage, entries);
  s += Format("  capitals             %zu display words with a capital; %zu all lower case\n",
              capitals, records.size() - capitals);
  s += Format(
      "  codes                %zu of 43 in keys; keys begin with %zu codes; %zu two-code "
      "prefixes (filled start-table cells)\n",
      codes.size(), firstCodes.size(), cells.size());
  s += Format("  prefixes             %zu keys have a shorter key as their beginning\n", prefixed);
  return s;
}

static std::string ContentsFigures(const std::vector<uint8_t>& block) {
  std::vector<blocks::Heading> headings;
  std::string error;
  if (!blocks::DecodeContents(block.data(), block.size(), headings, error)) return error + "\n";
  int perLevel[4] = {0, 0, 0, 0};
  int minPage = INT32_MAX, maxPage = 0, shared = 0, odd = 0, even = 0;
  size_t minRecord = SIZE_MAX, maxRecord = 0;
  size_t minLength[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX}, maxLength[3] = {0, 0, 0};
  std::map<std::pair<int, int>, int> pairs;
  std::set<unsigned char> high;
  const std::string* inForce[3] = {nullptr, nullptr, nullptr};
  size_t longestText = 0, longestLine = 0;
  std::string longestAt;
  for (size_t i = 0; i < headings.size(); i++) {
    const blocks::Heading& h = headings[i];
    const size_t L = h.text.size();
    const int level = (h.level >= 1 && h.level <= 3) ? h.level : 0;
    perLevel[level]++;
    minPage = std::min(minPage, h.page);
    maxPage = std::max(maxPage, h.page);
    if (i > 0 && headings[i - 1].page == h.page) shared++;
    if (i > 0) pairs[{headings[i - 1].level, h.level}]++;
    const size_t record = L + 4 + L % 2;
    minRecord = std::min(minRecord, record);
    maxRecord = std::max(maxRecord, record);
    (L % 2 ? odd : even)++;
    if (level > 0) {
      minLength[level - 1] = std::min(minLength[level - 1], L);
      maxLength[level - 1] = std::max(maxLength[level - 1], L);
      inForce[level - 1] = &h.text;
      for (int k = level; k < 3; k++) inForce[k] = nullptr;
    }
    for (unsigned char b : h.text) {
      if (b >= 0x80) high.insert(b);
    }
    // Judged where a range line could show it: after a page's last record.
    if (i + 1 == headings.size() || headings[i + 1].page > h.page) {
      size_t text = 0, line = 12;  // the widest page part, "dddd - dddd\t"
      for (int k = 0; k < 3 && inForce[k] != nullptr; k++) {
        text += inForce[k]->size();
        line += inForce[k]->size() + (k > 0 ? 5 : 0);
      }
      if (line > longestLine) {
        longestLine = line;
        longestText = text;
        longestAt = Format("page %d", h.page);
      }
    }
  }
  std::string chars;
  for (unsigned char b : high)
    chars += " " + blocks::Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
  std::string order;
  for (const auto& [pair, count] : pairs) {
    order += Format("%s%d then %d: %d", order.empty() ? "" : "; ", pair.first, pair.second, count);
  }
  std::string s;
  s += "contents block\n";
  s += Format("  size                 %zu bytes\n", block.size());
  s += Format("  records              %zu: %d of level 1, %d of level 2, %d of level 3, %d other\n",
              headings.size(), perLevel[1], perLevel[2], perLevel[3], perLevel[0]);
  if (headings.empty()) return s;
  s += Format("  pages                %d to %d; %d records share their page with the one before\n",
              minPage, maxPage, shared);
  s += Format("  first record         level %d, on page %d\n", headings[0].level, headings[0].page);
  s += Format("  record length        %zu to %zu bytes; %d headings of odd length, %d of even\n",
              minRecord, maxRecord, odd, even);
  for (int k = 0; k < 3; k++) {
    if (perLevel[k + 1] > 0) {
      s += Format("  heading length L%d    %zu to %zu bytes\n", k + 1, minLength[k], maxLength[k]);
    }
  }
  s += Format("  characters beyond ASCII:%s\n", chars.empty() ? " none" : chars.c_str());
  s += Format("  order of levels      %s\n", order.c_str());
  s += Format(
      "  headings in force    at most %zu bytes together; longest range line %zu "
      "characters (%s)\n",
      longestText, longestLine, longestAt.c_str());
  return s;
}

static const char* NumberingText(Numbering n) {
  switch (n) {
    case Numbering::kText:
      return "position in the text (and the page offset)";
    case Numbering::kLabels:
      return "the PDF's page labels";
    case Numbering::kNoLabels:
      return "PDF position (and the page offset): the PDF has no page labels, or they are its "
             "positions";
    case Numbering::kPositionsAsked:
      return "PDF position (and the page offset), as asked, not by the PDF's page labels";
  }
  return "";
}

// "1 \"i\" left out, 2 \"ii\" left out, 3 \"1\" is page 1", for the first pages.
static std::string FirstPages(const BookOutput& book) {
  std::string s;
  for (const PageNumber& p : book.firstPages) {
    if (!s.empty()) s += ", ";
    s += std::to_string(p.index);
    if (!p.label.empty() || book.numbering != Numbering::kText) s += " \"" + p.label + "\"";
    s += p.page > 0 ? Format(" is page %d", p.page) : std::string(" left out");
  }
  return s.empty() ? "none" : s;
}

std::string Summarize(const BookOutput& book) {
  std::string s = WordIndexFigures(book.wordIndex) + ContentsFigures(book.contents);
  s += "left out or mended\n";
  s += Format(
      "  words                %zu delivered; %zu joined across a line-end hyphen; %zu "
      "with a letter outside the alphabet; %zu of one character; %zu over 879 "
      "characters\n",
      book.tokens.words, book.tokens.joined, book.tokens.foreign, book.tokens.short_,
      book.tokens.tooLong);
  s += Format("  pages numbered by    %s\n", NumberingText(book.numbering));
  s += Format("  first pages          %s\n", FirstPages(book).c_str());
  s += Format(
      "  pages left out       %d with words before page 1, %d with words and a label that is "
      "no arabic number; %zu words on them; %d headings\n",
      book.pagesBeforeFirst, book.pagesOtherLabel, book.wordsLeftOut, book.headingsBeforeFirst);
  s += Format(
      "  headings             %d numbered; %d below level 3 left out; %d characters "
      "outside Windows-1252 shown as '?'\n",
      book.headings.numbered, book.headings.deeper, book.headings.replaced);
  s += Format("  caption              %zu characters; %d outside Windows-1252 shown as '?'\n",
              book.caption.size(), book.captionReplaced);
  return s;
}

}  // namespace bookindex
