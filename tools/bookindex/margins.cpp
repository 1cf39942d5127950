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
  if (above) m.head = first.text;
  if (below && (blocks.size() > 1 || !above)) m.foot = last.text;
  return m;
}

MarginReading ReadMargins(const std::vector<LaidOutPage>& pages) {
  MarginReading r;
  const int n = static_cast<int>(pages.size());
  // Each page's head and foot by where they stand, and its whole text:
  // head, body and the lines read turned, and foot, joined by empty lines.
  std::vector<PageMargins> margins(pages.size());
  std::vector<std::string> bodies(pages.size());
  for (int i = 0; i < n; i++) {
    const LaidOutPage& p = pages[i];
    margins[i] = MarginBlocks(p.blocks, p.height);
    const bool hasHead = !margins[i].head.empty(), hasFoot = !margins[i].foot.empty();
    std::vector<TextBlock> body(p.blocks.begin() + (hasHead ? 1 : 0),
                                p.blocks.end() - (hasFoot ? 1 : 0));
    body.insert(body.end(), p.turned.begin(), p.turned.end());
    bodies[i] = JoinBlocks(body);
    std::vector<TextBlock> whole = body;
    if (hasHead) whole.insert(whole.begin(), p.blocks.front());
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

  // Running lines: the same pattern at the same edge on most pages, or on
  // most pages of one side.
  int withText[2] = {0, 0};
  for (int i = 0; i < n; i++) {
    if (texts[i].find_first_not_of(" \n") != std::string::npos) withText[i % 2]++;
  }
  struct Seen {
    int pages[2] = {0, 0};
    std::string first;
  };
  std::map<std::pair<bool, std::string>, Seen> seen;
  std::vector<std::string> patterns[2];  // per page: head's and foot's
  patterns[0].resize(texts.size());
  patterns[1].resize(texts.size());
  for (int i = 0; i < n; i++) {
    for (bool head : {true, false}) {
      const std::string& line = head ? margins[i].head : margins[i].foot;
      if (line.empty()) continue;
      const Candidate* f = folio[i] != nullptr && folio[i]->head == head ? folio[i] : nullptr;
      const std::string p = Pattern(line, f);
      patterns[head ? 0 : 1][i] = p;
      Seen& s = seen[{head, p}];
      if (s.first.empty()) s.first = p;
      s.pages[i % 2]++;
    }
  }
  auto running = [&](const Seen& s) {
    const int all = s.pages[0] + s.pages[1];
    if (all < kLeastRunning) return false;
    return 2 * all > withText[0] + withText[1] || 2 * s.pages[0] > withText[0] ||
           2 * s.pages[1] > withText[1];
  };
  for (const auto& [key, s] : seen) {
    if (running(s) && key.second != "#") {
      r.running.push_back({s.first, key.first, s.pages[0] + s.pages[1]});
    }
  }

  for (int i = 0; i < n; i++) {
    std::string head = margins[i].head, foot = margins[i].foot;
    std::string& body = bodies[i];
    while (body.size() >= 2 && body.compare(body.size() - 2, 2, "\n\n") == 0)
      body.resize(body.size() - 2);
    for (bool isHead : {true, false}) {
      std::string& line = isHead ? head : foot;
      if (line.empty()) continue;
      const std::string& p = patterns[isHead ? 0 : 1][i];
      if (running(seen[{isHead, p}])) {
        if (p != "#") r.linesOut++;
        line.clear();
      } else if (folio[i] != nullptr && folio[i]->head == isHead) {
        line = WithoutToken(line, folio[i]->token);
      }
    }
    std::string out;
    for (const std::string* part : {&head, &body, &foot}) {
      if (part->empty()) continue;
      if (!out.empty()) out += "\n\n";
      out += *part;
    }
    r.texts.push_back(out);
  }
  return r;
}

MarginReading PlainPages(const std::vector<std::string>& pages) {
  MarginReading r;
  r.folios.resize(pages.size());
  r.whole = pages;
  r.texts = pages;
  return r;
}

}  // namespace bookindex
