// Putting a page's glyphs together into words, lines and blocks by where
// they stand, so that the text reads as the page does.
#pragma once

#include <string>
#include <vector>

namespace bookindex {

// One glyph as the PDF places it: its characters (UTF-8, one character and
// any combining marks that go with it), its box in points, y growing
// downwards, and its font size (0 when not known). Glyphs are given in the
// order the PDF reader hands them over, in which a word's letters follow
// each other.
struct Glyph {
  std::string text;
  double x1, y1, x2, y2;
  double size = 0;
};

// The page's text. Glyphs that follow each other touching on one line form
// words first, so that a word's letters stay together whatever stands
// near it; a small raised number (a footnote's mark) is a word of its own.
// Words whose boxes share most of their height and do not cover each other
// stand on one line (so raised and lowered letters of a logo stay with
// their line, and lines that overlap stay apart); on a line, a gap wider
// than a small part of the line's height separates words, and a wide gap
// separates pieces of different columns. Pieces that overlap horizontally
// and follow each other at about one line's distance form a block (a
// column of body text, a margin note, a running head). Lines are separated
// by '\n', blocks by an empty line; blocks stand in the order of their
// tops, then of their left edges.
std::string AssembleText(const std::vector<Glyph>& glyphs);

// The page's lines from top to bottom, each across the whole page: its
// pieces as AssembleText cuts them, from left to right, separated by a tab.
// A printed contents page is read from these, where an entry's number, its
// title and its right-aligned page number stand apart.
std::vector<std::string> LinesAcross(const std::vector<Glyph>& glyphs);

}  // namespace bookindex
