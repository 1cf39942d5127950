// Text set at right angles (a landscape table, a rotated caption, a page
// turned by its /Rotate): its glyphs turned upright, so that the layout
// reads their lines as it reads the page's own.
#pragma once

#include <vector>

#include "pdf.h"

namespace bookindex {

// The glyphs of one reading direction, turned so that they read from left
// to right with y growing downwards: 0 as the page stands, 1 reading
// downwards, 2 upside down, 3 reading upwards.
struct TurnedGlyphs {
  std::vector<Glyph> glyphs[4];
  size_t slanted = 0;  // glyphs of text at other angles (a watermark), left out
};

// Sorts a page's glyphs by the direction they read in. A direction is seen
// from the glyphs that follow each other within one of the reader's words;
// a glyph alone takes the direction of a word it touches or of the word
// before it. The reader cuts
// text at other angles into short words, each a little across from the one
// before: such a chain of words is
// slanted text and left out.
TurnedGlyphs TurnUpright(const std::vector<Glyph>& glyphs);

}  // namespace bookindex
