// The fifth stage's reading of a book's printed contents pages, for a PDF
// whose outline is missing or poor.
#pragma once

#include <string>
#include <vector>

#include "pdf.h"

namespace bookindex {

// The headings a book prints on its contents pages, for a PDF without an
// outline. `lines` are each page's lines across the page with their pieces
// separated by tabs (LinesAcross), `texts` the pages' texts, `labels` their
// labels (empty for none). An entry is a line whose page number stands
// apart at its end, after dotted leaders or in a column of its own, and a
// line before it without a page number that it completes (a title over two
// lines). The contents pages are the first run of pages with 3 entries or
// more in the book's first part. Levels come from the numbers ("2" a
// chapter, "2.3" a section, "2.3.1" a subsection), an entry without one is
// a chapter; printed pages become PDF positions by the labels, or by the
// offset under which most titles stand on the pages they name. Where no
// entry carries a number, levels come from the entries' indentation on
// their page (`lefts`, each line's left edge, where given): the indents
// in increasing order are levels 1, 2 and 3. Entries
// whose pages go back are left out, and so are those whose pages are roman
// ("Vorwort . . . ii"), front matter, which `frontMatter` counts. Empty with
// `first` 0 when no contents page is found; otherwise `first` and `last`
// are its PDF positions.
std::vector<OutlineEntry> ReadContentsPages(
    const std::vector<std::vector<std::string>>& lines, const std::vector<std::string>& texts,
    const std::vector<std::string>& labels, int& first, int& last, int* frontMatter = nullptr,
    const std::vector<std::vector<double>>* lefts = nullptr);

}  // namespace bookindex
