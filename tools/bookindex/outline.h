// The book's headings: read from a PDF outline or a headings file, then
// numbered, limited to three levels and put into Windows-1252.
#pragma once

#include <string>
#include <vector>

#include "blocks.h"
#include "pdf.h"
#include "text_rules.h"

namespace bookindex {

// The contents block shows chapters, sections and subsections: levels 1 to
// this one; deeper entries are left out.
constexpr int kDeepestLevel = 3;

// Reads a headings file: UTF-8 lines "page<TAB>level<TAB>heading", level 1
// to 3, pages from 1 to 1799 and never decreasing, a section only after a
// chapter and a subsection only after a section; empty lines and lines
// beginning with '#' are skipped. False with `error` naming the line on
// anything else.
bool ParseHeadingsFile(const std::string& text, std::vector<OutlineEntry>& entries,
                       std::string& error);

struct HeadingOptions {
  bool numbering = true;                // add "2.3.1 " where a title has no number
  std::vector<std::string> unnumbered;  // titles (UTF-8) that get no number
};

struct HeadingReport {
  int deeper = 0;    // entries below level 3, left out
  int replaced = 0;  // characters outside Windows-1252, shown as '?'
  int numbered = 0;  // headings given a number
};

// The headings of the contents block, in the order given: levels deeper
// than 3 dropped, numbered by the chapter, section and subsection in force
// unless their titles begin with a number already (LeadingNumber), controls turned into
// spaces and text put into Windows-1252.
std::vector<blocks::Heading> MakeHeadings(const std::vector<OutlineEntry>& entries,
                                          const HeadingOptions& options, HeadingReport& report);

// The entries of a PDF outline numbered as the book numbers them. A title
// that begins with its number ("1 Einleitung", "2.3 Felder", "IV Anhang",
// "A Tabellen") keeps it. Otherwise the page the entry leads to (`pages`,
// by PDF position) is looked at: a title printed there after a number gets
// that number, a title printed there without one stays as it is. A title
// not found on its page is counted on from the heading before it once the
// book numbers its headings, and stays as it is before that. So front
// matter before the first numbered chapter is never numbered. Titles in
// `options.unnumbered` stay as they are; levels deeper than 3 are left
// for MakeHeadings to drop.
std::vector<OutlineEntry> NumberOutline(const std::vector<OutlineEntry>& entries,
                                        const std::vector<std::string>& pages,
                                        const HeadingOptions& options, HeadingReport& report);

// Empty when the pages of the entries of levels 1 to 3 never decrease;
// otherwise a message naming the entries where they go back and saying how
// to give the headings by hand.
std::string OutlineGoesBack(const std::vector<OutlineEntry>& entries);

}  // namespace bookindex
