// The sixth stage: the window caption when none is given, from the PDF's
// title, the title page, the first heading or the file name.
#pragma once

#include <string>
#include <vector>

#include "lengths.h"
#include "pdf.h"

namespace bookindex {

// What a PDF says of its title: its document information, and its title
// page (the first with upright text), its largest text and its language.
struct TitleFacts {
  std::string title, author;  // UTF-8
  int titlePage = 0;          // by PDF position; 0 for none
  std::string titleText;      // LargestText
  char titleLanguage = 0;     // TextLanguage of the page's whole text
};

// The window caption made from the document information:
// "Volltextsuche im Buch: AUTHOR: TITLE", either part left out when empty,
// "Volltextsuche" when both are; line breaks and runs of blanks become
// one space.
std::string PdfCaption(const std::string& title, const std::string& author);

// Whether a PDF's title is a file name, as some tools write their input's
// name there ("gerdoc.dvi", "Microsoft Word - brief.doc"): no caption.
bool LooksLikeFileName(const std::string& title);

// Which language a text is written in, by its common short words: 'd' for
// German, 'e' for English, 0 where neither has more.
char TextLanguage(const std::string& utf8);

// The caption when none is given, PdfCaption of, in this order: the PDF's
// title and author; the title page's largest text (book.titleText) where
// the title is empty, a file name, or in English on a German title page;
// the first heading (without its number); the PDF's file name without
// ".pdf". The title page counts where it comes before the first heading's
// page (`firstHeadingPage`, a PDF position; 0 when not known) or is that
// page. `from` says which was taken and why, for the summary.
std::string DefaultCaption(const TitleFacts& book, const std::string& firstHeading,
                           const std::string& path, std::string& from, int firstHeadingPage = 0);

// The caption: `given` (--caption), or for a PDF (`pdf`) DefaultCaption by
// its first heading, cut to kCaptionLimit characters, or "Volltextsuche".
// The first heading's page counts where the headings are the outline's
// (`outlinePages`, PDF positions). `from` says where it came from.
std::string BookCaption(const std::string& given, const TitleFacts* pdf,
                        const std::vector<OutlineEntry>& headings, bool outlinePages,
                        const std::string& path, std::string& from);

}  // namespace bookindex
