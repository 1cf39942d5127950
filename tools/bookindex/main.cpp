// bookindex: turns a German book (its PDF, or its page texts and headings)
// into the word index block, the contents block and the window caption.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "build_book.h"
#include "caption.h"
#include "cp1252.h"
#include "files.h"
#include "headings.h"
#include "lengths.h"
#include "messages.h"
#include "pdf.h"
#include "summary.h"
#include "textfile.h"

namespace {

// The usage lines, then the options by group, each group with its notes.
// The same table parses the command line, so the help always names what
// the parser takes.
const char kHead[] =
    "usage: bookindex BOOK.pdf --out DIR [options]\n"
    "       bookindex --text PAGES.txt [--headings HEADINGS.tsv] --out DIR [options]\n"
    "\n"
    "Writes DIR/wordindex.bin, DIR/contents.bin and DIR/caption.txt, and their digest\n"
    "DIR/blocks.sha256, which the build checks. Every block is checked before it is\n"
    "written; on any fault nothing is written. One run at a time writes a folder.\n";

struct Args {
  std::string pdf, textFile, headingsFile, outDir, caption;
  bool quiet = false, mapped = false, positions = false, help = false;
  bookindex::PageMap map;
  bookindex::HeadingOptions options;
  bookindex::TextEncoding encoding = bookindex::TextEncoding::kUtf8;
  std::string error;  // set by an option that refuses for another reason than its value
};

bool ParseInt(const char* text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || errno != 0 || v < -100000 || v > 100000) return false;
  value = static_cast<int>(v);
  return true;
}

bool SetPageMap(Args& a, const char* value, int (*offset)(int)) {
  int n = 0;
  if (!ParseInt(value, n)) return false;
  if (a.mapped) {
    a.error = "give --first-page or --page-offset once";
    return false;
  }
  a.mapped = true;
  a.map.offset = offset(n);
  return true;
}

// One option: its name, the name of its value (none for a switch), what the
// message says it needs when the value is missing or bad, its help lines
// (the first beside the name, the others below it), and what it sets;
// `set` returns false for a bad value.
struct Option {
  const char* group;
  const char* name;
  const char* value;
  const char* needs;
  const char* help;
  bool (*set)(Args&, const char* value);
};

const Option kOptions[] = {
    {"inputs", "BOOK.pdf", nullptr, nullptr,
     "the book: its page labels, page texts (words as they stand on\n"
     "the page), outline and title and author, read with poppler",
     nullptr},
    {"inputs", "--text", "FILE", "a file",
     "UTF-8 page texts instead of a PDF, pages separated by form feeds",
     [](Args& a, const char* v) { return a.textFile = v, true; }},
    {"inputs", "--headings", "FILE", "a file",
     "UTF-8 headings, one per line: page<TAB>level<TAB>heading, level\n"
     "1 to 3, printed pages (not mapped); replaces the PDF outline",
     [](Args& a, const char* v) { return a.headingsFile = v, true; }},
    {"inputs", "--text-encoding", "E", "utf-8 or cp1252",
     "the encoding of --text and --headings files: utf-8 (default) or\n"
     "cp1252 (Windows-1252, which also reads Latin-1)",
     [](Args& a, const char* v) { return bookindex::ParseEncoding(v, a.encoding); }},
    {"pages", "--pdf-positions", nullptr, nullptr,
     "number a PDF's pages by position (the first page is 1), even\n"
     "where it has labels",
     [](Args& a, const char*) { return a.positions = true; }},
    {"pages", "--first-page", "N", "a number",
     "the number of the first page (default 1), for text pages and\n"
     "PDF positions",
     [](Args& a, const char* v) { return SetPageMap(a, v, [](int n) { return n - 1; }); }},
    {"pages", "--page-offset", "N", "a number",
     "page = page index + N (default 0), for text pages and PDF positions\n"
     "Pages numbered below 1 are left out; 1800 or more is refused.",
     [](Args& a, const char* v) { return SetPageMap(a, v, [](int n) { return n; }); }},
    {"headings", "--no-numbering", nullptr, nullptr,
     "keep titles as they are; otherwise a headings file's title without\n"
     "a number gets one: \"2. Chapter\", \"2.3 Section\", \"2.3.1 Subsection\"",
     [](Args& a, const char*) { return a.options.numbering = false, true; }},
    {"headings", "--unnumbered", "TITLE", "a title",
     "a title that gets no number and counts none; may be given again\n"
     "Levels deeper than 3 are left out.",
     [](Args& a, const char* v) { return a.options.unnumbered.push_back(v), true; }},
    {"output", "--out", "DIR", "a directory", "the output directory (made if missing)",
     [](Args& a, const char* v) { return a.outDir = v, true; }},
    {"output", "--caption", "TEXT", "a text",
     "the window caption, UTF-8, one line of at most 400 characters;\n"
     "default for a PDF \"Volltextsuche im Buch: AUTHOR: TITLE\" from its\n"
     "document information (cut to 400), otherwise \"Volltextsuche\"",
     [](Args& a, const char* v) {
       a.error = bookindex::CaptionFault(v);
       return a.caption = v, a.error.empty();
     }},
    {"output", "--quiet", nullptr, nullptr, "no summary of the blocks",
     [](Args& a, const char*) { return a.quiet = true; }},
    {"output", "--help", nullptr, nullptr, "this text",
     [](Args& a, const char*) { return a.help = true; }},
};

