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
  bool apart = false;  // the reader put a blank or a line end before it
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

// One block of AssembleText: its text (lines by '\n'), its number of lines
// and its box, y growing downwards.
struct TextBlock {
  std::string text;
  size_t lines = 0;
  double top = 0, bottom = 0, left = 0, right = 0;
};

// The blocks AssembleText joins by empty lines, in its order.
std::vector<TextBlock> AssembleBlocks(const std::vector<Glyph>& glyphs);

// The blocks' texts joined by empty lines: AssembleText of their glyphs.
std::string JoinBlocks(const std::vector<TextBlock>& blocks);

// The page's lines from top to bottom, each across the whole page: its
// pieces as AssembleText cuts them, from left to right, separated by a tab.
// A printed contents page is read from these, where an entry's number, its
// title and its right-aligned page number stand apart.
std::vector<std::string> LinesAcross(const std::vector<Glyph>& glyphs);

}  // namespace bookindex
