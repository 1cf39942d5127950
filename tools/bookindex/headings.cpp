// The fifth stage: choosing between a PDF's outline and its printed contents.

#include "headings.h"

#include <algorithm>
#include <map>
#include <set>

#include "messages.h"

namespace bookindex {

using blocks::Format;

namespace {

// An outline of fewer entries may be a short book's own, even on one page.
constexpr size_t kLeastDegenerate = 3;
// An outline cut short gives way to the printed contents only where that
// holds at least four fifths of the outline's titles: the same book's.
constexpr size_t kSharedFifths = 4;

// The entries the contents block can show.
std::vector<const OutlineEntry*> Shown(const std::vector<OutlineEntry>& entries) {
  // The pointers lead into `entries`, which must outlive the result and not be changed meanwhile.
  std::vector<const OutlineEntry*> shown;
  for (const OutlineEntry& e : entries) {
    if (e.level >= 1 && e.level <= kDeepestLevel) shown.push_back(&e);
  }
  return shown;
}

int Deepest(const std::vector<const OutlineEntry*>& entries) {
  int deepest = 0;
  for (const OutlineEntry* e : entries) deepest = std::max(deepest, e->level);
  return deepest;
}

const char* Levels(int n) { return n == 1 ? "level" : "levels"; }

}  // namespace

// Returns the reason as a phrase for the summary, or an empty string when the outline can serve.
std::string DegenerateOutline(const std::vector<OutlineEntry>& outline) {
  const std::vector<const OutlineEntry*> shown = Shown(outline);
  if (shown.size() < kLeastDegenerate) return "";
  std::set<int> pages;
  std::map<std::string, size_t> titles;
  for (const OutlineEntry* e : shown) {
    pages.insert(e->page);
    titles[MatchKey(e->title)]++;
  }
  if (pages.size() == 1) {
    return Format("its %zu entries all lead to PDF page %d", shown.size(), *pages.begin());
  }
  const auto common =
      std::max_element(titles.begin(), titles.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  // More than half is needed: 3 of 5 entries with one title are too many, 2 of 4 are not. At least
  // three entries are left here, so `common` points to a real title.
  if (common->second * 2 > shown.size()) {
    std::string title;
    // The key serves only for comparing; the message shows the title of the last entry that has
    // this key.
    for (const OutlineEntry* e : shown) {
      if (MatchKey(e->title) == common->first) title = PrintedTitle(e->title);
    }
    return Format("%zu of its %zu entries are titled \"%s\"", common->second, shown.size(),
                  title.c_str());
  }
  return "";
}

// The outline is kept unless it is empty, degenerate or cut short, and without usable printed
// contents it is kept even when degenerate. Whenever the printed headings are taken, `leftOut`
// must be set with them.
HeadingsChoice ChooseHeadings(const std::vector<OutlineEntry>& outline,
                              const std::vector<OutlineEntry>& printed, int first, int last,
                              int frontMatter) {
  HeadingsChoice c;
  // Both tests are needed: contents pages may be found and still yield no entry, when the pages of
  // all their entries are roman or can't be placed.
  const bool contents = first > 0 && !printed.empty();
  // The front matter's entries are added back, so the count is closer to what the reader sees on
  // those pages.
  const std::string pages =
      contents ? Format("the printed contents, PDF pages %d to %d (%zu entries)", first, last,
                        printed.size() + static_cast<size_t>(frontMatter))
               : "";
  if (outline.empty()) {
    if (!contents) {
      c.from =
          "none: the PDF has no outline and no printed contents page was found, so the result "
          "list shows no chapter lines; --headings FILE gives them";
      return c;
    }
    c.headings = printed;
    c.leftOut = frontMatter;
    c.from = pages + ", as the PDF has no outline; --headings FILE gives others";
    return c;
  }
  c.headings = outline;
  c.from = "the PDF's outline";
  if (!contents) return c;
  const std::string degenerate = DegenerateOutline(outline);
  if (!degenerate.empty()) {
    c.headings = printed;
    c.leftOut = frontMatter;
    c.from = pages + ", as the PDF's outline is no contents: " + degenerate;
    return c;
  }
  // An outline cut short: fewer levels than the printed contents, which
  // holds most of the outline's titles too (so it is the same book's).
  const std::vector<const OutlineEntry*> own = Shown(outline), listed = Shown(printed);
  const int ownDepth = Deepest(own), listedDepth = Deepest(listed);
  // The printed contents must be both deeper and longer; a deeper list with no more entries leaves
  // the outline in place.
  if (listedDepth <= ownDepth || listed.size() <= own.size()) return c;
  std::set<std::string> keys;
  // Numbers are taken off on both sides, so that "2.1 Begriffe" in the contents matches "Begriffe"
  // in the outline.
  for (const OutlineEntry* e : listed) keys.insert(MatchKey(TitleWithoutNumber(e->title)));
  size_t found = 0;
  for (const OutlineEntry* e : own) found += keys.count(MatchKey(TitleWithoutNumber(e->title)));
  // Four fifths in whole numbers: of 10 outline titles 8 must be found (40 against 40), while 7
  // (35) keep the outline. An outline without any entry to show passes with 0 against 0 and gives
  // way.
  if (found * 5 < own.size() * kSharedFifths) return c;
  c.headings = printed;
  c.leftOut = frontMatter;
  c.from = pages + Format(
                       ", as the PDF's outline goes %d %s deep (%zu entries) and the printed "
                       "contents %d",
                       ownDepth, Levels(ownDepth), own.size(), listedDepth);
  return c;
}

// Splits the pages into the parallel lists that ReadContentsPages takes, one element per page in
// PDF order, as positions and labels are matched by index. The left edges matter only where no
// entry carries a number.
HeadingsChoice PdfHeadings(const std::vector<OutlineEntry>& outline,
                           const std::vector<LaidOutPage>& pages, const MarginReading& margins) {
  std::vector<std::vector<std::string>> lines;
  std::vector<std::vector<double>> lefts;
  std::vector<std::string> labels;
  for (const LaidOutPage& p : pages) {
    lines.push_back(p.across);
    lefts.push_back(p.acrossLeft);
    labels.push_back(p.label);
  }
  int first = 0, last = 0, frontMatter = 0;
  // When no contents page is found, `first` comes back as 0, which ChooseHeadings takes as having
  // no printed contents.
  const std::vector<OutlineEntry> printed =
      ReadContentsPages(lines, margins.whole, labels, first, last, &frontMatter, &lefts);
  return ChooseHeadings(outline, printed, first, last, frontMatter);
}

}  // namespace bookindex