// What a group says before its options.
const std::pair<const char*, const char*> kGroupNotes[] = {
    {"inputs", ""},
    {"pages",
     "A PDF's pages are numbered by their labels: a page labelled with an arabic number\n"
     "is that page; the words of pages with other labels (roman front matter, covers)\n"
     "are left out and counted in the summary. A PDF whose labels are its positions\n"
     "(or that has none) is numbered by the page numbers printed in its margins, roman\n"
     "ones left out as front matter; where none can be read, by position, as text pages\n"
     "are. Running heads and footers and the page numbers are no words of a page.\n"},
    {"headings",
     "A PDF outline's titles are numbered as the book prints them on their pages: a\n"
     "title with its number keeps it, a heading printed without one (front matter)\n"
     "stays so. An outline whose pages go back is refused; give --headings then. A PDF\n"
     "without an outline gets its headings from its printed contents pages, if it has any;\n"
     "so does one whose outline is no contents (all on one page, one title repeated) or\n"
     "is shallower than the contents it prints.\n"},
    {"output", ""},
};

std::string Usage() {
  std::string s = kHead;
  for (const auto& [group, notes] : kGroupNotes) {
    s += std::string("\n") + group + "\n";
    for (const char* line = notes; *line != 0;) {
      const char* end = std::strchr(line, '\n');
      s += "  " + std::string(line, end) + "\n";
      line = end + 1;
    }
    for (const Option& o : kOptions) {
      if (std::strcmp(o.group, group) != 0) continue;
      std::string name = o.name;
      if (o.value != nullptr) name += std::string(" ") + o.value;
      name.resize(std::max<size_t>(name.size(), 18), ' ');
      s += "  " + name + " ";
      for (const char* line = o.help;;) {
        const char* end = std::strchr(line, '\n');
        s += std::string(line, end != nullptr ? end : line + std::strlen(line)) + "\n";
        if (end == nullptr) break;
        s += std::string(21, ' ');
        line = end + 1;
      }
    }
  }
  return s;
}

// A text input as UTF-8; false with `error` naming the file.
bool ReadText(const std::string& path, bookindex::TextEncoding encoding, std::string& text,
              std::string& error) {
  std::string bytes;
  if (!blocks::ReadFile(path, bytes, error)) return false;
  if (bookindex::DecodeText(bytes, encoding, text, error)) return true;
  error = path + ": " + error;
  return false;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "bookindex: %s\n", message.c_str());
  return 1;
}

// Mends what a stopped run left in `dir` and says so; false after a
// message when it cannot.
bool Recover(const std::string& dir) {
  std::vector<std::string> notes;
  std::string error;
  const bool ok = bookindex::RecoverBook(dir, notes, error);
  for (const std::string& n : notes) std::fprintf(stderr, "bookindex: %s\n", n.c_str());
  if (!ok) Fail(error);
  return ok;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "bookindex: %s\n%s", message.c_str(), Usage().c_str());
  return 2;
}

