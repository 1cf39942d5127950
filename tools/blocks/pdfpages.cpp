// Writing and reading the map from printed page to PDF page.

#include "pdfpages.h"

#include <set>

#include "blocks.h"
#include "messages.h"

namespace blocks {

std::string PdfPagesText(const std::vector<int>& printed) {
  std::string text;
  std::set<int> linked;
  for (size_t i = 0; i < printed.size(); i++) {
    const int page = printed[i];
    // The range is tested before the insert, so only pages that get a line enter the set. For {0,
    // 1, 2, 2} the text is "1 2\n2 3\n": the first page is out of range, the last repeats 2.
    if (page < 1 || page >= kPageLimit || !linked.insert(page).second) continue;
    text += std::to_string(page) + " " + std::to_string(i + 1) + "\n";
  }
  return text;
}

// A decimal number as the map writes it, no leading zero, at most nine
// digits; moves `at` past it.
static bool Number(const std::string& line, size_t& at, int& value) {
  const size_t start = at;
  value = 0;
  // Nine digits at most keep the value within an int. A tenth digit stays unread and fails the
  // caller's test for the space or the line end.
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - start < 9) {
    value = value * 10 + (line[at++] - '0');
  }
  // A lone "0" passes here and is left to the caller's range checks; "07" and an empty number
  // fail.
  return at > start && !(line[start] == '0' && at - start > 1);
}

// Stops at the first faulty line; `links` then still holds the pairs read before it, so it is of
// use only when the result is true.
bool ParsePdfPages(const std::string& text, std::vector<PdfPageLink>& links, std::string& error) {
  links.clear();
  std::set<int> seen;
  size_t start = 0;
  for (int line = 1; start < text.size(); line++) {
    const size_t end = text.find('\n', start);
    const std::string l = text.substr(start, end == std::string::npos ? end : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    size_t at = 0;
    PdfPageLink link;
    // The order matters: the length is tested before l[at++] reads the space and steps over it. A
    // last line without its line end is refused too, since "12 34" may be what is left of "12
    // 345".
    if (!Number(l, at, link.printed) || at >= l.size() || l[at++] != ' ' ||
        !Number(l, at, link.pdfPage) || at != l.size() || end == std::string::npos) {
      error = Format(
          "line %d is no \"PRINTED PDFPAGE\" line (two decimal numbers, one space between, a "
          "line end after)",
          line);
      return false;
    }
    if (link.printed < 1 || link.printed >= kPageLimit) {
      error = Format("line %d: printed page %d is not within 1 to %d", line, link.printed,
                     kPageLimit - 1);
      return false;
    }
    if (link.pdfPage < 1) {
      error = Format("line %d: PDF page 0: the first PDF page is 1", line);
      return false;
    }
    // Strictly ascending, so a repeated PDF page is refused as well. PdfPagesText meets this by
    // going through the pages in order.
    if (!links.empty() && link.pdfPage <= links.back().pdfPage) {
      error = Format("line %d: PDF page %d after PDF page %d; the lines go by PDF page", line,
                     link.pdfPage, links.back().pdfPage);
      return false;
    }
    if (!seen.insert(link.printed).second) {
      error = Format("line %d: printed page %d again; only its first PDF page has a line", line,
                     link.printed);
      return false;
    }
    links.push_back(link);
  }
  return true;
}

}  // namespace blocks
