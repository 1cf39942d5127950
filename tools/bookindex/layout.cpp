// Glyphs to lines by vertical overlap, lines to pieces by horizontal gaps,
// pieces to blocks by being stacked on each other.

#include "layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bookindex {

namespace {

// Measured in heights of the line's tallest glyph box, which is about the
// font size. Letters of a word touch or overlap (their boxes follow the
// advances, kerns pull them together); a word space is a third of the
// height or more, even in a tight line.
constexpr double kWordGap = 0.1;
// Wider than any word space of a justified line, narrower than the space
// between the body text and a margin note or between table columns. A line
// of body text split here by an unusually loose space stays in its block.
constexpr double kColumnGap = 0.8;
// Glyphs share a line when their boxes overlap by this part of the lower
// box: raised and lowered letters of a logo still do, the next line's do not.
constexpr double kSameLine = 0.5;
// Pieces one above the other belong to one block when their middles are at
// most this far apart (a line step is about 1.35 heights).
constexpr double kLineStep = 1.6;

// A line's share of height below which a raised digit is a mark set in
// smaller type, such as a footnote's number.
constexpr double kSmall = 0.8;
constexpr double kRaised = 0.2;

double Height(const Glyph& g) { return std::max(g.y2 - g.y1, 0.01); }

struct Line {
  double top, bottom;  // of its tallest glyph
  std::vector<size_t> glyphs;
  double Height() const { return bottom - top; }
  double Middle() const { return (top + bottom) / 2; }
};

struct Piece {
  size_t line;
  double x1, x2, top, bottom;
  std::string text;
};

std::vector<Line> Lines(const std::vector<Glyph>& glyphs) {
  std::vector<size_t> order(glyphs.size());
  std::iota(order.begin(), order.end(), 0);
  auto middle = [&](size_t i) { return (glyphs[i].y1 + glyphs[i].y2) / 2; };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return middle(a) < middle(b); });
  std::vector<Line> lines;
  for (size_t i : order) {
    const Glyph& g = glyphs[i];
    const double h = Height(g);
    size_t best = lines.size();
    double bestShare = kSameLine;
    for (size_t k = lines.size(); k-- > 0;) {
      const Line& l = lines[k];
      if (l.bottom + 2 * l.Height() < g.y1) break;  // lines above stay behind
      const double overlap = std::min(l.bottom, g.y2) - std::max(l.top, g.y1);
      const double share = overlap / std::min(h, l.Height());
      if (share >= bestShare) {
        bestShare = share;
        best = k;
      }
    }
    if (best == lines.size()) {
      lines.push_back({g.y1, std::max(g.y2, g.y1 + 0.01), {}});
    } else if (h > lines[best].Height()) {
      lines[best].top = g.y1;
      lines[best].bottom = g.y2;
    }
    lines[best].glyphs.push_back(i);
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& a, const Line& b) { return a.Middle() < b.Middle(); });
  return lines;
}

void CutLine(const std::vector<Glyph>& glyphs, Line& line, size_t index,
             std::vector<Piece>& pieces) {
  std::stable_sort(line.glyphs.begin(), line.glyphs.end(),
                   [&](size_t a, size_t b) { return glyphs[a].x1 < glyphs[b].x1; });
  const double h = line.Height();
  // A footnote mark is its own word: "Text1" and "1Text" are "Text" and "1".
  auto mark = [&](const Glyph& g) {
    return g.text.size() == 1 && g.text[0] >= '0' && g.text[0] <= '9' && Height(g) < kSmall * h &&
           g.y2 < line.bottom - kRaised * h;
  };
  const Glyph* last = nullptr;
  for (size_t i : line.glyphs) {
    const Glyph& g = glyphs[i];
    // The same glyph drawn twice over itself (poor man's bold) counts once.
    if (last != nullptr && last->text == g.text && std::fabs(last->x1 - g.x1) < 0.05 * h &&
        std::fabs(last->y1 - g.y1) < 0.05 * h) {
      continue;
    }
    const double gap = last == nullptr ? 0 : g.x1 - pieces.back().x2;
    if (last == nullptr || gap > kColumnGap * h) {
      pieces.push_back({index, g.x1, g.x2, line.top, line.bottom, {}});
    } else if (gap > kWordGap * h || mark(g) != mark(*last)) {
      pieces.back().text += ' ';
    }
    Piece& p = pieces.back();
    p.text += g.text;
    p.x2 = std::max(p.x2, g.x2);
    last = &g;
  }
}

