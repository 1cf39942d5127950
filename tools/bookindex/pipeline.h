// bookindex's way from a book to its output set, stage by stage: read the
// PDF (pdf.h) -> lay out its lines and blocks, upright and turned
// (rotation.h, layout.h) -> read the pages' margins (margins.h) -> number
// the pages (numbering.h) -> the headings (headings.h, outline.h) -> the
// caption (caption.h) -> the words (tokenizer.h, hyphens.h, wordlist.h) ->
// the blocks (build_book.h) -> write the set (write_set.h). Text pages
// (--text) skip the first two and have no margins. Each stage takes what
// the ones before it gave, as a value; docs/bookindex.md describes them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "build_book.h"
#include "caption.h"
#include "layout.h"
#include "outline.h"
#include "textfile.h"

namespace bookindex {

enum class Stage {
  kRead,
  kLayout,
  kMargins,
  kNumbering,
  kHeadings,
  kCaption,
  kWords,
  kBlocks,
  kWrite
};

// Why a run stopped: the stage, the file the fault is in (the book, the
// headings file, the output folder; empty where the text names its
// place), and what is wrong.
struct Fault {
  Stage stage = Stage::kRead;
  std::string file;
  std::string text;
  // The message: the text, after the file where the text does not begin
  // with it.
  std::string Message() const;
};

// A book as read, before the stages that find its words and headings.
struct BookInput {
  std::string source;                  // the PDF or text file, for messages; may be empty
  std::vector<std::string> pages;      // text pages: UTF-8 text of page index 1, 2, ...
  std::vector<LaidOutPage> laidOut;    // a PDF's pages as laid out; none for text pages
  TitleFacts title;                    // a PDF's, for the caption (its language is found here)
  bool positions = false;              // number a PDF's pages by position despite its labels
  std::vector<OutlineEntry> headings;  // a PDF's outline, or a headings file's entries
  bool headingPagesAreIndexes = true;  // outline pages are mapped, a headings file's are not
  std::string headingsFile;            // the headings file, for messages; empty for none
  std::string caption;                 // UTF-8 as given; empty: made (DefaultCaption)
};

// Stages 3 to 8 over a book as read: margins, numbering, headings,
// caption, words and blocks. Running heads and footers and the folios are
// no words of a page (ReadMargins); the pages are numbered by NumberPages;
// a PDF without a headings file gets its outline or its printed contents
// (PdfHeadings). Every block is validated. False with `fault` naming the
// stage, the file and the rule on a faulty input or result; `out` is then
// unusable. `out.notes` says what was cut to fit.
bool BuildBook(const BookInput& input, const PageMap& map, const HeadingOptions& options,
               BookOutput& out, Fault& fault);

// A run as the command line asks for it.
struct BookRequest {
  std::string pdf, textFile, headingsFile, outDir, caption;
  TextEncoding encoding = TextEncoding::kUtf8;
  bool positions = false;
  PageMap map;
  HeadingOptions options;
};

// The whole way: under the output folder's lock (mending what a stopped
// run left there first), the book read, built and written. `note` gets each
// note for the user as it arises (the outline read only in part, headings
// cut, a folder mended). False with `fault` when the run stops; nothing is
// written then.
bool MakeBook(const BookRequest& request, BookOutput& out, Fault& fault,
              const std::function<void(const std::string&)>& note);

}  // namespace bookindex
