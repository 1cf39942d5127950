// Sorting glyphs by their reading direction and turning them upright.
//
// Poppler keeps each of its words in one of four directions and hands over
// every glyph's box in the page's frame: a word set downwards has its
// glyphs' boxes one below the other. The direction is taken from where a
// word's glyphs go, not from the boxes' shapes, which fonts make odd; only
// a glyph alone is judged by its box (a glyph's box is as high as its
// font's line, higher than most glyphs are wide).

#include "rotation.h"

#include <algorithm>
#include <cmath>

namespace bookindex {

namespace {

// Words that follow each other at most this part of their height apart
// along the line (or a little overlapping), and lie this far across from
// each other, are steps of a slanted line; a line of text has its words
// a word space apart and on one baseline.
constexpr double kStepGap = 0.2;
constexpr double kStepOverlap = -0.2;
constexpr double kStepLeast = 0.1;
constexpr double kStepMost = 0.8;
constexpr double kSameSize = 0.01;
// The reader cuts slanted text into words of a few glyphs.
constexpr size_t kShortWord = 4;
// Words tried as a word's next step.
constexpr size_t kMostTried = 64;
// A chain of this many such steps the same way is slanted text; a raised
// mark or a logo's letter steps up and back down.
constexpr size_t kSlantedSteps = 2;
// Glyphs of one word touch; this part of the larger side of a glyph's box
// allows for kerning and rounding.
constexpr double kTouching = 0.3;

enum Direction { kUpright = 0, kDown = 1, kUpsideDown = 2, kUp = 3, kUnknown = 4 };

struct Run {
  size_t first, end;  // glyphs [first, end)
  int direction;
};

double MiddleX(const Glyph& g) { return (g.x1 + g.x2) / 2; }
double MiddleY(const Glyph& g) { return (g.y1 + g.y2) / 2; }

// Whether `b` stands beside `a` as the next glyph of a word: the reader
// runs together glyphs of different lines (a page number after a dotted
// leader, set on the line above).
bool Follows(const Glyph& a, const Glyph& b) {
  const double slack = kTouching * std::max(a.x2 - a.x1, a.y2 - a.y1);
  return b.x1 <= a.x2 + slack && a.x1 - slack <= b.x2 && b.y1 <= a.y2 + slack &&
         a.y1 - slack <= b.y2;
}

int RunDirection(const std::vector<Glyph>& glyphs, const Run& r) {
  const Glyph& a = glyphs[r.first];
  const Glyph& b = glyphs[r.end - 1];
  const double dx = MiddleX(b) - MiddleX(a), dy = MiddleY(b) - MiddleY(a);
  if (r.end - r.first < 2 || (std::fabs(dx) < 0.01 && std::fabs(dy) < 0.01)) return kUnknown;
  // The reader keeps a word on one axis: a word of slanted text is cut up,
  // and a raised letter (a superscript) only bends it.
  if (std::fabs(dx) >= std::fabs(dy)) return dx > 0 ? kUpright : kUpsideDown;
  return dy > 0 ? kDown : kUp;
}

// The glyph's box in the frame where its direction reads from left to
// right, y growing downwards.
Glyph Turn(const Glyph& g, int direction) {
  Glyph t = g;
  switch (direction) {
    case kDown:
      t.x1 = g.y1, t.x2 = g.y2, t.y1 = -g.x2, t.y2 = -g.x1;
      break;
    case kUpsideDown:
      t.x1 = -g.x2, t.x2 = -g.x1, t.y1 = -g.y2, t.y2 = -g.y1;
      break;
    case kUp:
      t.x1 = -g.y2, t.x2 = -g.y1, t.y1 = g.x1, t.y2 = g.x2;
      break;
    default:
      break;
  }
  return t;
}

// The runs' box in their turned frame.
struct Box {
  double x1, y1, x2, y2;
  double size;  // the first glyph's font size
};

Box TurnedBox(const std::vector<Glyph>& glyphs, const Run& r) {
  Box b = {1e300, 1e300, -1e300, -1e300, glyphs[r.first].size};
  for (size_t i = r.first; i < r.end; i++) {
    const Glyph t = Turn(glyphs[i], r.direction);
    b.x1 = std::min(b.x1, t.x1), b.y1 = std::min(b.y1, t.y1);
    b.x2 = std::max(b.x2, t.x2), b.y2 = std::max(b.y2, t.y2);
  }
  return b;
}

// -1 or 1 when `b` follows `a` as the next step of a slanted line (up or
// down in their frame); 0 otherwise.
int Step(const Box& a, const Box& b) {
  const double h = std::max(a.y2 - a.y1, b.y2 - b.y1);
  // Words of one slanted line are of one size: words of different sizes on
  // one baseline have their middles at different heights.
  if (h <= 0 || std::fabs(a.size - b.size) > kSameSize * std::max(a.size, b.size)) return 0;
  const double gap = b.x1 - a.x2;
  const double across = (b.y1 + b.y2) / 2 - (a.y1 + a.y2) / 2;
  if (gap < kStepOverlap * h || gap > kStepGap * h) return 0;
  if (std::fabs(across) < kStepLeast * h || std::fabs(across) > kStepMost * h) return 0;
  return across < 0 ? -1 : 1;
}

}  // namespace

TurnedGlyphs TurnUpright(const std::vector<Glyph>& glyphs) {
  std::vector<Run> runs;
  for (size_t i = 0; i < glyphs.size(); i++) {
    if (runs.empty() || glyphs[i].apart || !Follows(glyphs[i - 1], glyphs[i])) {
      runs.push_back({i, i, kUnknown});
    }
    runs.back().end = i + 1;
  }
  for (Run& r : runs) r.direction = RunDirection(glyphs, r);
  // A glyph alone: the direction of a word it touches, else of the word
  // before it where its box lies on that word's axis, else upright.
  int before = kUnknown;
  for (size_t k = 0; k < runs.size(); k++) {
    Run& r = runs[k];
    if (r.direction != kUnknown) {
      before = r.direction;
      continue;
    }
    const Glyph& g = glyphs[r.first];
    const bool across = g.x2 - g.x1 > 1.1 * (g.y2 - g.y1);
    const bool beforeAcross = before == kDown || before == kUp;
    if (k + 1 < runs.size() && runs[k + 1].direction != kUnknown &&
        Follows(g, glyphs[runs[k + 1].first])) {
      r.direction = runs[k + 1].direction;
    } else if (before != kUnknown && across == beforeAcross) {
      r.direction = before;
    } else {
      r.direction = kUpright;  // a dash is as wide as a turned letter is high
    }
    before = r.direction;
  }
  // Slanted text: chains of short words, each beginning where the one
  // before ends and a little across from it, the same way each time.
  std::vector<Box> boxes;
  for (const Run& r : runs) boxes.push_back(TurnedBox(glyphs, r));
  std::vector<size_t> order;
  for (size_t k = 0; k < runs.size(); k++) {
    if (runs[k].end - runs[k].first <= kShortWord) order.push_back(k);
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return runs[a].direction != runs[b].direction ? runs[a].direction < runs[b].direction
                                                  : boxes[a].x1 < boxes[b].x1;
  });
  std::vector<size_t> next(runs.size(), SIZE_MAX);
  std::vector<int> way(runs.size(), 0);
  std::vector<bool> hasBefore(runs.size(), false);
  for (size_t i = 0; i < order.size(); i++) {
    const size_t a = order[i];
    // Words that begin where this one ends, give or take its height.
    const double least = boxes[a].x2 - 2 * std::fabs(kStepOverlap) * (boxes[a].y2 - boxes[a].y1);
    const size_t from = static_cast<size_t>(
        std::partition_point(order.begin() + static_cast<std::ptrdiff_t>(i) + 1, order.end(),
                             [&](size_t b) {
                               return runs[b].direction == runs[a].direction && boxes[b].x1 < least;
                             }) -
        order.begin());
    size_t tried = 0;
    for (size_t j = from; j < order.size() && tried < kMostTried; j++, tried++) {
      const size_t b = order[j];
      if (runs[b].direction != runs[a].direction) break;
      const double h = std::max(boxes[a].y2 - boxes[a].y1, boxes[b].y2 - boxes[b].y1);
      if (boxes[b].x1 > boxes[a].x2 + kStepGap * h) break;
      const int s = Step(boxes[a], boxes[b]);
      if (s != 0 && !hasBefore[b]) {
        next[a] = b;
        way[a] = s;
        hasBefore[b] = true;
        break;
      }
    }
  }
  std::vector<bool> slanted(runs.size(), false);
  for (size_t k = 0; k < runs.size(); k++) {
    if (hasBefore[k] || next[k] == SIZE_MAX) continue;
    // A chain's first word: follow it while the steps go the same way.
    std::vector<size_t> chain = {k};
    for (size_t c = k; next[c] != SIZE_MAX && way[c] == way[k]; c = next[c]) {
      chain.push_back(next[c]);
    }
    if (chain.size() - 1 >= kSlantedSteps) {
      for (size_t c : chain) slanted[c] = true;
    }
  }
  TurnedGlyphs out;
  for (size_t k = 0; k < runs.size(); k++) {
    const Run& r = runs[k];
    if (slanted[k]) {
      out.slanted += r.end - r.first;
      continue;
    }
    for (size_t i = r.first; i < r.end; i++) {
      out.glyphs[r.direction].push_back(Turn(glyphs[i], r.direction));
    }
  }
  return out;
}

}  // namespace bookindex
