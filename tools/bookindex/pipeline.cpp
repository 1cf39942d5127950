// The stages run in order: MakeBook reads the book and writes its set,
// BuildBook finds what the set holds.

#include "pipeline.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <utility>

#include "blocks.h"
#include "cp1252.h"
#include "files.h"
#include "headings.h"
#include "lengths.h"
#include "margins.h"
#include "messages.h"
#include "numbering.h"
#include "pdf.h"
#include "pdfpages.h"
#include "write_set.h"

namespace bookindex {

using blocks::Format;

std::string Fault::Message() const {
  if (file.empty() || text.compare(0, file.size(), file) == 0) return text;
  return file + ": " + text;
}

namespace {

bool Stop(Fault& fault, Stage stage, const std::string& file, const std::string& text) {
  fault = {stage, file, text};
  return false;
}

// A text input as UTF-8; false with `error` naming the file.
bool ReadText(const std::string& path, TextEncoding encoding, std::string& text,
              std::string& error) {
  std::string bytes;
  if (!blocks::ReadFile(path, bytes, error)) return false;
  if (DecodeText(bytes, encoding, text, error)) return true;
  error = path + ": " + error;
  return false;
}

// Mends what a stopped run left in `dir` and says so.
bool Recover(const std::string& dir, Fault& fault,
             const std::function<void(const std::string&)>& note) {
  std::vector<std::string> notes;
  std::string error;
  const bool ok = RecoverBook(dir, notes, error);
  for (const std::string& n : notes) note(n);
  return ok || Stop(fault, Stage::kWrite, "", error);
}

}  // namespace

bool BuildBook(const BookInput& input, const PageMap& map, const HeadingOptions& options,
               BookOutput& out, Fault& fault) {
  const bool pdf = !input.laidOut.empty();
  const std::string& book = input.source;
  std::string error;

  // The margins: heads, feet, folios and running lines, then each page's text.
  // The titles tell running heads that follow the chapter: the outline's,
  // or where the printed contents gives the headings (which it reads from
  // the whole texts, running lines and all), theirs; a headings file's
  // after the numbering.
  const std::vector<OutlineEntry> none;
  const bool outline = pdf && input.headingsFile.empty();
  MarginReading margins =
      pdf ? ReadMargins(input.laidOut, outline ? input.headings : none) : PlainPages(input.pages);
  HeadingsChoice choice;
  if (outline) {
    choice = PdfHeadings(input.headings, input.laidOut, margins);
    if (choice.headings.size() != input.headings.size() ||
        !std::equal(choice.headings.begin(), choice.headings.end(), input.headings.begin(),
                    [](const OutlineEntry& a, const OutlineEntry& b) {
                      return a.level == b.level && a.page == b.page && a.title == b.title;
                    })) {
      margins = ReadMargins(input.laidOut, choice.headings);
    }
  }
  std::vector<std::string> labels;
  for (const LaidOutPage& p : input.laidOut) {
    labels.push_back(p.label);
    out.rotated += p.rotated;
    out.slanted += p.slanted;
  }

  // The numbering: labels, folios or positions.
  if (!NumberPages(labels, input.positions, map, margins, out, error)) {
    return Stop(fault, Stage::kNumbering, book, error);
  }
  // A headings file names printed pages: its titles tell the running heads
  // once the pages are numbered (from the folios, which do not depend on
  // the titles).
  if (pdf && !input.headingsFile.empty()) {
    const std::vector<OutlineEntry> titles = AtPositions(input.headings, out.numbers);
    if (!titles.empty()) margins = ReadMargins(input.laidOut, titles);
  }
  out.running = margins.running;
  out.runningLinesOut = margins.linesOut;
  for (int k = 0; k < 3; k++) out.runningLinesOutBy[k] = margins.linesOutBy[k];

  // The headings: a headings file's, or the PDF's outline or printed contents.
  std::vector<OutlineEntry> headings = input.headings;
  out.headingsFrom = !input.headingsFile.empty() ? "the headings file " + input.headingsFile
                     : pdf                       ? "the PDF's outline"
                                                 : "none given";
  if (outline) {
    headings = std::move(choice.headings);
    out.headingsBeforeFirst = choice.leftOut;
    out.headingsFrom = choice.from;
  }

  // The caption, given or made; then the headings cut to what a range
  // line shows.
  TitleFacts title = input.title;
  if (pdf && title.titlePage > 0)
    title.titleLanguage = TextLanguage(margins.whole[title.titlePage - 1]);
  const std::string caption = BookCaption(input.caption, pdf ? &title : nullptr, headings,
                                          input.headingsFile.empty(), book, out.captionFrom);
  if (caption.find_first_of("\r\n") != std::string::npos) {
    return Stop(fault, Stage::kCaption, book, "caption: more than one line");
  }
  out.captionReplaced =
      static_cast<int>(blocks::Utf8ToCp1252(blocks::ComposeLatin(caption), out.caption, '?'));
  // The same rules as the build's check, so that nothing is written it refuses.
  error = blocks::CaptionFault(out.caption);
  if (!error.empty()) return Stop(fault, Stage::kCaption, book, error);
  int firstPage = 0;
  size_t firstLength = 0;
  if (const int cut = CutTitles(headings, firstPage, firstLength)) {
    out.notes.push_back(Format(
        "%s: %d heading%s longer than %zu characters cut to that length, so that a range line "
        "can show it (the first: %zu characters, %s %d); --headings FILE gives other headings",
        !input.headingsFile.empty() ? input.headingsFile.c_str() : book.c_str(), cut,
        cut == 1 ? "" : "s", kTitleLimit, firstLength,
        input.headingsFile.empty() ? "PDF page" : "page", firstPage));
  }

  // The words, into the word index block; the headings into the contents
  // block, whose faults are the headings file's where there is one.
  if (!BuildWordIndex(margins, labels, out, error)) return Stop(fault, Stage::kWords, book, error);
  if (!BuildContentsBlock(headings, input.headingPagesAreIndexes, margins, map, options, out,
                          error)) {
    return Stop(fault, Stage::kBlocks, input.headingsFile.empty() ? book : input.headingsFile,
                error);
  }
  // The PDF page that prints each page, for links to it.
  if (pdf) out.pdfPages = blocks::PdfPagesText(out.numbers);
  return true;
}

bool MakeBook(const BookRequest& request, BookOutput& out, Fault& fault,
              const std::function<void(const std::string&)>& note) {
  // A run stopped while replacing the outputs is mended first, and said so,
  // under the folder's lock, which is held until the outputs are written.
  const std::string& dir = request.outDir;
  const std::string waiting = "bookindex: " + dir +
                              ": another bookindex run is writing this folder, or the build's "
                              "check is reading it; waiting until it ends";
  std::string error;
  struct stat st;
  bool locked = false;
  if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if (!blocks::LockFolder(dir, waiting.c_str(), error)) {
      return Stop(fault, Stage::kWrite, "", error);
    }
    locked = true;
    if (!Recover(dir, fault, note)) return false;
  }

