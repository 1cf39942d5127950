// bookindex: turns a German book (its PDF, or its page texts and headings)
// into the word index block, the contents block and the window caption.
// main() reads the command line; the stages are in pipeline.h.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "files.h"
#include "lengths.h"
#include "pipeline.h"
#include "summary.h"

namespace {

// The usage lines, then the options by group, each group with its notes.
// The same table parses the command line, so the help always names what
// the parser takes.
const char kHead[] =
    "usage: bookindex BOOK.pdf --out DIR [options]\n"
    "       bookindex --text PAGES.txt [--headings HEADINGS.tsv] --out DIR [options]\n"
    "\n"
    "Writes DIR/wordindex.bin, DIR/contents.bin, DIR/caption.txt and DIR/pdfpages.txt\n"
    "(for a PDF, \"PRINTED PDFPAGE\" lines: the PDF page that prints each page of the\n"
    "index, for the web page's links to it; empty for --text), and their digest\n"
    "DIR/blocks.sha256, which the build checks. Every block is checked before it is\n"
    "written; on any fault nothing is written. One run at a time writes a folder.\n";

// What the parser gathers: `book` is handed on to MakeBook, while the flags and `error` serve only
// the command line. Whether the options fit together is checked in main(), once all of them are
// read.
struct Args {
  bookindex::BookRequest book;
  bool quiet = false, mapped = false, help = false;
  std::string error;  // set by an option that refuses for another reason than its value
};

// Takes a number only if it is the whole text: strtol must have read something and stopped at the
// closing zero, so "" and "12x" are refused while "-3" passes. `value` is left alone on failure.
bool ParseInt(const char* text, int& value) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not reset it on success, so an older error would
  // otherwise refuse a good number.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  // The bound of 100000 either way keeps the cast to int exact and leaves room for the n - 1 of
  // --first-page.
  if (end == text || *end != 0 || errno != 0 || v < -100000 || v > 100000) return false;
  value = static_cast<int>(v);
  return true;
}

// Both page options end in one offset: --first-page 5 stores 4, --page-offset 5 stores 5. A second
// one, even the same option again, would silently replace the first, so `mapped` refuses it. The
// number is parsed before that, so a malformed one gets the "needs a number" message.
bool SetPageMap(Args& a, const char* value, int (*offset)(int)) {
  int n = 0;
  if (!ParseInt(value, n)) return false;
  if (a.mapped) {
    a.error = "give --first-page or --page-offset once";
    return false;
  }
  a.mapped = true;
  a.book.map.offset = offset(n);
  return true;
}

// One option: its name, the name of its value (none for a switch), what the
// message says it needs when the value is missing or bad, its help lines
// (the first beside the name, the others below it), and what it sets;
// `set` returns false for a bad value.
struct Option {
  // Must equal a name in kGroupNotes: Usage() prints options group by group, so one with another
  // name would parse but not appear in the help.
  const char* group;
  const char* name;
  // Also tells ParseArgs whether to take the next argument; for a switch it takes none and `set`
  // gets a null value.
  const char* value;
  // Null for a switch, so a switch's `set` must return true or fill Args::error: the message for a
  // refusal is otherwise built from this text.
  const char* needs;
  const char* help;
  // Null for the BOOK.pdf row, which is there for the help only; ParseArgs skips it when it looks
  // up a name.
  bool (*set)(Args&, const char* value);
};

// Rows appear in the help in this order within their group. A `set` that accepts every value
// returns true through the comma operator or the assignment itself; the others return the result
// of their check.
const Option kOptions[] = {
    {"inputs", "BOOK.pdf", nullptr, nullptr,
     "the book: its page labels, page texts (words as they stand on\n"
     "the page), outline and title and author, read with poppler",
     nullptr},
    {"inputs", "--text", "FILE", "a file",
     "UTF-8 page texts instead of a PDF, pages separated by form feeds",
     [](Args& a, const char* v) { return a.book.textFile = v, true; }},
    {"inputs", "--headings", "FILE", "a file",
     "UTF-8 headings, one per line: page<TAB>level<TAB>heading, level\n"
     "1 to 3, printed pages (not mapped); replaces the PDF outline",
     [](Args& a, const char* v) { return a.book.headingsFile = v, true; }},
    {"inputs", "--text-encoding", "E", "utf-8 or cp1252",
     "the encoding of --text and --headings files: utf-8 (default) or\n"
     "cp1252 (Windows-1252, which also reads Latin-1)",
     [](Args& a, const char* v) { return bookindex::ParseEncoding(v, a.book.encoding); }},
    {"pages", "--pdf-positions", nullptr, nullptr,
     "number a PDF's pages by position (the first page is 1), even\n"
     "where it has labels",
     [](Args& a, const char*) { return a.book.positions = true; }},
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
     [](Args& a, const char*) { return a.book.options.numbering = false, true; }},
    {"headings", "--unnumbered", "TITLE", "a title",
     "a title that gets no number and counts none; may be given again\n"
     "Levels deeper than 3 are left out.",
     [](Args& a, const char* v) { return a.book.options.unnumbered.push_back(v), true; }},
    {"output", "--out", "DIR", "a directory", "the output directory (made if missing)",
     [](Args& a, const char* v) { return a.book.outDir = v, true; }},
    {"output", "--caption", "TEXT", "a text",
     "the window caption, UTF-8, one line of at most 400 characters;\n"
     "default for a PDF \"Volltextsuche im Buch: AUTHOR: TITLE\" from its\n"
     "document information (cut to 400), otherwise \"Volltextsuche\"",
     [](Args& a, const char* v) {
       // The fault text goes to `error`, which ParseArgs prefers to "--caption needs a text"; an
       // empty one means that the caption is accepted.
       a.error = bookindex::CaptionFault(v);
       return a.book.caption = v, a.error.empty();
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
    // Each line of a note has to end in a newline, the last one too, because the search result is
    // used unchecked. An empty note prints nothing.
    for (const char* line = notes; *line != 0;) {
      const char* end = std::strchr(line, '\n');
      s += "  " + std::string(line, end) + "\n";
      line = end + 1;
    }
    for (const Option& o : kOptions) {
      if (std::strcmp(o.group, group) != 0) continue;
      std::string name = o.name;
      if (o.value != nullptr) name += std::string(" ") + o.value;
      // Two blanks, 18 columns of name and one blank make the 21 that further help lines are
      // indented by. The longest name, "--unnumbered TITLE", just fills the 18; max() keeps a
      // longer one from being cut.
      name.resize(std::max<size_t>(name.size(), 18), ' ');
      s += "  " + name + " ";
      for (const char* line = o.help;;) {
        const char* end = std::strchr(line, '\n');
        s += std::string(line, end != nullptr ? end : line + std::strlen(line)) + "\n";
        // Unlike the group notes, an option's help has no newline after its last line, so a
        // missing one ends the loop.
        if (end == nullptr) break;
        s += std::string(21, ' ');
        line = end + 1;
      }
    }
  }
  return s;
}

