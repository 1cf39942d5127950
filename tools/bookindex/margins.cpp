// Reading folios and running heads and footers from the pages' margins.

#include "margins.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace bookindex {

namespace {

// The top and the bottom fifth of a page hold its head and foot.
constexpr double kMarginShare = 0.2;
// A head or foot of more lines is text of the page.
constexpr size_t kMarginLines = 3;
// A folio is believed where a page this close by shows the same numbering.
constexpr int kFolioNeighbours = 3;
// Numbers above this are no page's; an arabic folio has at most this many
// digits, and none is written with a leading zero.
constexpr int kLargestFolio = 9999;
constexpr size_t kFolioDigits = 4;
// A line repeating on fewer pages is no running line, however short the book.
constexpr int kLeastRunning = 3;
// ... except for two pages close by in the head (foot) band.
constexpr int kLeastPair = 2;
// A head that follows the chapter repeats with at most this many pages
// between (left and right heads of different texts alternate).
constexpr int kRunStep = 2;
// Fewer letters are no running line of a run (a brace ending listings).
constexpr size_t kRunLetters = 3;
// A run's line stands in the head (foot) band: this close to where the
// book's other running lines stand, in points.
constexpr double kBand = 2.0;
// A line near the body is set in type at most this share of the next
// line's height (a browser's print header: 0.7; a heading is taller).
constexpr double kNearBodyType = 0.8;
// A word broken at a page's end goes on in a block of the next page that
// begins where the block it was broken in begins, give or take this share
// of its width (left and right pages' margins differ).
constexpr double kColumnShift = 0.2;
// A block shares that line where it shares this part of its height.
constexpr double kSameBand = 0.5;

// A margin line's words, split at blanks and line ends.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> out;
  std::string t;
  for (char c : text + " ") {
    if (c == ' ' || c == '\n') {
      if (!t.empty()) out.push_back(t);
      t.clear();
    } else {
      t += c;
    }
  }
  return out;
}

// Decorations a folio may stand between: "- 5 -", "[5]", "|5|".
std::string Bare(const std::string& token) {
  const char* const kMarks = "-()[]|.";
  const size_t a = token.find_first_not_of(kMarks);
  if (a == std::string::npos) return "";
  const size_t b = token.find_last_not_of(kMarks);
  return token.substr(a, b - a + 1);
}

// One number on a margin line that may be the page's folio.
struct Candidate {
  bool head;     // on the head line; otherwise the foot line
  size_t token;  // its place among the line's tokens
  Folio folio;
  int Offset(int position) const { return folio.value - position; }
};

std::vector<Candidate> Candidates(const PageMargins& m) {
  std::vector<Candidate> out;
  for (bool head : {true, false}) {
    const std::vector<std::string> tokens = Tokens(head ? m.head : m.foot);
    for (size_t k = 0; k < tokens.size(); k++) {
      const std::string bare = Bare(tokens[k]);
      int v = 0;
      if (!bare.empty() && bare[0] != '0' && ParseDecimal(bare, kFolioDigits, v)) {
        out.push_back({head, k, {v, false, false}});
      }
      if ((v = RomanValue(bare)) != 0) {
        out.push_back({head, k, {v, true, bare[0] >= 'A' && bare[0] <= 'Z'}});
      }
    }
  }
  return out;
}

// The line with its folio token and every run of digits as '#': a running
// line with a changing number keeps its pattern.
std::string Pattern(const std::string& text, const Candidate* folio) {
  const std::vector<std::string> tokens = Tokens(text);
  std::string out;
  for (size_t k = 0; k < tokens.size(); k++) {
    if (!out.empty()) out += ' ';
    if (folio != nullptr && folio->token == k) {
      out += '#';
      continue;
    }
    for (char c : tokens[k]) {
      if (c >= '0' && c <= '9') {
        if (out.empty() || out.back() != '#') out += '#';
      } else {
        out += c;
      }
    }
  }
  return out;
}

