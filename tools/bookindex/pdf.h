// Reading a PDF through poppler's pdftotext and mupdf's mutool.
#pragma once

#include <string>
#include <vector>

#include "outline.h"

namespace bookindex {

// Runs a program (looked up on PATH) and collects its standard output; its
// standard error goes to ours. False with `error` when it cannot be run or
// does not exit with 0.
bool RunCapture(const std::vector<std::string>& argv, std::string& output, std::string& error);

// The UTF-8 texts of a PDF's pages, in reading order (pdftotext -raw) or
// in their layout (pdftotext -layout), which also keeps line ends.
bool PdfPages(const std::string& pdf, bool layout, std::vector<std::string>& pages,
              std::string& error);

// The PDF's outline, pages as PDF page indexes; `skipped` counts entries
// that lead to no page.
bool PdfOutline(const std::string& pdf, std::vector<OutlineEntry>& entries, int& skipped,
                std::string& error);

}  // namespace bookindex
