// The map from printed page to PDF page that bookindex writes beside the
// blocks, so that the web page can open the book's PDF at the page that
// prints a number: "PRINTED PDFPAGE\n" lines in the order of the PDF's pages.
#pragma once

#include <string>
#include <vector>

namespace blocks {

// The map's file name, in the folder of the blocks.
constexpr char kPdfPagesName[] = "pdfpages.txt";

struct PdfPageLink {
  int printed;  // the page the index gives, 1 .. kPageLimit - 1
  int pdfPage;  // its position in the PDF, from 1
};

// The map of a PDF whose page i + 1 gives its words to page printed[i]: a
// line for each page numbered within the index's pages, the first only of
// pages that give the same number.
std::string PdfPagesText(const std::vector<int>& printed);

// The links of a map's text. False with `error` ("line N ...": the line and
// what is wrong with it) where a line is no such pair, a number is out of
// range, the PDF pages do not go forward or a printed page comes again.
bool ParsePdfPages(const std::string& text, std::vector<PdfPageLink>& links, std::string& error);

}  // namespace blocks