  // Reading the book, and laying out a PDF's pages.
  BookInput input;
  input.source = !request.pdf.empty() ? request.pdf : request.textFile;
  input.positions = request.positions;
  input.caption = request.caption;
  input.headingsFile = request.headingsFile;
  if (!request.pdf.empty()) {
    PdfFile file;
    if (!file.Open(request.pdf, error)) return Stop(fault, Stage::kRead, "", error);
    LaidOutBook laid = LayOut(file);
    input.laidOut = std::move(laid.pages);
    input.title = {laid.info.title, laid.info.author, laid.titlePage, laid.titleText, 0};
    input.headings = std::move(laid.info.outline);
    if (request.headingsFile.empty() && laid.info.outlineCut) {
      note(
          "the outline is nested more deeply than is read; its entries below level 64 are left "
          "out");
    }
    if (request.headingsFile.empty() && laid.info.outlineWithoutPage > 0) {
      note(Format("%d outline entries lead to no page and are left out",
                  laid.info.outlineWithoutPage));
    }
  } else {
    std::string text;
    if (!ReadText(request.textFile, request.encoding, text, error)) {
      return Stop(fault, Stage::kRead, "", error);
    }
    input.pages = SplitPages(text);
  }
  if (!request.headingsFile.empty()) {
    std::string text;
    if (!ReadText(request.headingsFile, request.encoding, text, error)) {
      return Stop(fault, Stage::kRead, "", error);
    }
    if (!ParseHeadingsFile(text, input.headings, error)) {
      return Stop(fault, Stage::kRead, request.headingsFile, error);
    }
    input.headingPagesAreIndexes = false;
  }

  const bool built = BuildBook(input, request.map, request.options, out, fault);
  for (const std::string& n : out.notes) note(n);
  if (!built) return false;

  if (!locked) {
    if (!blocks::MakeDirectories(dir, error)) {
      return Stop(fault, Stage::kWrite, "",
                  error + ": --out names the folder the book's files go into");
    }
    if (!blocks::LockFolder(dir, waiting.c_str(), error)) {
      return Stop(fault, Stage::kWrite, "", error);
    }
    if (!Recover(dir, fault, note)) return false;
  }
  // Memory that runs out while the files are replaced leaves a folder the
  // next run mends, as any stopped write does.
  try {
    if (!WriteBook(dir, out, error)) return Stop(fault, Stage::kWrite, "", error);
  } catch (const std::bad_alloc&) {
    return Stop(fault, Stage::kWrite, "",
                blocks::OutOfMemory("to write the book into " + dir, 0) +
                    "; the next run mends the folder");
  }
  return true;
}

}  // namespace bookindex
