// Putting a page's glyphs together into words, lines and blocks by where
// they stand, so that the text reads as the page does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pdf.h"
#include "rotation.h"

namespace bookindex {

// The page's text. Glyphs that follow each other touching on one line form
// words first, so that a word's letters stay together whatever stands
// near it; a small raised number (a footnote's mark) is a word of its own.
// Words whose boxes share most of their height and do not cover each other
// stand on one line (so raised and lowered letters of a logo stay with
// their line, and lines that overlap stay apart); on a line, a gap wider
// than a small part of the line's height separates words (but the even
// gaps of a word letter-spaced in capitals), and a wide gap separates
// pieces of different columns, as does a gutter however narrow (text lined
// up on its left edge over several lines beside other text). Pieces that
// overlap horizontally and follow each other at about one line's distance
// form a block (a column of body text, a margin note, a running head).
// Lines are separated by '\n', blocks by an empty line; blocks stand in the
// order of their tops, then of their left edges.
std::string AssembleText(const std::vector<Glyph>& glyphs);

// One block of AssembleText: its text (lines by '\n'), its number of lines
// and its box, y growing downwards.
struct TextBlock {
  std::string text;
  size_t lines = 0;
  double top = 0, bottom = 0, left = 0, right = 0;
  // Each line's top and bottom, from the top: the height of its type.
  std::vector<std::pair<double, double>> lineBoxes;
};

// The blocks AssembleText joins by empty lines, in its order.
std::vector<TextBlock> AssembleBlocks(const std::vector<Glyph>& glyphs);

// The blocks' texts joined by empty lines: AssembleText of their glyphs.
std::string JoinBlocks(const std::vector<TextBlock>& blocks);

// The page's lines from top to bottom, each across the whole page: its
// pieces as AssembleText cuts them, from left to right, separated by a tab.
// A printed contents page is read from these, where an entry's number, its
// title and its right-aligned page number stand apart.
// `lefts`, where given, gets each line's left edge (its first piece's).
std::vector<std::string> LinesAcross(const std::vector<Glyph>& glyphs,
                                     std::vector<double>* lefts = nullptr);

// The title page's title: the text set in the page's largest type, one
// line, where that type is larger than the page's most common one or than
// `bodySize`, the book's body text size in points (0 for unknown); empty
// otherwise (a page of body text, a page without letters).
std::string LargestText(const std::vector<Glyph>& glyphs, double bodySize = 0);

// A page laid out: its upright blocks with their boxes, from the top, and
// the lines read turned upright, one block for each direction, in the order
// 90, 180, 270 degrees. The margins stage decides which blocks are the
// page's head and foot, so the page's text is put together only there.
struct LaidOutPage {
  std::string label;
  double height = 0;
  std::vector<TextBlock> blocks;
  std::vector<TextBlock> turned;    // their text only
  std::vector<std::string> across;  // LinesAcross, only in the book's first part
                                    // (FirstPartPages), where a contents page stands
  std::vector<double> acrossLeft;   // each of those lines' left edge
  size_t rotated = 0;               // glyphs read in lines at 90, 180 or 270 degrees
  size_t slanted = 0;               // glyphs at other angles, left out
};

struct LaidOutBook {
  PdfInfo info;
  std::vector<LaidOutPage> pages;  // PDF position 1, 2, ...
  int titlePage = 0;               // the first page with upright text, by PDF position; 0 for none
  std::string titleText;           // its largest text (LargestText), UTF-8
};

// The second stage: every page of `pdf` laid out, one page read at a time.
LaidOutBook LayOut(const PdfFile& pdf);

}  // namespace bookindex