// The line without its folio token, line ends kept.
std::string WithoutToken(const std::string& text, size_t token) {
  std::vector<std::pair<char, std::string>> tokens;  // each with the blank before it
  char blank = 0;
  std::string t;
  for (char c : text + " ") {
    if (c != ' ' && c != '\n') {
      t += c;
      continue;
    }
    if (!t.empty()) tokens.push_back({blank, t});
    if (!t.empty()) blank = 0;
    t.clear();
    if (c == '\n' || blank == 0) blank = c;
  }
  std::string out;
  char pending = 0;
  for (size_t k = 0; k < tokens.size(); k++) {
    const char b = pending == '\n' ? '\n' : tokens[k].first;  // a line end outweighs a blank
    if (k == token) {
      pending = b;
      continue;
    }
    pending = 0;
    if (!out.empty()) out += b == '\n' ? '\n' : ' ';
    out += tokens[k].second;
  }
  return out;
}

}  // namespace

std::string FolioText(const Folio& folio) {
  if (folio.value == 0) return "";
  return folio.roman ? RomanText(folio.value, folio.upper) : std::to_string(folio.value);
}

PageMargins MarginBlocks(const std::vector<TextBlock>& blocks, double height) {
  PageMargins m;
  if (blocks.empty() || height <= 0) return m;
  const TextBlock& first = blocks.front();
  const TextBlock& last = blocks.back();
  bool above = first.lines <= kMarginLines && first.bottom <= kMarginShare * height;
  bool below = last.lines <= kMarginLines && last.top >= (1 - kMarginShare) * height;
  for (size_t i = 1; i < blocks.size(); i++) above = above && blocks[i].top >= first.bottom;
  for (size_t i = 0; i + 1 < blocks.size(); i++) below = below && blocks[i].bottom <= last.top;
  if (above) {
    m.head = first.text;
    m.headTop = first.top;
  }
  if (below && (blocks.size() > 1 || !above)) {
    m.foot = last.text;
    m.footBottom = last.bottom;
  }
  return m;
}

namespace {

// A number of a head line with its digits as '#': "#", "#.#.", "A.#".
bool NumberToken(const std::string& t) {
  size_t from = t.size() >= 2 && t[0] >= 'A' && t[0] <= 'Z' && t[1] == '.' ? 2 : 0;
  bool digit = from > 0;
  for (size_t k = from; k < t.size(); k++) {
    if (t[k] == '#') digit = true;
    if (t[k] != '#' && t[k] != '.' && t[k] != ':') return false;
  }
  return digit;
}

// A margin line or title as compared: without the numbers at either end
// and a first word that names the heading's kind ("Kapitel 3: ...",
// "A.1. Vokale 31"), as its MatchKey without digits. `exact` keeps the
// digits and a number at the end, so that two titles that differ only in
// their numbers ("TeX Live 2011", "TeX Live 2012") stay apart.
std::string LineKey(const std::string& text, bool exact = false) {
  std::vector<std::string> tokens, hashed;
  for (const std::string& t : Tokens(text)) {
    std::string h;
    for (char c : t) {
      if (c < '0' || c > '9') {
        h += c;
      } else if (h.empty() || h.back() != '#') {
        h += '#';
      }
    }
    tokens.push_back(t);
    hashed.push_back(h);
  }
  size_t from = 0, to = tokens.size();
  if (to - from > 1) {
    std::string first = MatchKey(tokens[0]);
    for (const char* kind : {"kapitel", "teil", "anhang", "chapter", "part", "appendix"}) {
      if (first == kind) from++;
    }
  }
  while (from < to && NumberToken(hashed[from])) from++;
  while (!exact && to > from && NumberToken(hashed[to - 1])) to--;
  std::string joined;
  for (size_t k = from; k < to; k++) joined += (exact ? tokens[k] : hashed[k]) + " ";
  std::string key;
  for (char c : MatchKey(joined)) {
    if (exact || c < '0' || c > '9') key += c;
  }
  return key;
}

size_t Letters(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) {
    n += ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c >= 0xC0 ? 1 : 0;
  }
  return n;
}