// The command line into `a`; false with `message` for the usage error.
bool ParseArgs(int argc, char** argv, Args& a, std::string& message) {
  for (int i = 1; i < argc && !a.help; i++) {
    const std::string arg = std::strcmp(argv[i], "-h") == 0 ? "--help" : argv[i];
    const Option* option = nullptr;
    for (const Option& o : kOptions) {
      if (o.set != nullptr && arg == o.name) option = &o;
    }
    if (option == nullptr) {
      if (!arg.empty() && arg[0] == '-') {
        message = "unknown option " + arg;
        return false;
      }
      if (!a.pdf.empty()) {
        message = "more than one book given: " + arg;
        return false;
      }
      a.pdf = arg;
      continue;
    }
    const char* value = nullptr;
    if (option->value != nullptr) {
      value = i + 1 < argc ? argv[++i] : nullptr;
    }
    if ((option->value != nullptr && value == nullptr) || !option->set(a, value)) {
      message = !a.error.empty() ? a.error : arg + " needs " + option->needs;
      return false;
    }
  }
  return true;
}

}  // namespace

// What a run is doing, for the message when memory runs out.
enum class Stage { kMaking, kWriting, kWritten };

// The run after its arguments are checked.
int Run(Args& a, Stage& stage) {
  // A run stopped while replacing the outputs is mended first, and said so,
  // under the folder's lock, which is held until the outputs are written.
  const std::string waiting = "bookindex: " + a.outDir +
                              ": another bookindex run is writing this folder, or the build's "
                              "check is reading it; waiting until it ends";
  std::string lockError;
  struct stat st;
  bool locked = false;
  if (::stat(a.outDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if (!blocks::LockFolder(a.outDir, waiting.c_str(), lockError)) return Fail(lockError);
    locked = true;
    if (!Recover(a.outDir)) return 1;
  }

  bookindex::BookInput input;
  input.source = !a.pdf.empty() ? a.pdf : a.textFile;
  input.positions = a.positions;
  std::string error;
  bookindex::PdfBook book;
  if (!a.pdf.empty()) {
    if (!bookindex::ReadPdf(a.pdf, book, error)) return Fail(error);
    for (bookindex::PdfPage& p : book.pages) {
      input.pages.push_back(std::move(p.text));
      input.labels.push_back(std::move(p.label));
      input.margins.push_back(std::move(p.margins));
      input.rotated += p.rotated;
      input.slanted += p.slanted;
    }
  } else {
    std::string text;
    if (!ReadText(a.textFile, a.encoding, text, error)) return Fail(error);
    input.pages = bookindex::SplitPages(text);
  }
  if (!a.headingsFile.empty()) {
    std::string text;
    if (!ReadText(a.headingsFile, a.encoding, text, error)) return Fail(error);
    if (!bookindex::ParseHeadingsFile(text, input.headings, error)) {
      return Fail(a.headingsFile + ": " + error);
    }
    input.headingPagesAreIndexes = false;
  } else if (!a.pdf.empty()) {
    input.headings = std::move(book.outline);
    if (book.outlineCut) {
      std::fprintf(stderr,
                   "bookindex: the outline is nested more deeply than is read; its "
                   "entries below level 64 are left out\n");
    }
    if (book.outlineWithoutPage > 0) {
      std::fprintf(stderr, "bookindex: %d outline entries lead to no page and are left out\n",
                   book.outlineWithoutPage);
    }
  }
  std::string headingsFrom = !a.headingsFile.empty() ? "the headings file " + a.headingsFile
                             : a.pdf.empty()         ? "none given"
                                                     : "the PDF's outline";
  if (!a.pdf.empty() && a.headingsFile.empty()) {
    // The printed contents pages, if the book has them, where the outline
    // is missing or poor.
    std::vector<std::vector<std::string>> lines;
    for (bookindex::PdfPage& p : book.pages) lines.push_back(std::move(p.lines));
    int first = 0, last = 0, frontMatter = 0;
    const std::vector<bookindex::OutlineEntry> printed =
        bookindex::ReadContentsPages(lines, input.pages, input.labels, first, last, &frontMatter);
    bookindex::HeadingsChoice choice =
        bookindex::ChooseHeadings(input.headings, printed, first, last, frontMatter);
    input.headings = std::move(choice.headings);
    input.headingsLeftOut = choice.leftOut;
    headingsFrom = choice.from;
  }
  std::string captionFrom = a.caption.empty() ? "the default" : "--caption";
  if (a.caption.empty() && !a.pdf.empty()) {
    const bool outlinePages = a.headingsFile.empty() && !input.headings.empty();
    a.caption = blocks::ComposeLatin(bookindex::DefaultCaption(
        book, input.headings.empty() ? "" : input.headings.front().title, a.pdf, captionFrom,
        outlinePages ? input.headings.front().page : 0));
    const size_t n = bookindex::CharacterCount(a.caption);
    if (n > bookindex::kCaptionLimit) {
      a.caption = bookindex::CutText(a.caption, bookindex::kCaptionLimit);
      captionFrom += blocks::Format(", cut to the %zu characters a title bar shows from %zu",
                                    bookindex::kCaptionLimit, n);
    }
  }
  int firstPage = 0;
  size_t firstLength = 0;
  if (const int cut = bookindex::CutTitles(input.headings, firstPage, firstLength)) {
    std::fprintf(stderr,
                 "bookindex: %s: %d heading%s longer than %zu characters cut to that length, so "
                 "that a range line can show it (the first: %zu characters, %s %d); --headings "
                 "FILE gives other headings\n",
                 !a.headingsFile.empty() ? a.headingsFile.c_str() : input.source.c_str(), cut,
                 cut == 1 ? "" : "s", bookindex::kTitleLimit, firstLength,
                 a.headingsFile.empty() ? "PDF page" : "page", firstPage);
  }
  input.caption = a.caption.empty() ? "Volltextsuche" : a.caption;

  bookindex::BookOutput out;
  if (!bookindex::BuildBook(input, a.map, a.options, out, error)) {
    // Every fault of the book is an input's, named where the rule does not
    // name it: the headings file's for the contents, the book's otherwise.
    const std::string& file = !a.headingsFile.empty() && error.compare(0, 9, "contents:") == 0
                                  ? a.headingsFile
                                  : input.source;
    return Fail(error.compare(0, file.size(), file) == 0 ? error : file + ": " + error);
  }
  out.captionFrom = captionFrom;
  out.headingsFrom = headingsFrom;
  if (!locked) {
    if (!blocks::MakeDirectories(a.outDir, error)) {
      return Fail(error + ": --out names the folder the three files go into");
    }
    if (!blocks::LockFolder(a.outDir, waiting.c_str(), lockError)) return Fail(lockError);
    if (!Recover(a.outDir)) return 1;
  }
  stage = Stage::kWriting;
  if (!bookindex::WriteBook(a.outDir, out, error)) return Fail(error);
  stage = Stage::kWritten;
  if (!a.quiet) {
    const std::string summary = bookindex::Summarize(out);
    if (std::fputs(summary.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      return Fail(std::string("cannot write the summary to the standard output: ") +
                  std::strerror(errno) + " (the book is written to " + a.outDir + ")");
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  Args a;
  std::string message;
  if (!ParseArgs(argc, argv, a, message)) return Usage(message);
  if (a.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  if (a.outDir.empty()) return Usage("no --out directory given");
  if (a.pdf.empty() == a.textFile.empty()) return Usage("give either BOOK.pdf or --text FILE");

  if (a.positions && a.pdf.empty()) return Usage("--pdf-positions applies to a PDF");

  // Memory that runs out ends the run with a message, not an abort: each
  // file's read says which file, and this what the run was doing after it.
  // The old book is left whole: a write stopped so is mended by the next run.
  const std::string source = !a.pdf.empty() ? a.pdf : a.textFile;
  struct stat st;
  const unsigned long long size =
      ::stat(source.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;
  Stage stage = Stage::kMaking;
  try {
    return Run(a, stage);
  } catch (const std::bad_alloc&) {
    switch (stage) {
      case Stage::kMaking:
        return Fail(blocks::OutOfMemory("to make the book from " + source, size) +
                    "; nothing was written");
      case Stage::kWriting:
        return Fail(blocks::OutOfMemory("to write the book into " + a.outDir, 0) +
                    "; the next run mends the folder");
      case Stage::kWritten:
        break;
    }
    return Fail(blocks::OutOfMemory("for the summary", 0) + "; the book is written to " + a.outDir);
  }
}
