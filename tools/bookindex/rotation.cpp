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

// A word goes along an axis when it strays from it by at most this part
// of its length; between that and the diagonal it is slanted.
constexpr double kStraight = 0.5;
// Words that follow each other at most this part of their height apart
// along the line (or a little overlapping), and lie this far across from
// each other, are steps of a slanted line; a line of text has its words
// a word space apart and on one baseline.
constexpr double kStepGap = 0.5;
constexpr double kStepOverlap = -0.2;
constexpr double kStepLeast = 0.1;
constexpr double kStepMost = 1.0;
// A chain of this many such steps the same way is slanted text; a raised
// mark or a logo's letter steps up and back down.
constexpr size_t kSlantedSteps = 2;
// Glyphs of one word touch; this part of the larger side of a glyph's box
// allows for kerning and rounding.
constexpr double kTouching = 0.3;

enum Direction { kUpright = 0, kDown = 1, kUpsideDown = 2, kUp = 3, kSlanted = 4, kUnknown = 5 };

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
  if (std::fabs(dy) <= kStraight * std::fabs(dx)) return dx > 0 ? kUpright : kUpsideDown;
  if (std::fabs(dx) <= kStraight * std::fabs(dy)) return dy > 0 ? kDown : kUp;
  return kSlanted;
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
};

Box TurnedBox(const std::vector<Glyph>& glyphs, const Run& r) {
  Box b = {1e300, 1e300, -1e300, -1e300};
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
  if (h <= 0) return 0;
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
  int before = kUnknown;
  for (Run& r : runs) {
    r.direction = RunDirection(glyphs, r);
    if (r.direction == kUnknown) {
      // A glyph alone: its box tells the axis, the word before it the way.
      const Glyph& g = glyphs[r.first];
      const bool across = g.x2 - g.x1 > 1.1 * (g.y2 - g.y1);
      const bool beforeAcross = before == kDown || before == kUp;
      if (before != kUnknown && before != kSlanted && across == beforeAcross) {
        r.direction = before;
      } else {
        r.direction = across ? kUp : kUpright;
      }
    }
    if (r.direction != kSlanted) before = r.direction;
  }
  // Chains of steps across, the same way, between words of one direction.
  std::vector<bool> slanted(runs.size(), false);
  size_t chainStart = 0, steps = 0;
  int way = 0;
  for (size_t k = 1; k <= runs.size(); k++) {
    int s = 0;
    if (k < runs.size() && runs[k].direction == runs[k - 1].direction &&
        runs[k].direction != kSlanted) {
      s = Step(TurnedBox(glyphs, runs[k - 1]), TurnedBox(glyphs, runs[k]));
    }
    if (s != 0 && s == way) {
      steps++;
      continue;
    }
    if (steps >= kSlantedSteps) {
      for (size_t j = chainStart; j < k; j++) slanted[j] = true;
    }
    way = s;
    steps = s != 0 ? 1 : 0;
    chainStart = k - 1;
  }
  TurnedGlyphs out;
  for (size_t k = 0; k < runs.size(); k++) {
    const Run& r = runs[k];
    if (slanted[k] || r.direction == kSlanted) {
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
