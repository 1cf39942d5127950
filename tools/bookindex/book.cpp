// Building the book's blocks from its pages and headings, and writing them.

#include "book.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "blocks.h"
#include "cp1252.h"
#include "files.h"
#include "messages.h"
#include "wordlist.h"

namespace bookindex {

using blocks::Format;
using blocks::Quote;

std::vector<std::string> SplitPages(const std::string& text) {
  std::vector<std::string> pages;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\f', start);
    if (end == std::string::npos) end = text.size();
    pages.push_back(text.substr(start, end - start));
    // Steps over the form feed, or past the end after the last page, which stops the loop.
    // "a\f\fb\f" gives "a", "" and "b": an empty page in the middle stays, so later pages keep
    // their index.
    start = end + 1;
  }
  return pages;
}

/* ------------------------------------------------------------ building */

static bool BuildWords(const BookInput& input, const PageMap& map, BookOutput& out,
                       std::string& error) {
  WordList list;
  for (size_t i = 0; i < input.pages.size(); i++) {
    const int index = static_cast<int>(i) + 1;
    const int page = map.Printed(index);
    std::vector<std::string> words = PageWords(input.pages[i], &out.tokens);
    // Pages without words leave before the number checks, so a blank page is neither counted as
    // left out nor refused for a number past the limit.
    if (words.empty()) continue;
    if (page < 1) {
      out.pagesBeforeFirst++;
      continue;
    }
    if (page >= blocks::kPageLimit) {
      error = Format(
          "word index: page index %d is printed page %d, not below %d, where the "
          "word index ends (first word on it: %s)",
          index, page, blocks::kPageLimit, Quote(words[0]).c_str());
      return false;
    }
    for (const std::string& w : words) list.Add(w, page);
  }
  // Words on pages below 1 never reach the list, so a text whose words all stand there ends here
  // too.
  if (list.Occurrences() == 0) {
    error = "word index: no index word in the text: a block needs at least one record";
    return false;
  }
  return blocks::BuildWordIndex(list.Entries(), out.wordIndex, error);
}

static bool BuildContentsBlock(const BookInput& input, const PageMap& map,
                               const HeadingOptions& options, BookOutput& out, std::string& error) {
  std::vector<OutlineEntry> entries;
  for (const OutlineEntry& e : input.headings) {
    OutlineEntry m = e;
    // Outline pages are indexes and need the same mapping as the text pages; otherwise the pages
    // are taken as printed numbers already. With offset -4, index 5 becomes page 1, while index 4
    // becomes 0 and is left out below.
    if (input.headingPagesAreIndexes) m.page = map.Printed(e.page);
    if (m.page < 1) {
      out.headingsBeforeFirst++;
      continue;
    }
    entries.push_back(std::move(m));
  }
  std::vector<blocks::Heading> headings = MakeHeadings(entries, options, out.headings);
  return blocks::BuildContents(headings, out.contents, error);
}

bool BuildBook(const BookInput& input, const PageMap& map, const HeadingOptions& options,
               BookOutput& out, std::string& error) {
  if (input.caption.find_first_of("\r\n") != std::string::npos) {
    error = "caption: more than one line";
    return false;
  }
  if (input.caption.empty()) {
    error = "caption: empty";
    return false;
  }
  out.captionReplaced = static_cast<int>(blocks::Utf8ToCp1252(input.caption, out.caption, '?'));
  // The contents are built only once the word index has succeeded, so a book with faults in both
  // reports the word index first.
  return BuildWords(input, map, out, error) && BuildContentsBlock(input, map, options, out, error);
}

/* ------------------------------------------------------------- writing */

static bool WriteWhole(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  // The file is closed even after a short write, and closing counts towards success: buffered
  // bytes may reach the disk only then, so a full disk can show up here first.
  return std::fclose(f) == 0 && ok;
}

bool WriteBook(const std::string& dir, const BookOutput& book, std::string& error) {
  // A directory that exists already is accepted, so a book can be written again over an earlier
  // one.
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    error = Format("%s: cannot make the directory: %s", dir.c_str(), std::strerror(errno));
    return false;
  }
  // Must live until the writing loop is done, since the table below keeps only a pointer into it.
  const std::string caption = book.caption + "\n";
  struct File {
    const char* name;
    const void* data;
    size_t size;
  };
  const File files[] = {{"wordindex.bin", book.wordIndex.data(), book.wordIndex.size()},
                        {"contents.bin", book.contents.data(), book.contents.size()},
                        {"caption.txt", caption.data(), caption.size()}};
  std::vector<std::pair<std::string, std::string>> moves;
  for (const File& f : files) {
    const std::string temp = dir + "/." + f.name + ".tmp";
    // Listed before it is written, so that the cleanup below also removes a file left half
    // written.
    moves.push_back({temp, dir + "/" + f.name});
    if (!WriteWhole(temp, f.data, f.size)) {
      // The message is made before the cleanup, because std::remove may change errno.
      error = Format("%s: cannot write: %s", temp.c_str(), std::strerror(errno));
      for (const auto& m : moves) std::remove(m.first.c_str());
      return false;
    }
  }
  // All three are the new book's, or none is.
  return blocks::ReplaceFiles(moves, error);
}

}  // namespace bookindex
