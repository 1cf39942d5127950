// Glyphs to words by following each other, words to lines by vertical
// overlap, lines to pieces by horizontal gaps, pieces to blocks by being
// stacked on each other.
//
// Poppler's own text layout gets these wrong, and this one right (the
// typeset test pages show each): two lines pulled over each other by a
// negative space, which poppler breaks up word by word and partly runs
// together ("ZweiteZeile", overlap.tex); the words after a line that runs
// past the page's right edge, which poppler leaves out when asked for the
// page's area (pastedge.tex); a footnote's mark set before or after its
// word, which poppler runs into the word ("2Anpaßbare", marks.tex).
// Poppler's words are kept where they are sound: glyphs it hands over one
// after the other, touching, stay one word, so that overlapping lines or a
// tall glyph of another column (columns.tex) cannot mix two lines letter
// by letter.

#include "layout.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "text_rules.h"

namespace bookindex {

namespace {

// Measured in heights of the glyph boxes beside a gap, which are about the
// font size. Letters of a word touch or overlap (their boxes follow the
// advances, kerns pull them together); a word space is a third of the
// height or more, even in a tight line.
constexpr double kWordGap = 0.1;
// Wider than any word space of a justified line, narrower than the space
// between the body text and a margin note or between table columns. A line
// of body text split here by an unusually loose space stays in its block.
constexpr double kColumnGap = 0.8;
// Glyphs share a line when their boxes overlap by this part of the lower
// box: raised and lowered letters of a logo still do, the next line's do
// not, nor a table cell's set a little lower beside this one. A glyph
// alone (a low opening quote) needs less.
constexpr double kSameLine = 0.5;
constexpr double kSameLineGlyph = 0.3;
// A line of at least this many spaces, all as wide as a column gap and of
// one width, may be one loosely justified line rather than so many columns.
constexpr size_t kJustifiedSpaces = 4;
// Pieces one above the other belong to one block when their middles are at
// most this far apart (a line step is about 1.35 heights).
constexpr double kLineStep = 1.6;
// A word with a raised mark run into it is at most this much taller than
// the line's words: the line's height is at least this share of its own.
constexpr double kRaisedLine = 0.7;
// Letter-spaced capitals (a title set in spaced type): letters at most
// this part of their height apart, a word space being a third or more;
// the gaps of one word differ by at most kEvenGap of the height (they are
// one added space, with a kerned pair now and then touching), and the
// spaces around it are at least kSpacedWord times its gap. Runs of fewer
// than kSpacedLetters single letters (an initial, "A B") stay apart.
constexpr double kLetterSpace = 0.25;
constexpr double kEvenGap = 0.03;
constexpr double kSpacedWord = 2;
constexpr size_t kSpacedLetters = 3;

// A hanging line begins under its term, at its left edge (to this many
// points) or at the description's indent right of it, and follows the line
// it goes on at most this many of that line's heights below it.
constexpr double kTouchIndent = 1.0;
constexpr double kHangingStep = 1.5;

// A gutter: text lined up on its left edge at one x, to this many points,
// beside other text on at least this many lines, each with at least this
// many words before it, the words on both sides of at least this many
// glyphs (no notes of a score), and no word of the lines between across
// that x. Lines without a word at that x (a column's line alone) break
// the run after this many.
constexpr double kGutterAlign = 0.1;
constexpr size_t kGutterLines = 3;
constexpr size_t kGutterWords = 2;
constexpr size_t kGutterLetters = 2;
constexpr size_t kGutterSkip = 3;
// Text on both sides of a gutter reaches this many line heights from it on
// those lines: lines of two columns, not a table's narrow cells, the page
// numbers of a contents page or the same last word of justified lines.
constexpr double kGutterWidth = 4;
// Gutters closer than this many line heights are none: the beats of a
// score's staves, the aligned tokens of a table of figures.
constexpr double kGutterApart = 4;
// Glyphs of one width to this share of it are of a typewriter font: a
// code listing's tokens line up by the font's grid, not in columns.
constexpr double kSameWidth = 0.01;

// A raised number is a mark set in smaller type, such as a footnote's,
// when its font size (or, where sizes are not known, its box) is below this
// share of its word's, and its box ends this share of the word's height
// above the word's.
constexpr double kSmall = 0.8;
constexpr double kRaised = 0.2;

// Glyphs of one word drawn in one go touch exactly and share their box's
// height; this much slack in points allows for rounding.
constexpr double kTouch = 0.01;
// A line takes no word more than this many times taller or shorter than
// the words that set its height: a music line's glyphs (three times and
// more) stay off a line of text, the small boxes of dot leaders (about
// twice) stay on it.
constexpr double kTaller = 2.5;
// Words of one line may cover each other by this part of the line's height
// (kerning, an italic's overhang); more is a word of another line.
constexpr double kCover = 0.25;
// A glyph drawn again over itself (poor man's bold) is off by less than
// this part of the height.
constexpr double kSamePlace = 0.1;
// A word is tried on at most this many lines of its height: more lines
// over each other than that are no text to read (and a PDF that piles up
// thousands costs no more than a page).
constexpr size_t kMostLinesTried = 32;
// Likewise the pieces after a piece that are tried as its block's next line
// (a page's line step holds a few lines of some dozen pieces each).
constexpr size_t kMostPiecesTried = 1024;

bool IsDigit(const std::string& s) { return s.size() == 1 && s[0] >= '0' && s[0] <= '9'; }

// Glyphs that follow each other in the reader's order and touch: a word, a
// piece of one (the letters of a logo set apart) or a mark.
struct Word {
  std::vector<size_t> glyphs;
  double x1, y1, x2, y2;
  double size;
  bool digits;
  bool mixed = false;  // runs of other type put together: its box is theirs
  double Height() const { return std::max(y2 - y1, 0.01); }
};

// Whether `m` is a footnote's mark beside the word `w`: a number of at
// most three digits in smaller type, raised. Font sizes tell small type
// where both are known; box heights, which some fonts make tall for their
// size, only where they are not.
bool IsMark(const Word& m, const Word& w) {
  if (!m.digits || m.glyphs.size() > 3 || w.digits) return false;
  const bool smaller =
      m.size > 0 && w.size > 0 ? m.size < kSmall * w.size : m.Height() < kSmall * w.Height();
  return smaller && m.y2 < w.y2 - kRaised * w.Height();
}

// Whether `w` follows `last` closely on another baseline, in the same type:
// the next cell of a table row set a little lower, not a logo's lowered
// letter (one glyph, kerned into the one before).
bool Shifted(const Word& w, const Word& last, double gap) {
  const double h = std::max(w.Height(), last.Height());
  return gap > 0 && w.glyphs.size() > 1 && last.glyphs.size() > 1 && w.size == last.size &&
         !w.mixed && !last.mixed && std::fabs(w.Height() - last.Height()) <= kSamePlace * h &&
         std::fabs(w.y2 - last.y2) > kSamePlace * h;
}

double Overlap(double a1, double a2, double b1, double b2) {
  return std::min(a2, b2) - std::max(a1, b1);
}

bool Compatible(double a, double b) { return std::max(a, b) <= kTaller * std::min(a, b); }

// Whether every glyph of `a` is drawn again in `b` at nearly its place.
bool DrawnAgain(const std::vector<Glyph>& glyphs, const Word& a, const Word& b) {
  const double slack = kSamePlace * std::max(a.Height(), b.Height());
  if (a.x1 < b.x1 - slack || a.x2 > b.x2 + slack || a.y1 < b.y1 - slack || a.y2 > b.y2 + slack) {
    return false;
  }
  for (size_t i : a.glyphs) {
    bool found = false;
    for (size_t j : b.glyphs) {
      const Glyph &g = glyphs[i], &o = glyphs[j];
      if (g.text == o.text && std::fabs(g.x1 - o.x1) < slack && std::fabs(g.y1 - o.y1) < slack) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// Runs of touching glyphs as the PDF draws them; a run in other type drawn
// over the end of the one before (the raised A of a logo over its L) joins
// it. Runs that only touch are put together on their line.
std::vector<Word> Words(const std::vector<Glyph>& glyphs) {
  std::vector<Word> runs;
  for (size_t i = 0; i < glyphs.size(); i++) {
    const Glyph& g = glyphs[i];
    if (!runs.empty()) {
      Word& r = runs.back();
      const Glyph& last = glyphs[r.glyphs.back()];
      if (std::fabs(g.x1 - last.x2) <= kTouch && std::fabs(g.y1 - last.y1) <= kTouch &&
          std::fabs(g.y2 - last.y2) <= kTouch && g.size == last.size) {
        r.glyphs.push_back(i);
        r.x2 = std::max(r.x2, g.x2);
        r.digits = r.digits && IsDigit(g.text);
        continue;
      }
    }
    runs.push_back({{i}, g.x1, g.y1, std::max(g.x2, g.x1), g.y2, g.size, IsDigit(g.text)});
  }
  std::vector<Word> words;
  for (Word& r : runs) {
    if (!words.empty()) {
      Word& w = words.back();
      const Glyph& last = glyphs[w.glyphs.back()];
      const double h = std::min(w.Height(), r.Height());
      const bool otherType =
          r.size != last.size || std::fabs(r.Height() - (last.y2 - last.y1)) > kSamePlace * h;
      if (r.x1 < w.x2 && r.x1 > last.x1 && otherType && Compatible(w.Height(), r.Height()) &&
          Overlap(w.y1, w.y2, r.y1, r.y2) >= kSameLine * h && !IsMark(w, r) && !IsMark(r, w)) {
        if (DrawnAgain(glyphs, r, w)) continue;
        w.glyphs.insert(w.glyphs.end(), r.glyphs.begin(), r.glyphs.end());
        w.x2 = std::max(w.x2, r.x2);
        w.y1 = std::min(w.y1, r.y1);
        w.y2 = std::max(w.y2, r.y2);
        w.digits = w.digits && r.digits;
        w.mixed = true;
        continue;
      }
      if (DrawnAgain(glyphs, r, w)) continue;
    }
    words.push_back(std::move(r));
  }
  return words;
}

struct Line {
  double top = 0, bottom = 0;  // of the word with the most glyphs: its height is the line's
  size_t letters = 0;          // that word's glyphs
  double widest = 0;           // the widest word's width
  double right = 0;            // its words' right edge
  std::vector<size_t> words;   // by left edge
  double Height() const { return bottom - top; }
  double Middle() const { return (top + bottom) / 2; }
};

struct Piece {
  size_t line;
  double x1, x2, top, bottom;
  std::string text;
  double size = 0;     // the font size of its longest word, its type's
  size_t longest = 0;  // that word's glyphs
};

enum class Fit { kNo, kYes, kDrawnAgain };

// Whether the word may stand on the line: no word of the line covers it,
// unless it only draws that word's glyphs again.
Fit FitsBeside(const std::vector<Glyph>& glyphs, const std::vector<Word>& words, const Line& line,
               const Word& w) {
  const double cover = kCover * std::min(line.Height(), w.Height());
  auto it = std::lower_bound(line.words.begin(), line.words.end(), w.x1 - line.widest,
                             [&](size_t k, double x) { return words[k].x1 < x; });
  for (; it != line.words.end() && words[*it].x1 < w.x2; ++it) {
    const Word& o = words[*it];
    if (Overlap(o.x1, o.x2, w.x1, w.x2) <= cover) continue;
    // A glyph alone over a word (the ring of a copyright sign, a quote
    // kerned under a letter) is no word of another line.
    if (w.glyphs.size() == 1 || o.glyphs.size() == 1) {
      if (DrawnAgain(glyphs, w, o)) return Fit::kDrawnAgain;
      continue;
    }
    return DrawnAgain(glyphs, w, o) ? Fit::kDrawnAgain : Fit::kNo;
  }
  return Fit::kYes;
}

std::vector<Line> Lines(const std::vector<Glyph>& glyphs, const std::vector<Word>& words) {
  std::vector<size_t> order(words.size());
  std::iota(order.begin(), order.end(), 0);
  auto middle = [&](size_t i) { return (words[i].y1 + words[i].y2) / 2; };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return middle(a) < middle(b); });
  std::vector<Line> lines;
  // Among lines of even share, a word goes on the line of the word the PDF
  // drew before it (a table cell's text drawn over its neighbour's).
  std::vector<size_t> lineOf(words.size(), SIZE_MAX);
  for (size_t i : order) {
    const Word& w = words[i];
    const double h = w.Height();
    size_t best = lines.size();
    const double least = w.glyphs.size() == 1 ? kSameLineGlyph : kSameLine;
    double bestShare = least;
    const size_t before = i > 0 ? lineOf[i - 1] : SIZE_MAX;
    bool again = false;
    size_t tried = 0;
    for (size_t k = lines.size(); k-- > 0 && !again && tried < kMostLinesTried;) {
      const Line& l = lines[k];
      if (l.bottom + 2 * l.Height() < w.y1) break;  // lines above stay behind
      if (!Compatible(h, l.Height())) continue;
      const double share = Overlap(l.top, l.bottom, w.y1, w.y2) / std::min(h, l.Height());
      if (share < least) continue;
      tried++;
      const Fit fit = FitsBeside(glyphs, words, l, w);
      if (fit == Fit::kDrawnAgain) again = true;
      if (fit == Fit::kYes && (share > bestShare || (share == bestShare && best != before))) {
        bestShare = share;
        best = k;
      }
    }
    if (again) continue;
    if (best == lines.size()) lines.emplace_back();
    lineOf[i] = best;
    Line& l = lines[best];
    // A word with a raised mark run into it, a little taller than the
    // line, sets the line's height only where it covers the line: else the
    // line would be drawn onto the next one's height, as in a table whose
    // cells are centred half a line apart. A line set by a small glyph
    // takes the height of the words beside it.
    const double slack = kSamePlace * l.Height();
    const bool covers = !w.mixed || h <= (1 + kSamePlace) * l.Height() ||
                        l.Height() < kRaisedLine * h ||
                        (w.y1 <= l.top + slack && w.y2 >= l.bottom - slack);
    if (w.glyphs.size() > l.letters && (l.letters == 0 || covers)) {
      l.top = w.y1;
      l.bottom = std::max(w.y2, w.y1 + 0.01);
      l.letters = w.glyphs.size();
    }
    l.widest = std::max(l.widest, w.x2 - w.x1);
    l.right = l.words.empty() ? w.x2 : std::max(l.right, w.x2);
    auto at = std::upper_bound(l.words.begin(), l.words.end(), w.x1,
                               [&](double x, size_t k) { return x < words[k].x1; });
    l.words.insert(at, i);
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& a, const Line& b) { return a.Middle() < b.Middle(); });
  return lines;
}

// Whether `w` is a capital, or two touching (a kerned pair), in type like
// `o`'s where given: a letter of a word set in spaced capitals.
bool SpacedCapitals(const std::vector<Glyph>& glyphs, const Word& w, const Word* o) {
  if (w.glyphs.size() > 2 || w.mixed) return false;
  for (size_t g : w.glyphs) {
    if (!g_unichar_isupper(g_utf8_get_char(glyphs[g].text.c_str()))) return false;
  }
  if (o == nullptr) return true;
  const double h = std::max(w.Height(), o->Height());
  return w.size == o->size && std::fabs(w.Height() - o->Height()) <= kSamePlace * h &&
         std::fabs(w.y2 - o->y2) <= kSamePlace * h;
}

// For each word of the line, whether the gap before it is a letter space
// inside a word set in spaced capitals ("D E R Q U E L LT E X T"): a run
// of capitals (single, or a kerned pair) with one even gap between them,
// narrower than a word space, with at least kSpacedLetters single letters,
// and set apart from the words beside it by at least kSpacedWord times
// that gap. Lower case (an enumeration "a b c", variables set with thin
// spaces, phonetic symbols) and capitals at a word space (a table's
// column of letters) are not spaced type.
std::vector<bool> LetterSpaced(const std::vector<Glyph>& glyphs, const std::vector<Word>& words,
                               const Line& line) {
  const size_t n = line.words.size();
  std::vector<bool> joined(n, false);
  auto gapAt = [&](size_t j) {  // before word j
    return words[line.words[j]].x1 - words[line.words[j - 1]].x2;
  };
  size_t i = 0;
  while (i < n) {
    const Word& first = words[line.words[i]];
    if (!SpacedCapitals(glyphs, first, nullptr)) {
      i++;
      continue;
    }
    const double h = first.Height();
    size_t end = i + 1, single = first.glyphs.size() == 1 ? 1 : 0;
    double gap = 0;
    for (; end < n; end++) {
      const Word& w = words[line.words[end]];
      const double g = gapAt(end);
      if (!SpacedCapitals(glyphs, w, &first) || g <= kWordGap * h || g > kLetterSpace * h) break;
      if (end > i + 1 && std::fabs(g - gap) > kEvenGap * h) break;
      if (end == i + 1) gap = g;
      single += w.glyphs.size() == 1 ? 1 : 0;
    }
    const bool apart =
        (i == 0 || gapAt(i) >= kSpacedWord * gap) && (end == n || gapAt(end) >= kSpacedWord * gap);
    if (single >= kSpacedLetters && apart) {
      for (size_t j = i + 1; j < end; j++) joined[j] = true;
    }
    i = std::max(end, i + 1);
  }
  return joined;
}

// The spaces between a line's words, from left to right: where each begins
// and ends, and whether it is as wide as a column gap.
struct Space {
  double x1, x2;
  bool wide;
};

std::vector<Space> Spaces(const std::vector<Word>& words, const Line& line) {
  std::vector<Space> spaces;
  double right = 0;
  const Word* last = nullptr;
  for (size_t k : line.words) {
    const Word& w = words[k];
    if (last != nullptr) {
      const double h = std::max(last->Height(), w.Height());
      const double gap = w.x1 - right;
      if (gap > kWordGap * h) spaces.push_back({right, w.x1, gap > kColumnGap * h});
    }
    right = last == nullptr ? w.x2 : std::max(right, w.x2);
    last = &w;
  }
  return spaces;
}

// Whether line `k` is justified loosely: every space on it is as wide as a
// column gap, all of one width, as a justified line stretches its spaces
// alike, and a line above or below runs on across two of them. Table cells
// stand apart by gaps of their own, beside the word spaces within them, and
// their neighbours stop at the same gaps.
bool LooselyJustified(const std::vector<Word>& words, const std::vector<Line>& lines, size_t k) {
  const std::vector<Space> spaces = Spaces(words, lines[k]);
  if (spaces.size() < kJustifiedSpaces) return false;
  double narrowest = spaces[0].x2 - spaces[0].x1, widest = narrowest;
  for (const Space& s : spaces) {
    if (!s.wide) return false;
    narrowest = std::min(narrowest, s.x2 - s.x1);
    widest = std::max(widest, s.x2 - s.x1);
  }
  if (widest - narrowest > kSamePlace * lines[k].Height()) return false;
  for (size_t n : {k - 1, k + 1}) {
    if (n >= lines.size()) continue;  // k - 1 wraps round at the first line
    const Line& o = lines[n];
    if (std::fabs(o.Middle() - lines[k].Middle()) >
        kLineStep * std::max(o.Height(), lines[k].Height())) {
      continue;
    }
    // The neighbour's pieces, as its own column gaps cut it.
    const std::vector<Space> cuts = Spaces(words, o);
    double x1 = words[o.words.front()].x1;
    for (size_t c = 0; c <= cuts.size(); c++) {
      if (c < cuts.size() && !cuts[c].wide) continue;
      const double x2 = c < cuts.size() ? cuts[c].x1 : words[o.words.back()].x2;
      size_t crossed = 0;
      for (const Space& s : spaces) crossed += x1 < s.x1 && x2 > s.x2 ? 1 : 0;
      if (crossed >= 2) return true;
      if (c < cuts.size()) x1 = cuts[c].x2;
    }
  }
  return false;
}

// Whether the glyphs of `a` and `b` are all of one width.
bool Monospaced(const std::vector<Glyph>& glyphs, const Word& a, const Word& b) {
  const double width = glyphs[a.glyphs[0]].x2 - glyphs[a.glyphs[0]].x1;
  for (const Word* w : {&a, &b}) {
    for (size_t g : w->glyphs) {
      if (std::fabs(glyphs[g].x2 - glyphs[g].x1 - width) > kSameWidth * width) return false;
    }
  }
  return true;
}

// Whether a word of `line` crosses `x`.
bool Crosses(const std::vector<Word>& words, const Line& line, double x) {
  auto it = std::lower_bound(line.words.begin(), line.words.end(), x - line.widest,
                             [&](size_t k, double v) { return words[k].x1 < v; });
  for (; it != line.words.end() && words[*it].x1 < x - kGutterAlign; ++it) {
    if (words[*it].x2 > x + kGutterAlign) return true;
  }
  return false;
}

// Whether the word ends in a hyphen after a letter (a word broken there).
bool BrokenAtEnd(const std::vector<Glyph>& glyphs, const Word& w) {
  if (w.glyphs.size() < 2) return false;
  const std::string& end = glyphs[w.glyphs.back()].text;
  return (end == "-" || end == "\xE2\x80\x90") &&
         g_unichar_isalpha(g_utf8_get_char(glyphs[w.glyphs.end()[-2]].text.c_str()));
}

struct Gutter {
  double x;
  bool broken;  // cut even at a word space
};

// The x's each line may be cut at besides its wide gaps: the gutters of
// a second column set close beside the first (an office suite's columns
// without a gap between them) or of a caption's frame beside the body
// text, where the word before the gutter would run into the one after it
// ("umliegendenAbbildung"). Left edges lined up over several lines and no
// word across that x tell them from a kern.
//
// Where a word before the gutter on one of its lines, closer to it than a
// column gap, is broken by a hyphen ("Transmis-" before "Getreide"), the
// gutter is a column's edge even where a word space wide (columns set a
// little apart): read across, the broken word would go on with the other
// column's text.
std::vector<std::vector<Gutter>> Gutters(const std::vector<Glyph>& glyphs,
                                         const std::vector<Word>& words,
                                         const std::vector<Line>& lines) {
  struct Start {
    double x;
    size_t line;
    size_t before;  // the word before it, where it has words before it on its line
  };
  std::vector<Start> starts;
  for (size_t k = 0; k < lines.size(); k++) {
    const Line& l = lines[k];
    for (size_t j = 0; j < l.words.size(); j++) {
      const Word &w = words[l.words[j]], &before = words[l.words[j > 0 ? j - 1 : 0]];
      const double wide = kGutterWidth * l.Height();
      const bool inner = j >= kGutterWords && w.glyphs.size() >= kGutterLetters &&
                         w.x1 - words[l.words.front()].x1 >= wide && l.right - w.x1 >= wide &&
                         before.glyphs.size() >= kGutterLetters && !Monospaced(glyphs, before, w);
      starts.push_back({w.x1, k, inner ? l.words[j - 1] : SIZE_MAX});
    }
  }
  std::stable_sort(starts.begin(), starts.end(),
                   [](const Start& a, const Start& b) { return a.x < b.x; });
  std::vector<std::vector<Gutter>> cuts(lines.size());
  for (size_t a = 0; a < starts.size();) {
    size_t b = a + 1;
    while (b < starts.size() && starts[b].x - starts[b - 1].x <= kGutterAlign) b++;
    std::vector<Start> group(starts.begin() + static_cast<std::ptrdiff_t>(a),
                             starts.begin() + static_cast<std::ptrdiff_t>(b));
    a = b;
    size_t inner = 0;
    for (const Start& s : group) inner += s.before != SIZE_MAX ? 1 : 0;
    if (inner < kGutterLines) continue;
    const double x = group.front().x;
    std::stable_sort(group.begin(), group.end(),
                     [](const Start& p, const Start& q) { return p.line < q.line; });
    // Runs of lines on which the starts follow each other closely and no
    // word crosses the gutter; the words before it differ (lines that begin
    // alike, as examples do, line up their next words too).
    auto text = [&](size_t i) {
      std::string t;
      for (size_t g : words[i].glyphs) t += glyphs[g].text;
      return t;
    };
    for (size_t r = 0; r < group.size();) {
      std::set<std::string> before;
      bool broken = false;
      auto note = [&](const Start& s) {
        if (s.before == SIZE_MAX) return;
        before.insert(text(s.before));
        const Word& b = words[s.before];
        broken = broken || (BrokenAtEnd(glyphs, b) && x - b.x2 <= kColumnGap * b.Height());
      };
      note(group[r]);
      size_t e = r + 1;
      for (; e < group.size(); e++) {
        const size_t from = group[e - 1].line, to = group[e].line;
        if (to - from > kGutterSkip + 1) break;
        bool crossed = false;
        for (size_t k = from + 1; k < to && !crossed; k++) crossed = Crosses(words, lines[k], x);
        if (crossed) break;
        note(group[e]);
      }
      if (before.size() >= kGutterLines) {
        for (size_t k = group[r].line; k <= group[e - 1].line; k++) cuts[k].push_back({x, broken});
      }
      r = e;
    }
  }
  for (size_t k = 0; k < lines.size(); k++) {
    std::vector<Gutter>& c = cuts[k];
    std::sort(c.begin(), c.end(), [](const Gutter& a, const Gutter& b) { return a.x < b.x; });
    const double apart = kGutterApart * lines[k].Height();
    std::vector<Gutter> kept;
    for (size_t i = 0; i < c.size(); i++) {
      if ((i == 0 || c[i].x - c[i - 1].x >= apart) &&
          (i + 1 == c.size() || c[i + 1].x - c[i].x >= apart)) {
        kept.push_back(c[i]);
      }
    }
    c = std::move(kept);
  }
  return cuts;
}

// Whether the lines within a line step above (`step` -1) or below (+1)
// line `k` leave the space from x1 to x2 clear, and whether one of them
// begins a word where one of `starts` begins, or begins itself where one
// of `leads` begins.
bool ClearBeside(const std::vector<Word>& words, const std::vector<Line>& lines, size_t k, int step,
                 double x1, double x2, const std::vector<double>& starts,
                 const std::vector<double>& leads, bool& begins) {
  for (size_t n = k + static_cast<size_t>(step); n < lines.size(); n += static_cast<size_t>(step)) {
    const Line& o = lines[n];
    if (std::fabs(o.Middle() - lines[k].Middle()) >
        kLineStep * std::max(o.Height(), lines[k].Height())) {
      break;
    }
    for (size_t j : o.words) {
      const Word& u = words[j];
      if (u.x1 < x2 - kTouchIndent && u.x2 > x1 + kTouchIndent) return false;
      for (double x : starts) begins = begins || std::fabs(u.x1 - x) <= kTouchIndent;
      if (j == o.words.front()) {
        for (double x : leads) begins = begins || std::fabs(u.x1 - x) <= kTouchIndent;
      }
    }
  }
  return true;
}

// Whether a table cell ends before word `j` of line `k`, set closer to the
// next cell than a column gap: the word before it is broken by a hyphen and
// the lines beside leave the space between them clear, one below going on
// where a piece of the line up to the broken word begins (`before`, the
// indexes of their first words: the cell's next line, under its first
// word); or word `j` stands on another baseline than the one before (a cell
// set lower) and a line above begins a word where it begins (its cell's
// line before).
bool CellEnds(const std::vector<Glyph>& glyphs, const std::vector<Word>& words,
              const std::vector<Line>& lines, size_t k, size_t j, const std::vector<size_t>& before,
              bool shifted) {
  const Line& line = lines[k];
  const Word &last = words[line.words[j - 1]], &w = words[line.words[j]];
  // A suspended compound's hyphen goes on with a word in lower case
  // ("Sicherungs- oder"), however short the line below.
  const bool broken = BrokenAtEnd(glyphs, last) &&
                      !g_unichar_islower(g_utf8_get_char(glyphs[w.glyphs[0]].text.c_str()));
  if (!broken && !shifted) return false;
  // A cell's lines are set in one type: a piece in other type before it (a
  // term beside its description) begins no line of the cell.
  std::vector<double> cell, inner;
  for (size_t i : before) {
    if (words[line.words[i]].size == last.size) cell.push_back(words[line.words[i]].x1);
  }
  // A cell may also begin inside the piece, after a cell before it set a
  // word space away ("United States of America NASDAQ Stock Exch-" /
  // "ange"): a line below that begins under one of its words, with nothing
  // before it, is that cell's next line. Only in a row, which a column gap
  // parts further on, and after words as wide as a column's: a list's
  // item begins its lines after its bullet ("Wenn Sie das mysql- oder
  // postgres- Datenformat" / "folgt.").
  bool row = false;
  for (size_t i = j + 1; i < line.words.size() && !row; i++) {
    const Word &a = words[line.words[i - 1]], &b = words[line.words[i]];
    row = b.x1 - a.x2 > kColumnGap * std::max(a.Height(), b.Height());
  }
  const size_t first = before.empty() ? j : before.back();
  for (size_t i = first + kGutterWords; row && i < j; i++) {
    const Word& u = words[line.words[i]];
    if (u.size == last.size && u.x1 - words[line.words[first]].x1 >= kGutterWidth * line.Height()) {
      inner.push_back(u.x1);
    }
  }
  const std::vector<double> none, here = {w.x1};
  bool below = false, above = false;
  return ClearBeside(words, lines, k, 1, last.x2, w.x1, broken ? cell : none, broken ? inner : none,
                     below) &&
         ClearBeside(words, lines, k, -1, last.x2, w.x1, shifted ? here : none, none, above) &&
         ((broken && below) || (shifted && above));
}

void CutLine(const std::vector<Glyph>& glyphs, const std::vector<Word>& words,
             const std::vector<Line>& lines, size_t index, const std::vector<Gutter>& gutters,
             std::vector<Piece>& pieces) {
  const Line& line = lines[index];
  const bool justified = LooselyJustified(words, lines, index);
  const std::vector<bool> spaced = LetterSpaced(glyphs, words, line);
  std::vector<size_t> starts;  // the first words of the line's pieces
  const Word* last = nullptr;
  for (size_t j = 0; j < line.words.size(); j++) {
    const Word& w = words[line.words[j]];
    // Gaps are measured by the words beside them, so that type of another
    // size elsewhere on the line (the next column's) does not change them.
    const double h = last == nullptr ? 0 : std::max(last->Height(), w.Height());
    const double gap = last == nullptr ? 0 : w.x1 - pieces.back().x2;
    // A glyph set over a word (a callout's circle) does not go on with it.
    const bool over = last != nullptr && w.x1 < last->x2 - kCover * h;
    // Only where the words would run into one: a gutter of a space's width
    // reads no worse as one line than as two columns, unless a word broken
    // before it would go on across it.
    const bool gutter =
        last != nullptr && std::any_of(gutters.begin(), gutters.end(), [&](const Gutter& g) {
          return (gap <= kWordGap * h || g.broken) && std::fabs(w.x1 - g.x) <= kGutterAlign &&
                 last->x2 <= g.x + kGutterAlign;
        });
    const bool shifted = last != nullptr && Shifted(w, *last, gap);
    if (last == nullptr || (gap > kColumnGap * h && !justified) || gutter ||
        (gap > kWordGap * h && CellEnds(glyphs, words, lines, index, j, starts, shifted))) {
      pieces.push_back({index, w.x1, w.x2, w.y1, w.y2, {}});
      starts.push_back(j);
    } else if (!spaced[j] &&
               (gap > kWordGap * h || over || IsMark(w, *last) || IsMark(*last, w) || shifted)) {
      pieces.back().text += ' ';
    }
    // A piece is as high as its own words: a word of another column on
    // the line may sit a little higher or lower.
    Piece& p = pieces.back();
    for (size_t g : w.glyphs) p.text += glyphs[g].text;
    p.x2 = std::max(p.x2, w.x2);
    p.top = std::min(p.top, w.y1);
    p.bottom = std::max(p.bottom, w.y2);
    if (w.glyphs.size() > p.longest) {
      p.size = w.size;
      p.longest = w.glyphs.size();
    }
    last = &w;
  }
}

size_t Root(std::vector<size_t>& parent, size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// Whether the piece is one word ending in a hyphen after a letter.
bool BrokenWord(const Piece& p) {
  if (p.text.size() < 2 || p.text.back() != '-' || p.text.find(' ') != std::string::npos) {
    return false;
  }
  const char* end = p.text.c_str() + p.text.size() - 1;
  return g_unichar_isalpha(g_utf8_get_char(g_utf8_find_prev_char(p.text.c_str(), end)));
}

// A table cell's line of single words stretched apart by wide spaces, its
// last one broken by a hyphen ("Job Num-" / "ber", "Position der Dynamik-"
// / "Bezeichnung relativ zum"): its pieces go into one block with the
// cell's next line, which begins under its first word, not under the
// broken one, and stays between the line's edges; the next line either
// reaches into every space of the line (one loose paragraph) or, under
// two words, ends before the broken one (the cell's short last line).
void JoinCellLine(const std::vector<Piece>& pieces, std::vector<size_t>& parent) {
  for (size_t i = 1; i < pieces.size(); i++) {
    const Piece& p = pieces[i];
    if (!BrokenWord(p)) continue;
    // The pieces of the lines below within a line step.
    const double h = p.bottom - p.top, middle = (p.top + p.bottom) / 2;
    std::vector<size_t> below;
    for (size_t q = i + 1; q < pieces.size(); q++) {
      const double d = (pieces[q].top + pieces[q].bottom) / 2 - middle;
      if (d > 2 * kLineStep * h) break;
      if (pieces[q].line != p.line && d > 0 && d <= kLineStep * h) below.push_back(q);
    }
    if (below.empty()) continue;
    bool under = false;  // a line of the broken word's own below it
    for (size_t q : below) under = under || std::fabs(pieces[q].x1 - p.x1) <= kTouchIndent;
    if (under) continue;
    for (size_t j = i; j-- > 0 && pieces[j].line == p.line;) {
      const Piece& b = pieces[j];
      if (b.text.find(' ') != std::string::npos) break;
      bool begins = false, inside = true, reaches = true, before = true;
      for (size_t q : below) {
        const Piece& n = pieces[q];
        if (n.x2 <= b.x1 - kTouchIndent || n.x1 >= p.x2 + kTouchIndent) continue;
        begins = begins || std::fabs(n.x1 - b.x1) <= kTouchIndent;
        inside = inside && n.x1 >= b.x1 - kTouchIndent && n.x2 <= p.x2 + kTouchIndent;
        before = before && n.x2 < p.x1;
      }
      for (size_t k = j; k < i && reaches; k++) {
        bool reached = false;
        for (size_t q : below) {
          reached = reached || (pieces[q].x1 < pieces[k + 1].x1 - kTouchIndent &&
                                pieces[q].x2 > pieces[k].x2 + kTouchIndent);
        }
        reaches = reached;
      }
      if (begins) {
        if (inside && (reaches || (before && j + 1 == i))) {
          for (size_t k = j + 1; k <= i; k++) parent[Root(parent, k)] = Root(parent, j);
        }
        break;
      }
    }
  }
}

}  // namespace

std::vector<TextBlock> AssembleBlocks(const std::vector<Glyph>& glyphs) {
  const std::vector<Word> words = Words(glyphs);
  const std::vector<Line> lines = Lines(glyphs, words);
  std::vector<Piece> pieces;  // in line order, each line's from left to right
  const std::vector<std::vector<Gutter>> gutters = Gutters(glyphs, words, lines);
  for (size_t k = 0; k < lines.size(); k++) CutLine(glyphs, words, lines, k, gutters[k], pieces);

  std::vector<size_t> parent(pieces.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (size_t a = 0; a < pieces.size(); a++) {
    const Piece& p = pieces[a];
    const double middle = (p.top + p.bottom) / 2;
    for (size_t b = a + 1; b < pieces.size() && b - a <= kMostPiecesTried; b++) {
      const Piece& q = pieces[b];
      if (q.line == p.line) continue;
      const double step = kLineStep * std::max(p.bottom - p.top, q.bottom - q.top);
      // A cell of a row set higher than a piece before it on its line may
      // still follow: the search ends at a piece beyond the step only where
      // no later one of its line stands higher, within it.
      const double at = (q.top + q.bottom) / 2;
      if (at - middle > step) {
        bool higher = false;
        for (size_t c = b + 1; c < pieces.size() && pieces[c].line == q.line && !higher; c++) {
          const double m = (pieces[c].top + pieces[c].bottom) / 2;
          higher = m < at - kSamePlace * (q.bottom - q.top) && m - middle <= step;
        }
        if (higher) continue;
        break;
      }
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

  JoinCellLine(pieces, parent);

  // A definition list's description whose first line ends in a hyphen,
  // with its last word's rest set on the next line under the term (a
  // hanging indent, at the term's left edge or further in: "Paket.upstart
  // (dep-" / "recated)"): the description's line, a block of its own, goes
  // with the term's block, so the word is joined. Only a line alone in its
  // block, beside a narrower term or one in another size: a column or a
  // table cell that goes on below its own line keeps to itself, and so does
  // a line's last piece set apart by a wide space.
  {
    std::vector<size_t> count(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); i++) count[Root(parent, i)]++;
    for (size_t i = 1; i < pieces.size(); i++) {
      const Piece& p = pieces[i];
      if (p.text.empty() || p.text.back() != '-') continue;
      // The description's pieces on this line, all of its block.
      const size_t root = Root(parent, i);
      size_t first = i, own = 1;
      for (size_t k = i; k-- > 0 && pieces[k].line == p.line;) {
        if (Root(parent, k) != root) break;
        first = k;
        own++;
      }
      if (count[root] != own || first == 0) continue;
      // The term before it, on its line or set in other type beside it (a
      // line of its own that shares most of its height), which may be
      // pieces of its own ("Paket.upstart" "-x3").
      const Piece& t = pieces[first - 1];
      const double h = p.bottom - p.top;
      if (t.line != p.line &&
          (t.x2 >= pieces[first].x1 ||
           std::min(t.bottom, p.bottom) - std::max(t.top, p.top) < kSameLine * h)) {
        continue;
      }
      const size_t term = Root(parent, first - 1);
      double termX1 = t.x1;
      for (size_t k = first - 1; k-- > 0 && pieces[k].line == t.line;) {
        if (Root(parent, k) == term) termX1 = pieces[k].x1;
      }
      // A term wider than its description is one only in a size of its own
      // (a symbol's name beside its use): a line's last piece set apart by
      // a wide space is none.
      const bool ownType = std::fabs(t.size - p.size) > kSamePlace * std::max(t.size, p.size);
      if (t.x2 - termX1 >= p.x2 - pieces[first].x1 && !ownType) continue;
      for (size_t k = i + 1; k < pieces.size() && pieces[k].line <= p.line + 1; k++) {
        const Piece& q = pieces[k];
        // The term's block's piece on it: another column's (a symbol) aside.
        if (q.line != p.line + 1 || Root(parent, k) != term) continue;
        if (q.x1 >= termX1 - kTouchIndent && q.x1 < t.x2 && q.x2 < pieces[first].x1 &&
            q.top - p.bottom < kHangingStep * h) {
          parent[root] = term;
        }
        break;
      }
    }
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

  std::vector<TextBlock> out;
  for (const Block& b : blocks) {
    TextBlock t;
    t.top = b.top;
    t.left = b.left;
    t.bottom = pieces[b.pieces[0]].bottom;
    t.right = pieces[b.pieces[0]].x2;
    for (size_t k = 0; k < b.pieces.size(); k++) {
      const Piece& p = pieces[b.pieces[k]];
      const bool sameLine = k > 0 && p.line == pieces[b.pieces[k - 1]].line;
      if (k > 0) t.text += sameLine ? " " : "\n";
      if (!sameLine) t.lines++;
      if (!sameLine) t.lineBoxes.push_back({p.top, p.bottom});
      t.lineBoxes.back().first = std::min(t.lineBoxes.back().first, p.top);
      t.lineBoxes.back().second = std::max(t.lineBoxes.back().second, p.bottom);
      t.text += p.text;
      t.bottom = std::max(t.bottom, p.bottom);
      t.right = std::max(t.right, p.x2);
    }
    out.push_back(std::move(t));
  }
  return out;
}

std::string JoinBlocks(const std::vector<TextBlock>& blocks) {
  std::string text;
  for (const TextBlock& b : blocks) {
    if (!text.empty()) text += "\n\n";
    text += b.text;
  }
  return text;
}

std::string AssembleText(const std::vector<Glyph>& glyphs) {
  return JoinBlocks(AssembleBlocks(glyphs));
}

std::vector<std::string> LinesAcross(const std::vector<Glyph>& glyphs, std::vector<double>* lefts) {
  const std::vector<Word> words = Words(glyphs);
  const std::vector<Line> lines = Lines(glyphs, words);
  std::vector<Piece> pieces;
  const std::vector<std::vector<Gutter>> gutters = Gutters(glyphs, words, lines);
  for (size_t k = 0; k < lines.size(); k++) CutLine(glyphs, words, lines, k, gutters[k], pieces);
  std::vector<std::string> out(lines.size());
  if (lefts != nullptr) lefts->assign(lines.size(), 0);
  for (const Piece& p : pieces) {
    if (lefts != nullptr && out[p.line].empty()) (*lefts)[p.line] = p.x1;
    out[p.line] += (out[p.line].empty() ? "" : "\t") + p.text;
  }
  return out;
}

// A title page's title is set in type at least this many tenths of the
// page's most common size: 1.2 times, where a heading is 1.2 to 2.5 times.
constexpr long kTitleSizeTenths = 12;
// Its glyphs are those of at least 19 twentieths of the largest size, as a
// title set in one size reads a little apart after rounding.
constexpr long kLargestTwentieths = 19;
// A smaller glyph is beside the title where it shares half its height
// with a title glyph and stands within 0.3 of that glyph's height of it.
constexpr double kBesideHeight = 0.5;
constexpr double kBesideGap = 0.3;
// A title has at least 3 letters (no lone initial) and at most 160
// characters (not a page set in large type).
constexpr size_t kTitleLetters = 3;
constexpr long kTitleLength = 160;

namespace {

// Letter sizes to a tenth of a point, counted by glyphs that are letters.
void CountSizes(const std::vector<Glyph>& glyphs, std::map<long, size_t>& sizes) {
  for (const Glyph& g : glyphs) {
    if (g.size > 0 && g_unichar_isalpha(g_utf8_get_char(g.text.c_str()))) {
      sizes[std::lround(g.size * 10)]++;
    }
  }
}

long MostCommon(const std::map<long, size_t>& sizes) {
  if (sizes.empty()) return 0;
  return std::max_element(sizes.begin(), sizes.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

}  // namespace

std::string LargestText(const std::vector<Glyph>& glyphs, double bodySize) {
  std::map<long, size_t> sizes;
  CountSizes(glyphs, sizes);
  if (sizes.empty()) return "";
  const long largest = sizes.rbegin()->first;
  // Larger than the page's common type, or than the book's body text where
  // the title is the page's common type (a title page of a title and a
  // shorter subtitle).
  long common = sizes.size() < 2 ? largest : MostCommon(sizes);
  const long body = std::lround(bodySize * 10);
  if (body > 0) common = std::min(common, body);
  if (largest * 10 < common * kTitleSizeTenths) return "";
  // The glyphs in the largest type, and the smaller ones set beside them on
  // their line, as a logo's raised letter is.
  std::vector<const Glyph*> large;
  for (const Glyph& g : glyphs) {
    if (std::lround(g.size * 10) * 20 >= largest * kLargestTwentieths) large.push_back(&g);
  }
  std::vector<Glyph> title;
  for (const Glyph& g : glyphs) {
    bool beside = false;
    for (const Glyph* t : large) {
      const double h = t->y2 - t->y1;
      const double shared = std::min(g.y2, t->y2) - std::max(g.y1, t->y1);
      beside = beside || t == &g ||
               (shared >= kBesideHeight * (g.y2 - g.y1) && g.x1 < t->x2 + kBesideGap * h &&
                g.x2 > t->x1 - kBesideGap * h);
      if (beside) break;
    }
    if (beside) title.push_back(g);
  }
  std::string text = PrintedTitle(AssembleText(title));
  // A footnote's mark after the title (an asterisk, a dagger) is none of it.
  while (!text.empty()) {
    const gchar* last = g_utf8_find_prev_char(text.c_str(), text.c_str() + text.size());
    const gunichar c = g_utf8_get_char(last);
    const GUnicodeType type = g_unichar_type(c);
    const bool mark = type == G_UNICODE_MATH_SYMBOL || type == G_UNICODE_OTHER_SYMBOL || c == '*' ||
                      c == 0x2020 || c == 0x2021;
    if (!mark && !g_unichar_isspace(c)) break;
    text.resize(static_cast<size_t>(last - text.c_str()));
  }
  size_t letters = 0;
  for (const gchar* p = text.c_str(); *p != 0; p = g_utf8_next_char(p)) {
    letters += g_unichar_isalpha(g_utf8_get_char(p)) ? 1 : 0;
  }
  // A title, not a page of large type or a lone initial.
  return letters >= kTitleLetters && g_utf8_strlen(text.c_str(), -1) <= kTitleLength ? text : "";
}

LaidOutBook LayOut(const PdfFile& pdf) {
  LaidOutBook book;
  book.info = pdf.Info();
  const int count = book.info.pages;
  book.pages.resize(static_cast<size_t>(count));
  const size_t firstPart = FirstPartPages(static_cast<size_t>(count));
  // The book's body text size, from its first pages.
  constexpr size_t kBodyPages = 50;
  std::map<long, size_t> sizes;
  std::vector<Glyph> titleGlyphs;
  for (int i = 0; i < count; i++) {
    const PdfPage read = pdf.Page(i);
    if (!read.read) continue;
    LaidOutPage& p = book.pages[static_cast<size_t>(i)];
    p.label = read.label;
    p.height = read.height;
    const TurnedGlyphs turned = TurnUpright(read.glyphs);
    p.blocks = AssembleBlocks(turned.glyphs[0]);
    for (int d = 1; d < 4; d++) {
      if (turned.glyphs[d].empty()) continue;
      TextBlock b;
      b.text = AssembleText(turned.glyphs[d]);
      p.turned.push_back(std::move(b));
      p.rotated += turned.glyphs[d].size();
    }
    p.slanted = turned.slanted;
    if (static_cast<size_t>(i) < firstPart) p.across = LinesAcross(turned.glyphs[0], &p.acrossLeft);
    if (book.titlePage == 0 && !turned.glyphs[0].empty()) {
      book.titlePage = i + 1;
      titleGlyphs = turned.glyphs[0];
    }
    if (static_cast<size_t>(i) < kBodyPages) CountSizes(turned.glyphs[0], sizes);
  }
  if (book.titlePage > 0) {
    book.titleText = LargestText(titleGlyphs, static_cast<double>(MostCommon(sizes)) / 10);
  }
  return book;
}

}  // namespace bookindex
