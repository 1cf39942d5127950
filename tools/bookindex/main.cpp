// bookindex: turns a German book (its PDF, or its page texts and headings)
// into the word index block, the contents block and the window caption.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "book.h"
#include "files.h"
#include "pdf.h"
#include "summary.h"
#include "textfile.h"

namespace {

const char kUsage[] =
    "usage: bookindex BOOK.pdf --out DIR [options]\n"
    "       bookindex --text PAGES.txt [--headings HEADINGS.tsv] --out DIR [options]\n"
    "\n"
    "Writes DIR/wordindex.bin, DIR/contents.bin and DIR/caption.txt. Every block is\n"
    "checked before it is written; on any fault nothing is written.\n"
    "\n"
    "inputs\n"
    "  BOOK.pdf           the book: its page labels, page texts (words as they stand on\n"
    "                     the page), outline and title and author, read with poppler\n"
    "  --text FILE        UTF-8 page texts instead of a PDF, pages separated by form feeds\n"
    "  --headings FILE    UTF-8 headings, one per line: page<TAB>level<TAB>heading, level\n"
    "                     1 to 3, printed pages (not mapped); replaces the PDF outline\n"
    "  --text-encoding E  the encoding of --text and --headings files: utf-8 (default) or\n"
    "                     cp1252 (Windows-1252, which also reads Latin-1)\n"
    "\n"
    "pages\n"
    "  A PDF's pages are numbered by their labels: a page labelled with an arabic number\n"
    "  is that page; the words of pages with other labels (roman front matter, covers)\n"
    "  are left out and counted in the summary. A PDF whose labels are its positions\n"
    "  (or that has none) is numbered by position, as text pages are.\n"
    "  --pdf-positions    number a PDF's pages by position (the first page is 1), even\n"
    "                     where it has labels\n"
    "  --first-page N     the number of the first page (default 1), for text pages and\n"
    "                     PDF positions\n"
    "  --page-offset N    page = page index + N (default 0), for text pages and PDF positions\n"
    "                     Pages numbered below 1 are left out; 1800 or more is refused.\n"
    "\n"
    "headings\n"
    "  A PDF outline's titles are numbered as the book prints them on their pages: a\n"
    "  title with its number keeps it, a heading printed without one (front matter)\n"
    "  stays so. An outline whose pages go back is refused; give --headings then.\n"
    "  --no-numbering     keep titles as they are; otherwise a headings file's title without\n"
    "                     a number gets one: \"2. Chapter\", \"2.3 Section\", \"2.3.1 "
    "Subsection\"\n"
    "  --unnumbered TITLE a title that gets no number and counts none; may be given again\n"
    "                     Levels deeper than 3 are left out.\n"
    "\n"
    "output\n"
    "  --out DIR          the output directory (made if missing)\n"
    "  --caption TEXT     the window caption, UTF-8, one line; default for a PDF\n"
    "                     \"Volltextsuche im Buch: AUTHOR: TITLE\" from its document\n"
    "                     information, otherwise \"Volltextsuche\"\n"
    "  --quiet            no summary of the blocks\n"
    "  --help             this text\n";

// A text input as UTF-8; false with `error` naming the file.
bool ReadText(const std::string& path, bookindex::TextEncoding encoding, std::string& text,
              std::string& error) {
  std::string bytes;
  if (!blocks::ReadFile(path, bytes, error)) return false;
  if (bookindex::DecodeText(bytes, encoding, text, error)) return true;
  error = path + ": " + error;
  return false;
}

bool ParseInt(const char* text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || errno != 0 || v < -100000 || v > 100000) return false;
  value = static_cast<int>(v);
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "bookindex: %s\n", message.c_str());
  return 1;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "bookindex: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pdf, textFile, headingsFile, outDir, caption;
  bool quiet = false, mapped = false, positions = false;
  bookindex::PageMap map;
  bookindex::HeadingOptions options;
  bookindex::TextEncoding encoding = bookindex::TextEncoding::kUtf8;
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto needsValue = [&]() { return value != nullptr && (i++, true); };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--out") {
      if (!needsValue()) return Usage("--out needs a directory");
      outDir = value;
    } else if (arg == "--text") {
      if (!needsValue()) return Usage("--text needs a file");
      textFile = value;
    } else if (arg == "--headings") {
      if (!needsValue()) return Usage("--headings needs a file");
      headingsFile = value;
    } else if (arg == "--text-encoding") {
      if (!needsValue() || !bookindex::ParseEncoding(value, encoding)) {
        return Usage("--text-encoding needs utf-8 or cp1252");
      }
    } else if (arg == "--caption") {
      if (!needsValue()) return Usage("--caption needs a text");
      caption = value;
    } else if (arg == "--unnumbered") {
      if (!needsValue()) return Usage("--unnumbered needs a title");
      options.unnumbered.push_back(value);
    } else if (arg == "--first-page" || arg == "--page-offset") {
      int n = 0;
      if (!needsValue() || !ParseInt(value, n)) return Usage(arg + " needs a number");
      if (mapped) return Usage("give --first-page or --page-offset once");
      mapped = true;
      map.offset = arg == "--first-page" ? n - 1 : n;
    } else if (arg == "--no-numbering") {
      options.numbering = false;
    } else if (arg == "--pdf-positions") {
      positions = true;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (pdf.empty()) {
      pdf = arg;
    } else {
      return Usage("more than one book given: " + arg);
    }
  }
  if (outDir.empty()) return Usage("no --out directory given");
  if (pdf.empty() == textFile.empty()) return Usage("give either BOOK.pdf or --text FILE");

  if (positions && pdf.empty()) return Usage("--pdf-positions applies to a PDF");

  bookindex::BookInput input;
  input.positions = positions;
  std::string error;
  bookindex::PdfBook book;
  if (!pdf.empty()) {
    if (!bookindex::ReadPdf(pdf, book, error)) return Fail(error);
    for (bookindex::PdfPage& p : book.pages) {
      input.pages.push_back(std::move(p.text));
      input.labels.push_back(std::move(p.label));
    }
    if (caption.empty()) caption = bookindex::PdfCaption(book.title, book.author);
  } else {
    std::string text;
    if (!ReadText(textFile, encoding, text, error)) return Fail(error);
    input.pages = bookindex::SplitPages(text);
  }
  if (!headingsFile.empty()) {
    std::string text;
    if (!ReadText(headingsFile, encoding, text, error)) return Fail(error);
    if (!bookindex::ParseHeadingsFile(text, input.headings, error)) {
      return Fail(headingsFile + ": " + error);
    }
    input.headingPagesAreIndexes = false;
  } else if (!pdf.empty()) {
    input.headings = std::move(book.outline);
    if (book.outlineWithoutPage > 0) {
      std::fprintf(stderr, "bookindex: %d outline entries lead to no page and are left out\n",
                   book.outlineWithoutPage);
    }
  }
  input.caption = caption.empty() ? "Volltextsuche" : caption;

  bookindex::BookOutput out;
  if (!bookindex::BuildBook(input, map, options, out, error)) return Fail(error);
  if (!bookindex::WriteBook(outDir, out, error)) return Fail(error);
  if (!quiet) std::fputs(bookindex::Summarize(out).c_str(), stdout);
  return 0;
}
