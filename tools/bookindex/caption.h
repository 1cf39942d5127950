// The window caption when none is given: from the PDF's title, the title
// page, the first heading or the file name.
#pragma once

#include <string>
#include <vector>

#include "layout.h"
#include "pdf.h"

namespace bookindex {

// The title page's title: the text set in the page's largest type, one
// line, where that type is larger than the page's most common one; empty
// otherwise (a page of body text, a page without letters).
std::string LargestText(const std::vector<Glyph>& glyphs);

// Which language a text is written in, by its common short words: 'd' for
// German, 'e' for English, 0 where neither has more.
char TextLanguage(const std::string& utf8);

// The caption when none is given, PdfCaption of, in this order: the PDF's
// title and author; the title page's largest text (book.titleText) where
// the title is empty, a file name, or in English on a German title page;
// the first heading (without its number); the PDF's file name without
// ".pdf". The title page counts where it comes before the first heading's
// page (`firstHeadingPage`, a PDF position; 0 when not known) or is that
// page. `from` says which was taken and why, for the summary.
std::string DefaultCaption(const PdfBook& book, const std::string& firstHeading,
                           const std::string& path, std::string& from, int firstHeadingPage = 0);

}  // namespace bookindex