// The first (last) line of a block, where it stands in the top (bottom)
// fifth and is not the block's only line; `small` where it is set in
// smaller type than the line next to it. Empty for none.
std::string EdgeLine(const TextBlock& b, double height, bool head, char& small) {
  const size_t n = b.lineBoxes.size();
  small = 0;
  if (n < 2 || n != b.lines || height <= 0) return "";
  const auto& line = head ? b.lineBoxes[0] : b.lineBoxes[n - 1];
  const auto& next = head ? b.lineBoxes[1] : b.lineBoxes[n - 2];
  const bool inMargin =
      head ? line.second <= kMarginShare * height : line.first >= (1 - kMarginShare) * height;
  if (!inMargin) return "";
  small = line.second - line.first <= kNearBodyType * (next.second - next.first);
  return head ? b.text.substr(0, b.text.find('\n')) : b.text.substr(b.text.rfind('\n') + 1);
}

// A block without its first (last) line.
TextBlock WithoutLine(TextBlock b, bool head) {
  if (head) {
    b.text.erase(0, b.text.find('\n') + 1);
    b.lineBoxes.erase(b.lineBoxes.begin());
    b.top = b.lineBoxes.front().first;
  } else {
    b.text.erase(b.text.rfind('\n'));
    b.lineBoxes.pop_back();
    b.bottom = b.lineBoxes.back().second;
  }
  b.lines--;
  return b;
}

// Each line's box of a block, where the block has them.
using LineBoxes = std::vector<std::pair<double, double>>;

// The first (last) `k` lines of a block, and the block without them.
std::pair<TextBlock, TextBlock> SplitLines(const TextBlock& b, size_t k, bool head) {
  TextBlock piece = b, rest = b;
  for (size_t j = 0; j < k; j++) rest = WithoutLine(rest, head);
  for (size_t j = 0; j < rest.lines; j++) piece = WithoutLine(piece, !head);
  return {piece, rest};
}