size_t Root(std::vector<size_t>& parent, size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

std::string AssembleText(const std::vector<Glyph>& glyphs) {
  std::vector<Line> lines = Lines(glyphs);
  std::vector<Piece> pieces;  // in line order, each line's from left to right
  for (size_t k = 0; k < lines.size(); k++) CutLine(glyphs, lines[k], k, pieces);

  std::vector<size_t> parent(pieces.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (size_t a = 0; a < pieces.size(); a++) {
    const Piece& p = pieces[a];
    const double middle = (p.top + p.bottom) / 2;
    for (size_t b = a + 1; b < pieces.size(); b++) {
      const Piece& q = pieces[b];
      if (q.line == p.line) continue;
      const double step = kLineStep * std::max(p.bottom - p.top, q.bottom - q.top);
      if ((q.top + q.bottom) / 2 - middle > step) break;
      if (q.x1 < p.x2 && p.x1 < q.x2) parent[Root(parent, b)] = Root(parent, a);
    }
  }

  // Pieces of one line that stand alone, such as a heading's number and
  // its title or the parts of a running head, make one block: only a piece
  // beside a block of several lines (a margin note by the body text) is a
  // block of its own.
  std::vector<size_t> firstLine(pieces.size(), SIZE_MAX);
  std::vector<bool> oneLine(pieces.size(), true);
  for (size_t i = 0; i < pieces.size(); i++) {
    const size_t r = Root(parent, i);
    if (firstLine[r] == SIZE_MAX) firstLine[r] = pieces[i].line;
    if (firstLine[r] != pieces[i].line) oneLine[r] = false;
  }
  for (size_t i = 1; i < pieces.size(); i++) {
    if (pieces[i].line != pieces[i - 1].line) continue;
    const size_t a = Root(parent, i - 1), b = Root(parent, i);
    if (a != b && oneLine[a] && oneLine[b]) parent[b] = a;
  }

  struct Block {
    double top, left;
    std::vector<size_t> pieces;
  };
  std::vector<Block> blocks;
  std::vector<size_t> blockOf(pieces.size(), SIZE_MAX);
  for (size_t i = 0; i < pieces.size(); i++) {
    const size_t r = Root(parent, i);
    if (blockOf[r] == SIZE_MAX) {
      blockOf[r] = blocks.size();
      blocks.push_back({pieces[i].top, pieces[i].x1, {}});
    }
    Block& b = blocks[blockOf[r]];
    b.top = std::min(b.top, pieces[i].top);
    b.left = std::min(b.left, pieces[i].x1);
    b.pieces.push_back(i);
  }
  std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });

  std::string text;
  for (const Block& b : blocks) {
    if (!text.empty()) text += "\n\n";
    for (size_t k = 0; k < b.pieces.size(); k++) {
      const Piece& p = pieces[b.pieces[k]];
      if (k > 0) text += p.line == pieces[b.pieces[k - 1]].line ? " " : "\n";
      text += p.text;
    }
  }
  return text;
}

std::vector<std::string> LinesAcross(const std::vector<Glyph>& glyphs) {
  std::vector<Line> lines = Lines(glyphs);
  std::vector<Piece> pieces;
  for (size_t k = 0; k < lines.size(); k++) CutLine(glyphs, lines[k], k, pieces);
  std::vector<std::string> out(lines.size());
  for (const Piece& p : pieces) out[p.line] += (out[p.line].empty() ? "" : "\t") + p.text;
  return out;
}

}  // namespace bookindex
