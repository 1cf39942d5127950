// The fifth stage: which headings a PDF gets: its outline, or the contents
// it prints where the outline is missing or poor.
#pragma once

#include <string>
#include <vector>

#include "contents_pages.h"
#include "layout.h"
#include "margins.h"
#include "outline.h"

namespace bookindex {

struct HeadingsChoice {
  std::vector<OutlineEntry> headings;
  std::string from;  // which were taken and why, for the summary
  int leftOut = 0;   // entries of the printed contents taken that lead to front matter
};

// Why an outline is no contents of the book: its entries (3 or more) all
// lead to one page, or most of them share one title ("Example slide"), as
// slide and office tools write them. Empty for an outline that may be one.
std::string DegenerateOutline(const std::vector<OutlineEntry>& outline);

// The headings of a PDF from its `outline` and the entries of its printed
// contents pages (ReadContentsPages: `printed`, on PDF pages `first` to
// `last`, 0 for none). The outline is taken unless it is missing, is
// degenerate, or is shallower than the printed contents (chapters only
// where the contents page lists sections too) while the printed contents
// holds most of its titles: then the printed contents is, with its
// `frontMatter` entries (on roman pages, not among `printed`) left out.
HeadingsChoice ChooseHeadings(const std::vector<OutlineEntry>& outline,
                              const std::vector<OutlineEntry>& printed, int first, int last,
                              int frontMatter = 0);

// A PDF's headings: its outline, or the entries its printed contents pages
// list (ReadContentsPages, from the pages' lines across and whole texts),
// as ChooseHeadings decides.
HeadingsChoice PdfHeadings(const std::vector<OutlineEntry>& outline,
                           const std::vector<LaidOutPage>& pages, const MarginReading& margins);

}  // namespace bookindex