// A head (foot) set so close to the body that the layout took it into
// the body's first (last) block (a heading just under it, a last line just
// above the foot) as a block of its own: the block's first (last) lines,
// where they stand line for line where `taken` running lines stand on at
// least three pages. The pages so split into `out`; false for none.
bool BandLinesApart(const std::vector<LaidOutPage>& pages, const std::vector<char> taken[2],
                    std::vector<LaidOutPage>& out) {
  const auto same = [](const LineBoxes& a, const LineBoxes& b, size_t from) {
    for (size_t k = 0; k < a.size(); k++) {
      if (std::abs(a[k].first - b[from + k].first) > kBand ||
          std::abs(a[k].second - b[from + k].second) > kBand) {
        return false;
      }
    }
    return true;
  };
  // The line boxes of the running lines, with the pages that show each.
  std::vector<std::pair<LineBoxes, int>> band[2];
  for (size_t i = 0; i < pages.size(); i++) {
    for (int edge = 0; edge < 2; edge++) {
      if (taken[edge][i] == 0) continue;
      const TextBlock& b = edge == 0 ? pages[i].blocks.front() : pages[i].blocks.back();
      if (b.lineBoxes.size() != b.lines) continue;
      auto it = std::find_if(band[edge].begin(), band[edge].end(), [&](const auto& s) {
        return s.first.size() == b.lines && same(s.first, b.lineBoxes, 0);
      });
      if (it == band[edge].end()) {
        band[edge].push_back({b.lineBoxes, 1});
      } else {
        it->second++;
      }
    }
  }
  for (auto& edge : band) {
    // Those of most lines first: a two-line head before its first line.
    std::stable_sort(edge.begin(), edge.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  }
  bool any = false;
  out = pages;
  for (size_t i = 0; i < out.size(); i++) {
    for (int edge = 0; edge < 2; edge++) {
      const bool head = edge == 0;
      std::vector<TextBlock>& blocks = out[i].blocks;
      const PageMargins m = MarginBlocks(blocks, out[i].height);
      if (blocks.empty() || !(head ? m.head : m.foot).empty()) continue;
      const TextBlock& b = head ? blocks.front() : blocks.back();
      if (b.lineBoxes.size() != b.lines) continue;
      for (const auto& [boxes, shown] : band[edge]) {
        if (shown < kLeastRunning || boxes.size() >= b.lines ||
            !same(boxes, b.lineBoxes, head ? 0 : b.lines - boxes.size())) {
          continue;
        }
        const auto [piece, rest] = SplitLines(b, boxes.size(), head);
        std::vector<TextBlock> split = blocks;
        if (head) {
          split.front() = rest;
          split.insert(split.begin(), piece);
        } else {
          split.back() = rest;
          split.push_back(piece);
        }
        const PageMargins apart = MarginBlocks(split, out[i].height);
        if (!(head ? apart.head : apart.foot).empty()) {
          blocks = split;
          any = true;
        }
        break;
      }
    }
  }
  return any;
}

// ReadMargins over these pages; `taken` gets the pages whose head (foot)
// is a running line.
MarginReading ReadPages(const std::vector<LaidOutPage>& pages,
                        const std::vector<OutlineEntry>& titles, std::vector<char> taken[2]) {
  MarginReading r;
  const int n = static_cast<int>(pages.size());
  // Each page's head and foot by where they stand, and its whole text:
  // head, body and the lines read turned, and foot, joined by empty lines.
  std::vector<PageMargins> margins(pages.size());
  for (int i = 0; i < n; i++) {
    const LaidOutPage& p = pages[i];
    margins[i] = MarginBlocks(p.blocks, p.height);
    const bool hasFoot = !margins[i].foot.empty();
    std::vector<TextBlock> whole(p.blocks.begin(), p.blocks.end() - (hasFoot ? 1 : 0));
    whole.insert(whole.end(), p.turned.begin(), p.turned.end());
    if (hasFoot) whole.push_back(p.blocks.back());
    r.whole.push_back(JoinBlocks(whole));
  }
  const std::vector<std::string>& texts = r.whole;
  r.folios.resize(texts.size());

  // Each numbering a candidate follows: its kind and its offset from the
  // position, with the pages that show it.
  std::vector<std::vector<Candidate>> candidates(texts.size());
  std::map<std::pair<bool, int>, std::vector<int>> shown;
  for (int i = 0; i < n; i++) {
    candidates[i] = Candidates(margins[i]);
    for (const Candidate& c : candidates[i]) {
      if (c.folio.value > kLargestFolio) continue;
      std::vector<int>& pages = shown[{c.folio.roman, c.Offset(i + 1)}];
      if (pages.empty() || pages.back() != i) pages.push_back(i);
    }
  }
  // First by every candidate close by, then again by the folios chosen
  // close by, so that a number that only happens to fit a chapter's number
  // on the next page (which chose its folio) is dropped.
  std::vector<const Candidate*> folio(texts.size(), nullptr);
  for (int round = 0; round < 2; round++) {
    std::map<std::pair<bool, int>, std::vector<int>> chosen;
    for (int i = 0; round > 0 && i < n; i++) {
      if (folio[i] != nullptr)
        chosen[{folio[i]->folio.roman, folio[i]->Offset(i + 1)}].push_back(i);
    }
    std::vector<const Candidate*> picked(texts.size(), nullptr);
    for (int i = 0; i < n; i++) {
      int best = 0;
      for (const Candidate& c : candidates[i]) {
        if (c.folio.value > kLargestFolio) continue;
        const std::pair<bool, int> key = {c.folio.roman, c.Offset(i + 1)};
        const std::vector<int>& pages = round == 0 ? shown[key] : chosen[key];
        const auto from = std::lower_bound(pages.begin(), pages.end(), i - kFolioNeighbours);
        const auto to = std::upper_bound(pages.begin(), pages.end(), i + kFolioNeighbours);
        const bool self = std::binary_search(pages.begin(), pages.end(), i);
        const int support = static_cast<int>(to - from) - (self ? 1 : 0);
        if (support > best) {
          best = support;
          picked[i] = &c;
        }
      }
    }
    folio = picked;
  }
  for (int i = 0; i < n; i++) {
    if (folio[i] != nullptr) r.folios[i] = folio[i]->folio;
  }

  // Running lines. Each page's head and foot as patterns (numbers as '#'),
  // and the small lines near the body, which are compared among
  // themselves; edge 0 is the head, 1 the foot, 2 and 3 the lines near the
  // body at the head and the foot.
  int withText[2] = {0, 0};
  for (int i = 0; i < n; i++) {
    if (texts[i].find_first_not_of(" \n") != std::string::npos) withText[i % 2]++;
  }
  struct Seen {
    int pages[2] = {0, 0};
    std::string first;
    std::vector<int> where;
  };
  std::map<std::pair<int, std::string>, Seen> seen;
  std::vector<std::string> patterns[4];
  std::vector<std::string> lines[4];
  std::vector<std::vector<size_t>> beside[2];  // blocks beside the lines near the body
  std::vector<char> small[2];                  // those lines in smaller type
  for (auto& v : small) v.assign(texts.size(), 0);
  for (auto& b : beside) b.resize(texts.size());
  for (auto& p : patterns) p.resize(texts.size());
  for (auto& l : lines) l.resize(texts.size());
  for (int i = 0; i < n; i++) {
    const LaidOutPage& page = pages[i];
    for (int edge = 0; edge < 4; edge++) {
      const bool head = edge % 2 == 0;
      std::string line;
      const Candidate* f = nullptr;
      if (edge < 2) {
        line = head ? margins[i].head : margins[i].foot;
        f = folio[i] != nullptr && folio[i]->head == head ? folio[i] : nullptr;
      } else if (!page.blocks.empty() &&
                 (page.blocks.size() > 1 || (head ? margins[i].foot : margins[i].head).empty())) {
        // (not from a block that is the other edge's line)
        const TextBlock& b = head ? page.blocks.front() : page.blocks.back();
        line = EdgeLine(b, page.height, head, small[edge - 2][i]);
        // Pieces of that line that are blocks of their own (a header's
        // title beside its date) are of it, from left to right.
        // (EdgeLine gives a line only of a block with its line boxes.)
        const size_t last = page.blocks.size() - 1;
        for (size_t k = head ? 1 : 0; !line.empty() && k < (head ? page.blocks.size() : last);
             k++) {
          const auto& box = head ? b.lineBoxes.front() : b.lineBoxes.back();
          const TextBlock& o = page.blocks[k];
          if ((k == last && !margins[i].foot.empty()) || (k == 0 && !margins[i].head.empty()) ||
              o.lines != 1 ||
              std::min(o.bottom, box.second) - std::max(o.top, box.first) <
                  kSameBand * (box.second - box.first)) {
            continue;
          }
          line = o.left < b.left ? o.text + " " + line : line + " " + o.text;
          beside[edge - 2][i].push_back(k);
        }
      }
      if (line.empty()) continue;
      lines[edge][i] = line;
      const std::string p = Pattern(line, f);
      patterns[edge][i] = p;
      Seen& s = seen[{edge, p}];
      if (s.first.empty()) s.first = p;
      s.pages[i % 2]++;
      s.where.push_back(i);
    }
  }
  auto bookWide = [&](const Seen& s) {
    const int all = s.pages[0] + s.pages[1];
    if (all < kLeastRunning) return false;
    return 2 * all > withText[0] + withText[1] || 2 * s.pages[0] > withText[0] ||
           2 * s.pages[1] > withText[1];
  };
  // The pages of a pattern that lie in a run of it: 1 in a run of three
  // or more, 2 in a pair (a chapter of two pages).
  std::map<std::pair<int, std::string>, std::vector<char>> inRun;
  for (const auto& [key, s] : seen) {
    std::vector<char>& run = inRun[key];
    run.assign(texts.size(), 0);
    if (Letters(key.second) < kRunLetters) continue;
    size_t from = 0;
    for (size_t k = 1; k <= s.where.size(); k++) {
      if (k < s.where.size() && s.where[k] - s.where[k - 1] <= kRunStep) continue;
      const int pages = static_cast<int>(k - from);
      if (pages >= kLeastPair) {
        for (size_t j = from; j < k; j++) run[s.where[j]] = pages >= kLeastRunning ? 1 : 2;
      }
      from = k;
    }
  }
  // The titles in force on each page (printed on an earlier one), and the
  // titles printed on it, as LineKeys.
  std::vector<std::vector<std::string>> inForce(texts.size()), printedHere(texts.size());
  {
    constexpr int kLevels = 3;
    std::vector<std::string> level[kLevels];
    size_t e = 0;
    for (int i = 0; i < n; i++) {
      for (const std::vector<std::string>& keys : level) {
        inForce[i].insert(inForce[i].end(), keys.begin(), keys.end());
      }
      for (; e < titles.size() && titles[e].page <= i + 1; e++) {
        const OutlineEntry& t = titles[e];
        if (t.level < 1 || t.level > kLevels) continue;
        // As the outline gives it, without its number, and without a
        // letter first that may be an appendix's ("A Kommentierte Liste").
        const std::string bare = TitleWithoutNumber(t.title);
        std::vector<std::string> keys = {LineKey(t.title), LineKey(bare)};
        if (bare.size() > 2 && bare[0] >= 'A' && bare[0] <= 'Z' && bare[1] == ' ') {
          keys.push_back(LineKey(bare.substr(2)));
        }
        if (t.page == i + 1) printedHere[i].insert(printedHere[i].end(), keys.begin(), keys.end());
        level[t.level - 1] = keys;
        for (int k = t.level; k < kLevels; k++) level[k].clear();
      }
    }
  }
  // A line is the title in force; on a page that prints a heading of that
  // title only where the page prints it twice, so the heading keeps its
  // words: as another block, or the first line of one, spelt as the line
  // is without its folio, digits and all (not the last line of a paragraph).
  auto titled = [&](int i, int edge) {
    const std::string key = LineKey(patterns[edge][i]);
    if (key.size() < kRunLetters) return false;
    const auto has = [&key](const std::vector<std::string>& keys) {
      return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    if (!has(printedHere[i])) return has(inForce[i]);
    const bool head = edge % 2 == 0;
    std::string line = lines[edge][i];
    if (edge < 2 && folio[i] != nullptr && folio[i]->head == head) {
      line = WithoutToken(line, folio[i]->token);
    }
    const std::string exact = LineKey(line, true);
    const std::vector<TextBlock>& blocks = pages[i].blocks;
    for (size_t k = 0; k < blocks.size(); k++) {
      if (k == (head ? 0 : blocks.size() - 1)) continue;  // the line's own block
      const std::string& t = blocks[k].text;
      if (LineKey(t, true) == exact || LineKey(t.substr(0, t.find('\n')), true) == exact) {
        return true;
      }
    }
    return false;
  };
  // Where the book's running lines stand, from those of the whole book and
  // of the titles: a run's line must stand there too, or carry the folio.
  std::vector<double> band[2];
  for (int i = 0; i < n; i++) {
    for (int edge = 0; edge < 2; edge++) {
      const std::string& p = patterns[edge][i];
      if (p.empty() || p == "#") continue;
      if (bookWide(seen[{edge, p}]) || titled(i, edge)) {
        band[edge].push_back(edge == 0 ? margins[i].headTop : margins[i].footBottom);
      }
    }
  }
  auto inBand = [&](int edge, int i, bool byFolio = true) {
    if (byFolio && folio[i] != nullptr && folio[i]->head == (edge == 0)) return true;
    const double at = edge == 0 ? margins[i].headTop : margins[i].footBottom;
    for (double b : band[edge]) {
      if (std::abs(b - at) <= kBand) return true;
    }
    return false;
  };
  // Each page's verdict per edge.
  std::vector<int> verdict[4];  // -1 none, else a RunningKind
  for (auto& v : verdict) v.assign(texts.size(), -1);
  for (int i = 0; i < n; i++) {
    for (int edge = 0; edge < 4; edge++) {
      const std::string& p = patterns[edge][i];
      if (p.empty() || p == "#") continue;
      const std::pair<int, std::string> key = {edge, p};
      const bool run = inRun[key][i] == 1;
      if (edge >= 2) {
        // A small line set close to the body where it repeats; a line of
        // the body's type only where it is the title in force.
        if (small[edge - 2][i] != 0 && (bookWide(seen[key]) || run)) {
          verdict[edge][i] = static_cast<int>(RunningKind::kNearBody);
        } else if (titled(i, edge)) {
          verdict[edge][i] = static_cast<int>(RunningKind::kPerChapter);
        }
      } else if (bookWide(seen[key])) {
        verdict[edge][i] = static_cast<int>(RunningKind::kBookWide);
      } else if (titled(i, edge) || (run && inBand(edge, i))) {
        verdict[edge][i] = static_cast<int>(RunningKind::kPerChapter);
      }
    }
    // A line near the body that is taken out is not the head's to judge.
    for (int edge = 0; edge < 2; edge++) {
      if (verdict[edge + 2][i] >= 0) verdict[edge][i] = -1;
    }
  }
  // A pair of a line on pages close by stands where the running lines
  // taken out so far stand, not only beside the folio (a chapter's
  // "Chapter 1" on page 1), and is no title printed on its page.
  for (int i = 0; i < n; i++) {
    for (int edge = 0; edge < 2; edge++) {
      if (verdict[edge][i] >= 0)
        band[edge].push_back(edge == 0 ? margins[i].headTop : margins[i].footBottom);
    }
  }
  for (int i = 0; i < n; i++) {
    for (int edge = 0; edge < 2; edge++) {
      const std::string& p = patterns[edge][i];
      if (verdict[edge][i] >= 0 || verdict[edge + 2][i] >= 0 || p.empty() ||
          inRun[{edge, p}][i] != 2 || !inBand(edge, i, false) ||
          std::find(printedHere[i].begin(), printedHere[i].end(), LineKey(p)) !=
              printedHere[i].end()) {
        continue;
      }
      verdict[edge][i] = static_cast<int>(RunningKind::kPerChapter);
    }
  }
  for (int edge = 0; edge < 2; edge++) {
    taken[edge].assign(texts.size(), 0);
    for (int i = 0; i < n; i++) taken[edge][i] = verdict[edge][i] >= 0;
  }
  {
    std::map<std::pair<int, std::string>, std::pair<int, int>> counted;  // pages, kind
    for (int i = 0; i < n; i++) {
      for (int edge = 0; edge < 4; edge++) {
        if (verdict[edge][i] < 0) continue;
        auto& c = counted[{edge, patterns[edge][i]}];
        c.first++;
        c.second = std::max(c.second, verdict[edge][i]);
      }
    }
    for (const auto& [key, c] : counted) {
      r.running.push_back(
          {seen[key].first, key.first % 2 == 0, c.first, static_cast<RunningKind>(c.second)});
    }
    std::stable_sort(r.running.begin(), r.running.end(),
                     [](const RunningLine& a, const RunningLine& b) {
                       return std::make_pair(a.kind, a.head) < std::make_pair(b.kind, b.head);
                     });
  }

  std::vector<std::string> heads(texts.size()), feet(texts.size());
  std::vector<std::vector<TextBlock>> bodies(texts.size());
  for (int i = 0; i < n; i++) {
    const LaidOutPage& p = pages[i];
    std::vector<TextBlock> blocks = p.blocks;
    // Blocks beside a line near the body go with it; never the head or
    // foot block, so those stay first and last.
    std::vector<size_t> gone;
    for (int edge = 0; edge < 2; edge++) {
      if (verdict[edge + 2][i] >= 0)
        gone.insert(gone.end(), beside[edge][i].begin(), beside[edge][i].end());
    }
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (size_t k = gone.size(); k-- > 0;)
      blocks.erase(blocks.begin() + static_cast<long>(gone[k]));
    std::string head = margins[i].head, foot = margins[i].foot;
    for (int edge = 0; edge < 2; edge++) {
      const bool isHead = edge == 0;
      std::string& line = isHead ? head : foot;
      const int near = verdict[edge + 2][i];
      if (near >= 0) {
        r.linesOut++;
        r.linesOutBy[near]++;
        TextBlock& b = isHead ? blocks.front() : blocks.back();
        b = WithoutLine(b, isHead);
        // The rest of a head block stays text of the page.
        if (!line.empty()) line.clear();
        continue;
      }
      if (line.empty()) continue;
      isHead ? blocks.erase(blocks.begin()) : blocks.erase(blocks.end() - 1);
      const int kind = verdict[edge][i];
      if (kind >= 0) {
        r.linesOut++;
        r.linesOutBy[kind]++;
        line.clear();
      } else if (patterns[edge][i] == "#" && bookWide(seen[{edge, "#"}])) {
        line.clear();  // a folio alone
      } else if (folio[i] != nullptr && folio[i]->head == isHead) {
        line = WithoutToken(line, folio[i]->token);
      }
    }
    heads[i] = head;
    feet[i] = foot;
    bodies[i] = std::move(blocks);
  }

  // A word broken at a page's end goes on in the block of the next page
  // that lies under its column (a table's cell, not the table's head row
  // across it): that block is read first there. Where the next page holds
  // none, the word ends at the hyphen. A head or foot line that stays text
  // and lines read turned keep the join as the texts give it.
  r.turnGoesOn.assign(texts.size(), 1);
  for (int i = 0; i + 1 < n; i++) {
    std::vector<TextBlock>& next = bodies[i + 1];
    if (bodies[i].empty() || next.empty() || !feet[i].empty() || !pages[i].turned.empty() ||
        !heads[i + 1].empty()) {
      continue;
    }
    const TextBlock& last = bodies[i].back();
    const size_t end = last.text.find_last_not_of(" \n");
    if (end == std::string::npos || last.text[end] != '-') continue;
    const double width = last.right - last.left;
    size_t k = 0;
    while (k < next.size() && (std::abs(next[k].left - last.left) > kColumnShift * width ||
                               next[k].left >= last.right)) {
      k++;
    }
    if (k == next.size()) {
      r.turnGoesOn[i] = 0;
    } else if (k > 0) {
      std::rotate(next.begin(), next.begin() + static_cast<long>(k),
                  next.begin() + static_cast<long>(k) + 1);
    }
  }

  for (int i = 0; i < n; i++) {
    std::vector<TextBlock> body = bodies[i];
    body.insert(body.end(), pages[i].turned.begin(), pages[i].turned.end());
    std::string text = JoinBlocks(body);
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0)
      text.resize(text.size() - 2);
    std::string out;
    for (const std::string* part : {&heads[i], &text, &feet[i]}) {
      if (part->empty()) continue;
      if (!out.empty()) out += "\n\n";
      out += *part;
    }
    r.texts.push_back(out);
  }
  return r;
}

}  // namespace

MarginReading ReadMargins(const std::vector<LaidOutPage>& pages,
                          const std::vector<OutlineEntry>& titles) {
  // Read once for where the running lines stand; then again where a head
  // or foot there was taken into the body's block.
  std::vector<char> taken[2];
  MarginReading r = ReadPages(pages, titles, taken);
  std::vector<LaidOutPage> split;
  if (BandLinesApart(pages, taken, split)) r = ReadPages(split, titles, taken);
  return r;
}

MarginReading PlainPages(const std::vector<std::string>& pages) {
  MarginReading r;
  r.folios.resize(pages.size());
  r.whole = pages;
  r.texts = pages;
  r.turnGoesOn.assign(pages.size(), 1);
  return r;
}

}  // namespace bookindex