// Exit status 1 is for a run that failed, 2 (below) for a command line that was refused.
int Fail(const std::string& message) {
  std::fprintf(stderr, "bookindex: %s\n", message.c_str());
  return 1;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "bookindex: %s\n%s", message.c_str(), Usage().c_str());
  return 2;
}

// The command line into `a`; false with `message` for the usage error.
bool ParseArgs(int argc, char** argv, Args& a, std::string& message) {
  // Reading stops at --help, so nothing after it can raise an error; a fault before it is still
  // reported.
  for (int i = 1; i < argc && !a.help; i++) {
    const std::string arg = std::strcmp(argv[i], "-h") == 0 ? "--help" : argv[i];
    const Option* option = nullptr;
    for (const Option& o : kOptions) {
      // Rows without `set` are passed over, so a file really named "BOOK.pdf" is taken as the
      // book.
      if (o.set != nullptr && arg == o.name) option = &o;
    }
    if (option == nullptr) {
      if (!arg.empty() && arg[0] == '-') {
        message = "unknown option " + arg;
        return false;
      }
      if (!a.book.pdf.empty()) {
        message = "more than one book given: " + arg;
        return false;
      }
      a.book.pdf = arg;
      continue;
    }
    const char* value = nullptr;
    if (option->value != nullptr) {
      // The next argument is the value whatever it looks like, which lets "--page-offset -3" work;
      // it also means "--out --quiet" names a directory "--quiet".
      value = i + 1 < argc ? argv[++i] : nullptr;
    }
    // The null test comes first, so the `set` of an option with a value can rely on getting one.
    if ((option->value != nullptr && value == nullptr) || !option->set(a, value)) {
      message = !a.error.empty() ? a.error : arg + " needs " + option->needs;
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  std::string message;
  if (!ParseArgs(argc, argv, a, message)) return Usage(message);
  // Answered before the checks below, so that --help works without --out or a book.
  if (a.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  const bookindex::BookRequest& r = a.book;
  if (r.outDir.empty()) return Usage("no --out directory given");
  // The two are equal when both are empty or both are given, so one comparison refuses either
  // case.
  if (r.pdf.empty() == r.textFile.empty()) return Usage("give either BOOK.pdf or --text FILE");
  if (r.positions && r.pdf.empty()) return Usage("--pdf-positions applies to a PDF");

  bookindex::BookOutput out;
  bookindex::Fault fault;
  // Notes go to stderr, which leaves stdout to the summary.
  const auto note = [](const std::string& n) {
    std::fprintf(stderr, "bookindex: %s\n", n.c_str());
  };
  // Memory that runs out ends the run with a message, not an abort: each
  // file's read says which file, the write what it leaves, and this what the
  // run was doing otherwise. The old book is left whole.
  const std::string& source = !r.pdf.empty() ? r.pdf : r.textFile;
  struct stat st;
  // Used only for the out-of-memory message, so a failed stat counts as 0 and does not end the run
  // here.
  const unsigned long long size =
      ::stat(source.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;
  try {
    if (!bookindex::MakeBook(r, out, fault, note)) return Fail(fault.Message());
  } catch (const std::bad_alloc&) {
    return Fail(blocks::OutOfMemory("to make the book from " + source, size) +
                "; nothing was written");
  }
  // The book is already written from here on, so the failures below say so, though they still exit
  // with 1.
  if (!a.quiet) {
    std::string summary;
    try {
      summary = bookindex::Summarize(out);
    } catch (const std::bad_alloc&) {
      return Fail(blocks::OutOfMemory("for the summary", 0) + "; the book is written to " +
                  r.outDir);
    }
    // Output is buffered, so a full disk may show only at the flush; without that test the run
    // would end with 0 and a lost summary.
    if (std::fputs(summary.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      return Fail(std::string("cannot write the summary to the standard output: ") +
                  std::strerror(errno) + " (the book is written to " + r.outDir + ")");
    }
  }
  return 0;
}
