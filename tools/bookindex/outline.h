// The book's headings: read from a PDF outline or a headings file, then
// numbered, limited to three levels and put into Windows-1252.
#pragma once

#include <string>
#include <vector>

#include "blocks.h"

namespace bookindex {

// One heading as read: its depth (1 for a chapter), its page and its title
// in UTF-8. Outline pages are PDF page indexes (from 1); headings file
// pages are printed pages.
struct OutlineEntry {
  int level;
  int page;
  std::string title;
};

// Reads the text that `mutool show FILE outline` prints: one line per entry,
// a marker character, one tab per level, the title in double quotes with C
// escapes, a tab and the target ("#page=N..." or "#N..."). Entries without
// a page target are skipped and counted in `skipped`. False with `error` on
// a line of another form.
bool ParseMutoolOutline(const std::string& text, std::vector<OutlineEntry>& entries, int& skipped,
                        std::string& error);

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
// unless their titles begin with a number already, controls turned into
// spaces and text put into Windows-1252.
std::vector<blocks::Heading> MakeHeadings(const std::vector<OutlineEntry>& entries,
                                          const HeadingOptions& options, HeadingReport& report);

// True when a title begins with a number such as "2", "2." or "2.3.1"
// followed by a space.
bool HasNumber(const std::string& title);

}  // namespace bookindex
