// Reading books from PDFs: glyphs put together into words, lines and
// blocks; pages numbered by their labels; outline titles numbered as the
// book prints them. The PDFs are typeset from tests/tools/pdf/ at build time.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "blocks.h"
#include "built_book.h"
#include "caption.h"
#include "cp1252.h"
#include "headings.h"
#include "layout.h"
#include "outline.h"
#include "pdf.h"
#include "pdfpages.h"
#include "summary.h"

namespace {

using bookindex::Glyph;
using bookindex::OutlineEntry;

/* ---------------------------------------------------------------- layout */

// Glyphs of a text set from `x` on a line whose boxes run from `top` over
// `h` points, each letter 0.5 h wide and each space 0.33 h.
std::vector<Glyph> Set(const std::string& ascii, double x, double top, double h = 10) {
  std::vector<Glyph> out;
  // Goes byte by byte, so the text must be ASCII; a letter of two bytes would be split into two
  // broken glyphs. Tests that need others write their glyphs out.
  for (char c : ascii) {
    if (c == ' ') {
      // A space yields no glyph, just a gap, so AssembleText has to find the word's end from the
      // boxes.
      x += 0.33 * h;
      continue;
    }
    // Each box begins where the one before ends: "Wort" set at 100 with h = 10 covers 100 to 120.
    out.push_back({std::string(1, c), x, top, x + 0.5 * h, top + h});
    x += 0.5 * h;
  }
  return out;
}

// Keeps the order of the parts, which stands for the order of drawing, so a test can draw lines
// out of reading order.
std::vector<Glyph> Join(std::vector<std::vector<Glyph>> parts) {
  std::vector<Glyph> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Glyphs as a PDF places them, and the text the layout reads from them.
struct LayoutCase {
  const char* name;
  std::vector<Glyph> glyphs;
  std::string text;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, ReadsThePageAsItStands) {
  EXPECT_EQ(bookindex::AssembleText(GetParam().glyphs), GetParam().text);
}

// Letters set apart by `gap` points, each 0.5 h wide: a blank stands for a
// gap of `word` points instead, a '|' joins the next letter to the one
// before (a kerned pair that touches).
std::vector<Glyph> Spaced(const std::string& ascii, double x, double gap, double word,
                          double top = 100, double h = 10) {
  std::vector<Glyph> out;
  for (size_t i = 0; i < ascii.size(); i++) {
    const char c = ascii[i];
    if (c == ' ' || c == '|') {
      x += (c == ' ' ? word : 0) - gap;
      continue;
    }
    out.push_back({std::string(1, c), x, top, x + 0.5 * h, top + h});
    x += 0.5 * h + gap;
  }
  return out;
}

// As LaTeX sets its logo: a smaller raised A kerned under the L, a lowered
// E, each a glyph of its own, drawn out of reading order.
std::vector<Glyph> Logo() {
  const double x = 100 + 1.5 * 10 + 3.3;
  return Join({Set("Das", 100, 100),
               {{"E", x + 11, 102.2, x + 16, 112.2},
                {"L", x, 100, x + 6, 110},
                {"A", x + 2.6, 100, x + 8.4, 107},
                {"T", x + 7, 100, x + 11, 110},
                {"X", x + 16, 100, x + 23, 110},
                {"-", x + 23, 100, x + 26, 110}},
               Set("Kerns stehen", x + 26, 100)});
}

// A glyph drawn twice over itself.
std::vector<Glyph> Overprinted() {
  std::vector<Glyph> bold = Set("fett", 100, 100);
  bold.push_back(bold[1]);
  return bold;
}

INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutTest,
    testing::ValuesIn(std::vector<LayoutCase>{
        {"LogoOfRaisedAndLoweredGlyphsIsOneWord", Logo(), "Das LATEX-Kerns stehen"},
        // Body lines 12 points apart from x = 100 to about 200; the note
        // starts 12 points right of the first line's end, on its baseline.
        {"MarginNoteBesideAHyphenatedLineEndIsABlockOfItsOwn",
         Join({Set("im Zusam-", 100, 100), Set("Randnotiz", 157, 100), Set("menhang mit", 100, 112),
               Set("Text", 100, 124)}),
         "im Zusam-\nmenhang mit\nText\n\nRandnotiz"},
        {"RunningHeadAndPageNumberAreOneBlockApartFromTheBody",
         Join({Set("Body-", 100, 100), Set("text", 100, 112), Set("Kapitel", 100, 60),
               Set("5", 300, 60), Set("7", 200, 160)}),
         "Kapitel 5\n\nBody-\ntext\n\n7"},
        {"ColumnsSideBySideAreBlocksInTheOrderOfTheirTops",
         Join({Set("rechts oben", 300, 100), Set("rechts unten", 300, 112),
               Set("links oben", 100, 100), Set("links unten", 100, 112)}),
         "links oben\nlinks unten\n\nrechts oben\nrechts unten"},
        // A tight word space (0.13 h) still separates; touching letters do not.
        {"TightWordSpace", Join({Set("ab", 100, 100), Set("cd", 111.3, 100)}), "ab cd"},
        // A small raised digit after a word and before one is a mark of its own.
        {"FootnoteMarkBetweenWords",
         Join({Set("Wort", 100, 100), {{"1", 120, 99, 123, 105}}, Set("Text", 123, 100)}),
         "Wort 1 Text"},
        // Capitals letter-spaced by 0.17 h, words 0.59 h apart (a thesis
        // class's chapter title), a kerned pair touching: words. A wider
        // gap between words, at twice the letter gap, still separates;
        // at 1.5 times it the letters stay apart, as do lower case, two
        // capitals alone, capitals at a word space and capitals beside a
        // word at their own gap.
        {"LetterSpacedCapitals", Spaced("DER QUEL|LTEXT", 100, 1.7, 5.9), "DER QUELLTEXT"},
        {"LetterSpacedWordsTwiceTheGapApart", Spaced("ABC DEF", 100, 1.2, 2.4), "ABC DEF"},
        {"LetterSpacedWordsTooClose", Spaced("ABC DEF", 100, 1.2, 1.8), "A B C D E F"},
        {"SpacedLowerCaseStaysApart", Spaced("xyz", 100, 1.7, 5.9), "x y z"},
        {"TwoSpacedCapitalsStayApart", Spaced("AB", 100, 1.7, 5.9), "A B"},
        {"CapitalsAtAWordSpace", Spaced("ABC", 100, 3.3, 3.3), "A B C"},
        {"CapitalsBesideAWordAtTheirGap",
         Join({Set("Typ", 100, 100), Spaced("ABC", 116.7, 1.7, 5.9)}), "Typ A B C"},
        {"GlyphDrawnTwiceCountsOnce", Overprinted(), "fett"},
        {"NoGlyphs", {}, ""},
        // A table cell's text drawn over the next cell's: the word drawn
        // after "if" goes on its line, not on the cell's that it touches.
        {"CellDrawnOverItsNeighbour",
         Join({Set("button-9", 150, 100), Set("exit if", 160, 100), Set("machine", 196.6, 100)}),
         "button-9\nexit if machine"},
        // Dot leaders' boxes are small and low, and stay on their line.
        {"DotLeaders",
         Join({Set("Titel", 100, 100, 9),
               {{".", 130, 104.9, 132, 109},
                {".", 140, 104.9, 142, 109},
                {".", 150, 104.9, 152, 109}},
               Set("15", 160, 100, 9)}),
         "Titel . . . 15"},
        // A low opening quote shares little of the line's height.
        {"LowOpeningQuote",
         Join({Set("Die", 100, 100, 9.87),
               {{"\xE2\x80\x9D", 117, 106.5, 122.4, 116.4}},
               Set("german", 122, 100, 9.87)}),
         "Die \xE2\x80\x9Dgerman"},
        // A callout's circle set over a word is no letter of it.
        {"CircleOverAWord",
         Join({Set("Tab-Widgets hinzu", 100, 100, 9), {{"y", 112, 105.7, 122, 118.6}}}),
         "Tab-Widgets y hinzu"},
        // A letter with its combining mark, a ligature, a CJK letter.
        {"NonAsciiGlyphsPassThroughUnchanged",
         {{"U\xCC\x88", 100, 100, 105, 110},
          {"b", 105, 100, 110, 110},
          {"\xEF\xAC\x81", 110, 100, 115, 110},
          {"\xE4\xB8\xAD", 115, 100, 120, 110}},
         "U\xCC\x88"
         "b\xEF\xAC\x81\xE4\xB8\xAD"},
    }),
    [](const testing::TestParamInfo<LayoutCase>& i) { return i.param.name; });

/* --------------------------------------------------- outline numbering */

struct NumberingCase {
  const char* name;
  // Level, page and title of each entry, the page counted from 1 and pointing into `pages`.
  std::vector<OutlineEntry> entries;
  // The text of each page, in which the printed number is looked for.
  std::vector<std::string> pages;
  // The expected titles, one for each entry and in the same order.
  std::vector<std::string> titles;
};

void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.name; }

class NumberOutlineTest : public testing::TestWithParam<NumberingCase> {};

TEST_P(NumberOutlineTest, NumbersAsTheBookDoes) {
  bookindex::HeadingOptions options;
  // Set for all cases, though just one has such a title: there the page prints "1 Danksagung" and
  // the title must still stay without a number.
  options.unnumbered = {"Danksagung"};
  bookindex::HeadingReport report;
  std::vector<std::string> titles;
  // The titles are gathered into a list and compared as a whole, so a dropped or added entry fails
  // as well as a wrong number.
  for (const OutlineEntry& e :
       bookindex::NumberOutline(GetParam().entries, GetParam().pages, options, report)) {
    titles.push_back(e.title);
  }
  EXPECT_EQ(titles, GetParam().titles);
}

INSTANTIATE_TEST_SUITE_P(
    Outline, NumberOutlineTest,
    testing::ValuesIn(std::vector<NumberingCase>{
        {"TitlesCarryingNumbersKeepThem",
         {{1, 1, "1 Einleitung"},
          {2, 1, "1.2 Foo"},
          {1, 2, "I Erste Schritte"},
          {1, 2, "A Anhang"},
          {2, 2, "A.1 Tabellen"}},
         {"Einleitung", "Anhang"},
         {"1 Einleitung", "1.2 Foo", "I Erste Schritte", "A Anhang", "A.1 Tabellen"}},
        {"NumberFromThePage",
         {{1, 1, "Über BibLaTeX"}, {2, 2, "Voraussetzungen"}, {3, 2, "Anforderungen"}},
         {"1 Über BibLATEX\n\nText", "Text\n1.5 Voraussetzungen\n\n1.5.1 Anforderungen\nText"},
         {"1 Über BibLaTeX", "1.5 Voraussetzungen", "1.5.1 Anforderungen"}},
        {"NumberAboveTheTitle",
         {{1, 1, "Grundlagen"}, {1, 2, "Tabellen"}, {2, 2, "Mehr"}},
         {"Kapitel 3\n\nGrundlagen\n\nText", "Anhang B\n\nTabellen\n\nB.1\nMehr"},
         {"3 Grundlagen", "B Tabellen", "B.1 Mehr"}},
        {"FrontMatterStaysUnnumbered",
         {{1, 1, "Einleitung"}, {1, 1, "Fehlt"}, {1, 2, "Grundlagen"}, {1, 3, "Danksagung"}},
         {"Einleitung\n\nText", "1 Grundlagen", "1 Danksagung"},
         {"Einleitung", "Fehlt", "1 Grundlagen", "Danksagung"}},
        {"NotOnItsPageCountedOnceTheBookNumbers",
         {{1, 1, "Grundlagen"},
          {2, 2, "Fehlt"},
          {2, 2, "Auch"},
          {1, 3, "Weiter"},
          {1, 3, "Plain"},
          {3, 3, "Tief"},
          {4, 3, "Tiefer"}},
         {"2. Grundlagen", "nichts", "Plain"},
         {"2. Grundlagen", "2.1 Fehlt", "2.2 Auch", "3. Weiter", "Plain", "Tief", "Tiefer"}},
        // A one-letter word first is no appendix letter in a book that
        // numbers none so; an appendix letter is taken from the page, or
        // as the one after the letter in force.
        {"OneLetterFirstIsAWordOfTheTitle",
         {{1, 1, "5 Vorher"}, {1, 2, "A Different Approach"}, {1, 3, "O Tannenbaum"}},
         {"5 Vorher", "Kapitel 6\n\nA Different Approach", "nichts"},
         {"5 Vorher", "6 A Different Approach", "7 O Tannenbaum"}},
        {"AppendixLetterFromThePage",
         {{1, 1, "5 Vorher"}, {1, 2, "A Tabellen"}, {1, 3, "O Tannenbaum"}},
         {"5 Vorher", "Anhang A\n\nTabellen", "nichts"},
         {"5 Vorher", "A Tabellen", "B O Tannenbaum"}},
        {"AppendixLetterAfterTheOneInForce",
         {{1, 1, "5 Vorher"}, {1, 2, "Tabellen"}, {1, 3, "B Beispiele"}},
         {"5 Vorher", "Anhang A\n\nTabellen", "nichts"},
         {"5 Vorher", "A Tabellen", "B Beispiele"}},
        {"TitlesAsPrinted",
         {{1, 1, " 1  Einleitung "}, {1, 2, "Zweites\t\tKapitel\xC2\xA0"}},
         {"1 Einleitung", "2 Zweites Kapitel"},
         {"1 Einleitung", "2 Zweites Kapitel"}},
        {"WordsThatLookLikeNumbersAreNotTaken",
         {{1, 1, "Titel"}, {1, 2, "Zwei"}},
         {"Seite 5\n\nTitel", "7\n\nZwei"},
         {"Titel", "Zwei"}},
    }),
    [](const testing::TestParamInfo<NumberingCase>& i) { return i.param.name; });

TEST(Outline, GoingBackNamesTheEntriesAndTheWayOut) {
  // An empty string means that nothing goes back. "Tief" on page 1 follows page 3 without being
  // reported, as its level is 4.
  EXPECT_EQ(bookindex::OutlineGoesBack({{1, 3, "A"}, {2, 3, "B"}, {4, 1, "Tief"}, {1, 5, "C"}}),
            "");
  // Two entries go back, each compared with the one before it: B on 2 after A on 3, and D on 4
  // after C on 5. C itself moves forward and must not be listed.
  const std::string message =
      bookindex::OutlineGoesBack({{1, 3, "A"}, {2, 2, "B"}, {1, 5, "C"}, {1, 4, "D"}});
  EXPECT_NE(message.find("go back at 2 entries"), std::string::npos) << message;
  EXPECT_NE(
      message.find("\"B\" (page 2) after \"A\" (page 3); \"D\" (page 4) after \"C\" (page 5)"),
      std::string::npos)
      << message;
  // The message has to name the option by which headings can be given in a file instead.
  EXPECT_NE(message.find("--headings FILE"), std::string::npos) << message;
}

/* ----------------------------------------------------- page labels */

std::map<std::string, std::vector<int>> Words(const std::vector<uint8_t>& block) {
  std::vector<blocks::RawRecord> records;
  std::string error;
  // Non-fatal, since a function with a return value cannot use ASSERT; the calling test goes on
  // with the records decoded so far.
  EXPECT_TRUE(blocks::DecodeWordIndex(block.data(), block.size(), records, error)) << error;
  std::map<std::string, std::vector<int>> out;
  // Display words are turned back into UTF-8, so that the tests can compare them with plain source
  // literals. They keep their capitals, as the map is filled from the display word and not from
  // the key.
  for (const blocks::RawRecord& r : records) out[blocks::Cp1252ToUtf8(r.display)] = r.pages;
  return out;
}

std::vector<std::tuple<int, int, std::string>> LevelledHeadings(const std::vector<uint8_t>& block) {
  std::vector<blocks::Heading> headings;
  std::string error;
  EXPECT_TRUE(blocks::DecodeContents(block.data(), block.size(), headings, error)) << error;
  std::vector<std::tuple<int, int, std::string>> out;
  for (const blocks::Heading& h : headings)
    out.push_back({h.page, h.level, blocks::Cp1252ToUtf8(h.text)});
  return out;
}

std::vector<std::pair<int, std::string>> Headings(const std::vector<uint8_t>& block) {
  std::vector<std::pair<int, std::string>> out;
  for (const auto& [page, level, text] : LevelledHeadings(block)) out.push_back({page, text});
  return out;
}

bookindex::BookInput Labelled() {
  bookindex::BookInput input;
  input.laidOut = testbook::Pages({"Umschlag", "Vorwort", "Erste", "Zweite", "Anhangseite"},
                                  {"Cover", "ii", "1", "2", "A-1"});
  input.headings = {{1, 2, "Vorwort"}, {1, 3, "Eins"}, {1, 5, "Anhang"}};
  input.caption = "Volltextsuche";
  return input;
}

TEST(PageLabels, ArabicLabelsNumberThePagesOthersAreLeftOut) {
  bookindex::BookOutput out;
  std::string error;
  ASSERT_TRUE(testbook::Build(Labelled(), {}, {}, out, error)) << error;
  EXPECT_EQ(Words(out.wordIndex),
            (std::map<std::string, std::vector<int>>{{"Erste", {1}}, {"Zweite", {2}}}));
  EXPECT_EQ(out.numbering, bookindex::Numbering::kLabels);
  EXPECT_EQ(out.pagesOtherLabel, 3);
  EXPECT_EQ(out.wordsLeftOut, 3u);
  EXPECT_EQ(out.headingsBeforeFirst, 2);
  EXPECT_EQ(Headings(out.contents), (std::vector<std::pair<int, std::string>>{{1, "Eins"}}));
  const std::string summary = bookindex::Summarize(out);
  EXPECT_NE(summary.find("pages numbered by    the PDF's page labels"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("first pages          1 \"Cover\" left out, 2 \"ii\" left out, 3 \"1\" is "
                         "page 1, 4 \"2\" is page 2, 5 \"A-1\" left out"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("0 with words before page 1, 3 with words and a label that is no arabic "
                         "number; 3 words on them; 2 headings"),
            std::string::npos)
      << summary;
}

TEST(PageLabels, AnOffsetContradictingTheLabelsIsRefused) {
  bookindex::BookOutput out;
  std::string error;
  EXPECT_FALSE(testbook::Build(Labelled(), {2}, {}, out, error));
  EXPECT_NE(error.find("page labels number its pages, which a page offset would contradict"),
            std::string::npos)
      << error;
}

TEST(PageLabels, PositionsWhenAskedOrWhenTheLabelsAreThePositions) {
  bookindex::BookInput asked = Labelled();
  asked.positions = true;
  bookindex::BookOutput out;
  std::string error;
  ASSERT_TRUE(testbook::Build(asked, {10}, {}, out, error)) << error;
  EXPECT_EQ(out.numbering, bookindex::Numbering::kPositionsAsked);
  EXPECT_EQ(Words(out.wordIndex)["Umschlag"], (std::vector<int>{11}));
  EXPECT_EQ(Words(out.wordIndex)["Anhangseite"], (std::vector<int>{15}));

  bookindex::BookInput plain = Labelled();
  for (size_t i = 0; i < plain.laidOut.size(); i++) plain.laidOut[i].label = std::to_string(i + 1);
  bookindex::BookOutput out2;
  ASSERT_TRUE(testbook::Build(plain, {}, {}, out2, error)) << error;
  EXPECT_EQ(out2.numbering, bookindex::Numbering::kNoLabels);
  EXPECT_EQ(Words(out2.wordIndex)["Umschlag"], (std::vector<int>{1}));
  EXPECT_NE(
      bookindex::Summarize(out2).find(
          "as the PDF has no page labels (or they are its positions) and no printed page number"),
      std::string::npos);
}

TEST(PageLabels, AnOutlineGoingBackAfterMappingIsRefused) {
  bookindex::BookInput input = Labelled();
  input.headings = {{1, 4, "Zwei"}, {1, 3, "Eins"}};
  bookindex::BookOutput out;
  std::string error;
  EXPECT_FALSE(testbook::Build(input, {}, {}, out, error));
  EXPECT_NE(error.find("\"Eins\" (page 1) after \"Zwei\" (page 2)"), std::string::npos) << error;
}

TEST(PdfCaption, FromTitleAndAuthor) {
  // The author comes before the title.
  EXPECT_EQ(bookindex::PdfCaption("Das Buch", "Erika Muster"),
            "Volltextsuche im Buch: Erika Muster: Das Buch");
  // Blanks at the ends are dropped and a line break with spaces inside becomes one space.
  EXPECT_EQ(bookindex::PdfCaption(" Das\n  Buch ", ""), "Volltextsuche im Buch: Das Buch");
  EXPECT_EQ(bookindex::PdfCaption("", "Erika"), "Volltextsuche im Buch: Erika");
  // Title and author of nothing but white space count as absent, which leaves the bare word
  // without "im Buch".
  EXPECT_EQ(bookindex::PdfCaption(" ", "\t"), "Volltextsuche");
}

TEST(PdfCaption, TitlesThatAreFileNames) {
  // The path with backslashes has no file ending, and "Microsoft Word - Brief.doc" has spaces, so
  // neither an ending nor a lack of spaces can be required.
  for (const char* t : {"gerdoc.dvi", "Microsoft Word - Brief.doc", "buch.tex", "C:\\texte\\buch",
                        "satz.indd", "handbuch.pdf"}) {
    EXPECT_TRUE(bookindex::LooksLikeFileName(t)) << t;
  }
  // A full stop alone does not make a file name: version and chapter numbers and abbreviations
  // such as "Dr." have one too.
  for (const char* t : {"Das Buch", "Version 3.15b", "Kapitel 2.1", "TeX Live 2023", "Dr. med.", "",
                        "Mr. Smith geht nach Washington"}) {
    EXPECT_FALSE(bookindex::LooksLikeFileName(t)) << t;
  }
}

TEST(PdfCaption, WithoutAUsableTitleFromTheFirstHeadingOrTheFileName) {
  bookindex::TitleFacts book;
  std::string from;
  book.title = "Das Buch";
  book.author = "Erika Muster";
  EXPECT_EQ(bookindex::DefaultCaption(book, "1 Einleitung", "/b/x.pdf", from),
            "Volltextsuche im Buch: Erika Muster: Das Buch");
  EXPECT_EQ(from, "the PDF's title and author");
  book.title = "gerdoc.dvi";
  EXPECT_EQ(bookindex::DefaultCaption(book, "1 Einleitung", "/b/x.pdf", from),
            "Volltextsuche im Buch: Erika Muster: Einleitung");
  EXPECT_EQ(from, "the first heading, as its title \"gerdoc.dvi\" is a file name");
  book.title = " ";
  book.author.clear();
  EXPECT_EQ(bookindex::DefaultCaption(book, "", "/b/Kurzbeschreibung.PDF", from),
            "Volltextsuche im Buch: Kurzbeschreibung");
  EXPECT_EQ(from, "the PDF's file name, as the PDF has no title and no heading");
}

TEST(PdfCaption, FromTheTitlePageWhereTheTitleIsMissingOrInAnotherLanguage) {
  struct Case {
    const char* name;
    std::string title;
    int titlePage;
    std::string titleText;
    char language;
    int headingPage;
    std::string caption, from;
  };
  const std::vector<Case> cases = {
      {"NoTitle", "", 1, "Der kleine Gartenratgeber", 'd', 2,
       "Volltextsuche im Buch: Der kleine Gartenratgeber",
       "the title page's largest text (PDF page 1), as the PDF has no title"},
      {"FileNameTitle", "garten.dvi", 1, "Der kleine Gartenratgeber", 'd', 0,
       "Volltextsuche im Buch: Der kleine Gartenratgeber",
       "the title page's largest text (PDF page 1), as its title \"garten.dvi\" is a file name"},
      {"EnglishTitleOnAGermanBook", "The Little Garden Guide", 1, "Der kleine Gartenratgeber", 'd',
       2, "Volltextsuche im Buch: Der kleine Gartenratgeber",
       "the title page's largest text (PDF page 1), as its title \"The Little Garden Guide\" is "
       "English and the title page German"},
      {"EnglishTitleOnAnEnglishTitlePage", "The Little Garden Guide", 1, "Gardening", 'e', 2,
       "Volltextsuche im Buch: The Little Garden Guide", "the PDF's title"},
      {"GermanTitleKept", "Der Gartenratgeber", 1, "Gartenratgeber", 'd', 2,
       "Volltextsuche im Buch: Der Gartenratgeber", "the PDF's title"},
      // The largest text on the first heading's page, or after it, is no
      // title page's; the first heading is taken then.
      {"TitlePageAfterTheFirstHeading", "", 3, "Tabellen", 'd', 2,
       "Volltextsuche im Buch: Einleitung", "the first heading, as the PDF has no title"},
      {"LargestTextIsTheHeading", "", 2, "1 Einleitung", 'd', 2,
       "Volltextsuche im Buch: Einleitung", "the first heading, as the PDF has no title"},
  };
  for (const Case& c : cases) {
    bookindex::TitleFacts book;
    book.title = c.title;
    book.titlePage = c.titlePage;
    book.titleText = c.titleText;
    book.titleLanguage = c.language;
    std::string from;
    EXPECT_EQ(bookindex::DefaultCaption(book, "1 Einleitung", "/b/x.pdf", from, c.headingPage),
              c.caption)
        << c.name;
    EXPECT_EQ(from, c.from) << c.name;
  }
  // A title whose first word is one letter keeps it.
  bookindex::TitleFacts none;
  std::string from;
  EXPECT_EQ(bookindex::DefaultCaption(none, "A Different Approach", "/b/x.pdf", from),
            "Volltextsuche im Buch: A Different Approach");
}

TEST(PdfCaption, LargestTextOfTheTitlePage) {
  // Set() boxes carry no font size: give each part its own.
  auto sized = [](std::vector<Glyph> glyphs, double size) {
    for (Glyph& g : glyphs) g.size = size;
    return glyphs;
  };
  // A logo's raised A is smaller than the title's type and stays in it.
  std::vector<Glyph> logo = sized(Set("Eine Einf", 100, 100, 20), 20);
  const std::vector<Glyph> raised = {{"L", 190, 100, 200, 120, 20},
                                     {"A", 197, 100, 205, 112, 14},
                                     {"T", 204, 100, 214, 120, 20},
                                     {"E", 213, 104, 223, 124, 20},
                                     {"X", 223, 100, 233, 120, 20}};
  const std::vector<Glyph> page =
      Join({logo, raised, sized(Set("Erika Muster", 100, 140, 12), 12),
            sized(Set("ein Text in der Schrift des Buches", 100, 160, 10), 10),
            sized(Set("noch mehr Text in der Schrift", 100, 172, 10), 10)});
  EXPECT_EQ(bookindex::LargestText(page), "Eine Einf LATEX");
  // A footnote's mark set after the title is left out.
  std::vector<Glyph> marked = page;
  marked.push_back({"\xE2\x88\x97", 234, 99, 240, 108, 14});
  EXPECT_EQ(bookindex::LargestText(marked), "Eine Einf LATEX");
  // A page all in one size, or whose largest type is only a little larger
  // than its text, has no title.
  EXPECT_EQ(bookindex::LargestText(sized(Set("nur Text hier", 100, 100), 10)), "");
  EXPECT_EQ(bookindex::LargestText(Join(
                {sized(Set("Kopf", 100, 100, 11), 11), sized(Set("Text im Buch", 100, 120), 10)})),
            "");
}

TEST(PdfCaption, LanguageByTheCommonShortWords) {
  const std::vector<std::pair<std::string, char>> cases = {
      {"Der kleine Gartenratgeber f\xC3\xBCr alle, die gern im Garten sind", 'd'},
      {"The Little Garden Guide", 'e'},
      {"User's Guide to the Package", 'e'},
      {"Gr\xC3\xB6\xC3\x9F"
       "e",
       'd'},
      {"Gartenratgeber", 0},
      {"", 0}};
  for (const auto& [text, language] : cases)
    EXPECT_EQ(bookindex::TextLanguage(text), language) << text;
}

/* -------------------------------------------------------- typeset PDFs */

std::string Fixture(const char* name) { return std::string(PDF_FIXTURE_DIR) + "/" + name; }

// A PDF read and laid out as the program reads it, each page with its
// whole text as the margins stage puts it together.
struct PdfPage {
  std::string label, text;
  std::vector<std::string> lines;  // across the page, in the book's first part
  size_t rotated = 0, slanted = 0;
};
struct PdfBook : bookindex::TitleFacts {
  bookindex::LaidOutBook laid;
  std::vector<PdfPage> pages;
  std::vector<OutlineEntry> outline;
};

PdfBook Read(const char* name) {
  bookindex::PdfFile file;
  std::string error;
  EXPECT_TRUE(file.Open(Fixture(name), error)) << error;
  PdfBook book;
  book.laid = bookindex::LayOut(file);
  const bookindex::MarginReading margins = bookindex::ReadMargins(book.laid.pages);
  for (size_t i = 0; i < book.laid.pages.size(); i++) {
    const bookindex::LaidOutPage& p = book.laid.pages[i];
    book.pages.push_back({p.label, margins.whole[i], p.across, p.rotated, p.slanted});
  }
  book.outline = book.laid.info.outline;
  book.title = book.laid.info.title;
  book.author = book.laid.info.author;
  book.titlePage = book.laid.titlePage;
  book.titleText = book.laid.titleText;
  if (book.titlePage > 0) {
    book.titleLanguage = bookindex::TextLanguage(margins.whole[book.titlePage - 1]);
  }
  return book;
}

// The book as the program builds it: its laid-out pages, its outline or
// else its printed contents.
bookindex::BookInput Input(const PdfBook& book) {
  bookindex::BookInput input;
  input.laidOut = book.laid.pages;
  input.title = book;
  input.headings = book.outline;
  input.caption = "Volltextsuche";
  return input;
}

bookindex::BookOutput Build(const PdfBook& book) {
  bookindex::BookOutput out;
  std::string error;
  EXPECT_TRUE(testbook::Build(Input(book), {}, {}, out, error)) << error;
  return out;
}

TEST(Pdf, RomanFrontMatterIsLeftOutAndArabicLabelsArePages) {
  const PdfBook book = Read("frontmatter.pdf");
  std::vector<std::string> labels;
  for (const PdfPage& p : book.pages) labels.push_back(p.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"i", "ii", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(book.title, "Probebuch über Seiten");
  EXPECT_EQ(book.author, "Erika Muster");
  EXPECT_EQ(bookindex::PdfCaption(book.title, book.author),
            "Volltextsuche im Buch: Erika Muster: Probebuch über Seiten");

  const bookindex::BookOutput out = Build(book);
  const std::map<std::string, std::vector<int>> words = Words(out.wordIndex);
  for (const char* w : {"Titelwort", "Vorspann", "Vorwortwort"}) EXPECT_EQ(words.count(w), 0u) << w;
  const std::vector<std::pair<const char*, std::vector<int>>> expected = {
      {"Anfangswort", {1}},  {"Grundwort", {2}},  {"Dingwort", {2}},
      {"Nebenwort", {2}},    {"Mehrwort", {3}},   {"Tabellenwort", {4}},
      {"Beispielwort", {5}}, {"Kapitel", {2, 3}}, {"Anhang", {4}}};
  for (const auto& [word, pages] : expected) {
    ASSERT_EQ(words.count(word), 1u) << word;
    EXPECT_EQ(words.at(word), pages) << word;
  }
  EXPECT_EQ(out.pagesOtherLabel, 2);
  EXPECT_EQ(out.headingsBeforeFirst, 1);  // Vorwort, on page ii
}

// frontmatter.pdf's headings, from its outline, as its pages print them.
const std::vector<std::pair<int, std::string>> kFrontMatterHeadings = {
    {1, "Einführung"},   {2, "1 Grundlagen"}, {2, "1.1 Erste Dinge"}, {2, "Nebenbei"},
    {3, "2 Vertiefung"}, {3, "2.1 Mehr"},     {4, "A Tabellen"},      {5, "B Beispiele"}};

// A PDF's outline as read (its size, its first entry) and the contents
// block's headings it gives, numbered as the pages print them.
struct OutlineBook {
  const char* pdf;
  size_t entries;
  OutlineEntry first;
  std::vector<std::pair<int, std::string>> headings;
};

void PrintTo(const OutlineBook& c, std::ostream* os) { *os << c.pdf; }

class OutlineBookTest : public testing::TestWithParam<OutlineBook> {};

TEST_P(OutlineBookTest, HeadingsAreNumberedAsThePagesPrintThem) {
  const OutlineBook& c = GetParam();
  const PdfBook book = Read(c.pdf);
  ASSERT_EQ(book.outline.size(), c.entries);
  EXPECT_EQ(book.outline[0].level, c.first.level);
  EXPECT_EQ(book.outline[0].page, c.first.page);
  EXPECT_EQ(book.outline[0].title, c.first.title);
  EXPECT_EQ(Headings(Build(book).contents), c.headings);
}

INSTANTIATE_TEST_SUITE_P(
    Pdf, OutlineBookTest,
    testing::ValuesIn(std::vector<OutlineBook>{
        // Roman front matter, chapters printed with and without numbers, a
        // bookmark whose title carries its number, appendices by letters.
        {"frontmatter.pdf", 9, {1, 2, "Vorwort"}, kFrontMatterHeadings},
        // Titles beginning with the one before them, or set over two lines.
        {"headings.pdf",
         6,
         {1, 1, "Bibliotheken"},
         {{1, "1 Bibliotheken"},
          {1, "1.1 Bibliothek libapt-pkg"},
          {1, "1.2 Bibliothek libapt-pkg-perl"},
          {2, "2 Paketoperationen"},
          {2, "2.1 Paketoperationen und deren Abfolge"},
          {2,
           "2.2 Ein Abschnitt mit einem so langen Titel, dass ihn die Seite auf zwei "
           "Zeilen setzen muss"}}},
        // Blanks at a title's ends and within it; a title whose first word
        // is one letter in a book that numbers no appendix by letters.
        {"titles.pdf",
         3,
         {1, 1, " Architektur  "},
         {{1, "3 Architektur"}, {2, "4 Vom Entwurf"}, {3, "6 A Different Approach"}}},
        // A control character in a title is a space.
        {"deltitle.pdf",
         1,
         {1, 1,
          "Ent\x7F"
          "fernt"},
         {{1, "Ent fernt"}}},
    }),
    [](const testing::TestParamInfo<OutlineBook>& i) {
      std::string name = i.param.pdf;
      return name.substr(0, name.find('.'));
    });

// The headings a PDF's printed contents pages give, on PDF pages `first`
// to `last`.
std::vector<OutlineEntry> PrintedContents(const PdfBook& book, int& first, int& last) {
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> texts, labels;
  for (const PdfPage& p : book.pages) {
    lines.push_back(p.lines);
    texts.push_back(p.text);
    labels.push_back(p.label);
  }
  return bookindex::ReadContentsPages(lines, texts, labels, first, last);
}

TEST(Pdf, WithoutAnOutlineThePrintedContentsPageGivesTheHeadings) {
  const PdfBook book = Read("contentspage.pdf");
  EXPECT_TRUE(book.outline.empty());
  int first = 0, last = 0;
  const std::vector<OutlineEntry> entries = PrintedContents(book, first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  std::vector<std::tuple<int, int, std::string>> got;
  for (const OutlineEntry& e : entries) got.push_back({e.level, e.page, e.title});
  EXPECT_EQ(got, (std::vector<std::tuple<int, int, std::string>>{
                     {1, 2, "1 Einleitung"},
                     {2, 2, "1.1 Worum es geht"},
                     {2, 2, "1.2 Wie man liest"},
                     {1, 3, "2 Grundlagen"},
                     {2, 3, "2.1 Begriffe"},
                     {2, 4,
                      "2.2 Ein Abschnitt mit einem sehr langen Titel, der im Inhaltsverzeichnis "
                      "über zwei Zeilen läuft"},
                     {1, 5, "3 Anwendung"},
                     {2, 5, "3.1 Beispiele"},
                     {1, 6, "Literatur"}}));
  // A page that is no contents page gives none.
  EXPECT_TRUE(bookindex::ReadContentsPages({book.pages[1].lines, book.pages[2].lines},
                                           {book.pages[1].text, book.pages[2].text}, {}, first,
                                           last)
                  .empty());
  EXPECT_EQ(first, 0);
}

// A contents page's lines as LinesAcross gives them, and the entries read.
struct ContentsCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::tuple<int, int, std::string>> entries;  // level, page, title
  int frontMatter = 0;                                     // entries on roman pages, left out
};

void PrintTo(const ContentsCase& c, std::ostream* os) { *os << c.name; }

class ContentsLineTest : public testing::TestWithParam<ContentsCase> {};

TEST_P(ContentsLineTest, ReadsTheEntries) {
  // Page 1 the contents, pages 2 to 4 labelled 1 to 3.
  const std::vector<std::vector<std::string>> lines = {GetParam().lines, {}, {}, {}};
  int first = 0, last = 0, frontMatter = -1;
  std::vector<std::tuple<int, int, std::string>> got;
  for (const OutlineEntry& e : bookindex::ReadContentsPages(
           lines, {"", "", "", ""}, {"i", "1", "2", "3"}, first, last, &frontMatter)) {
    got.push_back({e.level, e.page, e.title});
  }
  EXPECT_EQ(got, GetParam().entries);
  EXPECT_EQ(frontMatter, GetParam().frontMatter);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ContentsLineTest,
    testing::ValuesIn(std::vector<ContentsCase>{
        {"LeadersTouchingTitleAndNumber",
         {"Inhaltsverzeichnis",
          "1 Standort\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6"
          "1",
          "1.1 Anfahrt.........1",
          "2 Ausstattung\xC2\xB7\xC2\xB7\xC2\xB7"
          "3"},
         {{1, 2, "1 Standort"}, {2, 2, "1.1 Anfahrt"}, {1, 4, "2 Ausstattung"}}},
        {"SpacedLeadersAndNumbersApart",
         {"1\tEinleitung\t1", "1.1\tBegriffe . . . . . 2", "2 Ende . . .\t3"},
         {{1, 2, "1 Einleitung"}, {2, 3, "1.1 Begriffe"}, {1, 4, "2 Ende"}}},
        // A number touching a word without leaders, or after too few dots,
        // is part of the text.
        {"NoLeadersNoEntry",
         {"Abschnitt2", "Version 1.2", "Ende..3",
          "1 Standort\xE2\x80\xA6"
          "1"},
         {}},
        // Roman pages are the front matter's, left out and counted; a word
        // apart in capitals is no page, nor a numeral in the title.
        {"RomanPagesAreFrontMatter",
         {"Vorwort......ii", "Anmerkungen\tiii", "1 Standort......1", "Beilage\tCD",
          "1.1 Anfahrt......1", "Kapitel VI", "2 Ende......3"},
         {{1, 2, "1 Standort"}, {2, 2, "1.1 Anfahrt"}, {1, 4, "2 Ende"}},
         2},
    }),
    [](const testing::TestParamInfo<ContentsCase>& i) { return i.param.name; });

// The front matter's entries count among the printed contents' where it is
// taken, and are left out; an outline taken leaves none out.
TEST(Contents, FrontMatterEntriesAreCountedWhereThePrintedContentsIsTaken) {
  const std::vector<OutlineEntry> printed = {
      {1, 3, "1 Boden"}, {1, 4, "2 Obst"}, {1, 5, "3 Ernte"}};
  const bookindex::HeadingsChoice contents = bookindex::ChooseHeadings({}, printed, 2, 2, 2);
  EXPECT_EQ(contents.leftOut, 2);
  EXPECT_NE(contents.from.find("the printed contents, PDF pages 2 to 2 (5 entries)"),
            std::string::npos)
      << contents.from;
  const bookindex::HeadingsChoice outline = bookindex::ChooseHeadings(
      {{1, 3, "Boden"}, {1, 4, "Obst"}, {1, 5, "Ernte"}}, printed, 2, 2, 2);
  EXPECT_EQ(outline.from, "the PDF's outline");
  EXPECT_EQ(outline.leftOut, 0);
}

// The headings the PDF gets from its outline and its printed contents.
bookindex::HeadingsChoice Chosen(const PdfBook& book) {
  int first = 0, last = 0;
  const std::vector<OutlineEntry> printed = PrintedContents(book, first, last);
  return bookindex::ChooseHeadings(book.outline, printed, first, last);
}

TEST(Pdf, APoorOutlineGivesWayToThePrintedContents) {
  struct Case {
    const char* pdf;
    std::vector<std::pair<int, std::string>> headings;
    std::string from;
  };
  const std::vector<Case> cases = {
      {"degenerate.pdf",
       {{2, "1 Einleitung"},
        {2, "1.1 Worum es geht"},
        {3, "2 Grundlagen"},
        {3, "2.1 Begriffe"},
        {3, "2.2 Methoden"}},
       "the printed contents, PDF pages 1 to 1 (5 entries), as the PDF's outline is no contents: "
       "its 17 entries all lead to PDF page 1"},
      {"chaptersonly.pdf",
       {{2, "1 Einleitung"},
        {2, "1.1 Worum es geht"},
        {2, "1.2 Wie man liest"},
        {3, "2 Grundlagen"},
        {3, "2.1 Begriffe"},
        {4, "2.2 Methoden"},
        {5, "3 Anwendung"},
        {5, "3.1 Beispiele"}},
       "the printed contents, PDF pages 1 to 1 (8 entries), as the PDF's outline goes 1 level "
       "deep (3 entries) and the printed contents 2"},
      {"leaders.pdf",
       // Numbered by the folios in the footers, as the contents page prints them.
       {{1, "1 Standort"}, {1, "1.1 Anfahrt"}, {2, "2 Ausstattung"}, {2, "2.1 Räume"}},
       "the printed contents, PDF pages 1 to 1 (4 entries), as the PDF has no outline; "
       "--headings FILE gives others"},
      // A good outline stays, beside the printed contents.
      {"frontmatter.pdf", kFrontMatterHeadings, "the PDF's outline"},
  };
  for (const Case& c : cases) {
    PdfBook book = Read(c.pdf);
    const bookindex::HeadingsChoice choice = Chosen(book);
    EXPECT_EQ(choice.from, c.from) << c.pdf;
    book.outline = choice.headings;
    EXPECT_EQ(Headings(Build(book).contents), c.headings) << c.pdf;
  }
}

TEST(Outline, DegenerateOutlines) {
  EXPECT_EQ(bookindex::DegenerateOutline({{1, 4, "A"}, {2, 4, "B"}, {1, 4, "C"}}),
            "its 3 entries all lead to PDF page 4");
  EXPECT_EQ(bookindex::DegenerateOutline(
                {{1, 1, "Example slide "}, {1, 2, "Example  slide"}, {1, 3, "Ende"}}),
            "2 of its 3 entries are titled \"Example slide\"");
  // Two entries, or titles repeated no more than half the time, may be a
  // book's; entries below level 3 are not counted.
  for (const std::vector<OutlineEntry>& fine : std::vector<std::vector<OutlineEntry>>{
           {{1, 1, "A"}, {1, 1, "B"}},
           {{1, 1, "Übung"}, {2, 1, "x"}, {1, 2, "Übung"}, {2, 2, "y"}},
           {{1, 1, "A"}, {1, 2, "B"}, {4, 2, "C"}, {4, 2, "C"}, {4, 2, "C"}}}) {
    EXPECT_EQ(bookindex::DegenerateOutline(fine), "");
  }
}

TEST(Pdf, TheTitlePageGivesTheCaption) {
  const PdfBook book = Read("titlepage.pdf");
  EXPECT_EQ(book.title, "");
  EXPECT_EQ(book.titlePage, 1);
  EXPECT_EQ(book.titleText, "Der kleine Gartenratgeber");
  EXPECT_EQ(book.titleLanguage, 'd');
  // Its first chapter, "1 Einleitung", on PDF page 2.
  std::string from;
  EXPECT_EQ(bookindex::DefaultCaption(book, "1 Einleitung", Fixture("titlepage.pdf"), from, 2),
            "Volltextsuche im Buch: Der kleine Gartenratgeber");
  EXPECT_EQ(from, "the title page's largest text (PDF page 1), as the PDF has no title");
}

TEST(Pdf, WordsAsTheyStandOnThePage) {
  const PdfBook book = Read("layout.pdf");
  ASSERT_EQ(book.pages.size(), 1u);
  // The logo's glyphs on one line, the margin note a block of its own, the
  // footnote mark apart from its word, the accents set over their letters
  // handed on as combining marks after them.
  EXPECT_EQ(book.pages[0].text,
            "Das LATEX-Kerns und LATEX stehen im Zusam-\n"
            "menhang mit Fußnoten 1 und U\xCC\x88"
            "bergro\xCC\x88ße.\n\nRandnotiz\n\n1 Fußnotentext");
  const std::map<std::string, std::vector<int>> words = Words(Build(book).wordIndex);
  for (const char* w :
       {"LATEX-Kerns", "LATEX", "Zusammenhang", "Randnotiz", "Fußnoten", "Fußnotentext"}) {
    ASSERT_EQ(words.count(w), 1u) << w;
    EXPECT_EQ(words.at(w), (std::vector<int>{1})) << w;
  }
  for (const char* w : {"TEX-Kerns", "TEX", "Zusam", "menhang", "ZusamRandnotiz", "Fußnoten1"}) {
    EXPECT_EQ(words.count(w), 0u) << w;
  }
}

// Line-end hyphens decided by the book's own words: a real hyphen stays, a
// suspended compound ends at its hyphen, hyphenation is joined; at a page
// turn the last line goes on with the next page's first once the running
// head and foot are taken out, and the word is the page's it begins on.
struct HyphenCase {
  const char* pdf;
  std::vector<std::pair<std::string, std::vector<int>>> words;
  std::vector<const char*> absent;
};

TEST(Pdf, LineEndHyphensFollowTheBooksOwnWords) {
  const HyphenCase cases[] = {
      {"hyphens.pdf",
       {{"foreign-area-code-sep", {1, 2}},
        {"64-Bit", {1}},
        {"als", {1, 2}},
        {"32-Bit-Systeme", {1}},
        {"Zusammenhang", {1}}},
       {"foreign-area-codesep", "codesep", "64-Bitals", "Bitals", "Zusam"}},
      {"pageturn.pdf",
       {{"Ringelblumen", {1}},
        {"halten", {2}},
        {"Hobby-G\xC3\xA4rtner", {2}},
        {"G\xC3\xA4rtner", {2}},
        {"erntet", {3}},
        {"64-Bit", {3}},
        {"als", {1, 4}},
        {"auch", {4}}},
       {"Ringelblu", "men", "Hobby-Seite", "Bitals", "Gartenfibel"}},
  };
  for (const HyphenCase& c : cases) {
    const std::map<std::string, std::vector<int>> words = Words(Build(Read(c.pdf)).wordIndex);
    for (const auto& [word, pages] : c.words) {
      ASSERT_EQ(words.count(word), 1u) << c.pdf << ": " << word;
      EXPECT_EQ(words.at(word), pages) << c.pdf << ": " << word;
    }
    for (const char* w : c.absent) EXPECT_EQ(words.count(w), 0u) << c.pdf << ": " << w;
  }
}

TEST(Pdf, AWordWithAPrivateUseGlyphIsNamedNotGuessed) {
  // poppler gives a glyph's text only as the font maps it, not its name:
  // the letters behind U+E0E0 are not known, so the words stay out.
  const PdfBook book = Read("privateuse.pdf");
  ASSERT_EQ(book.pages.size(), 2u);
  EXPECT_NE(book.pages[1].text.find("Au\xEE\x83\xA0u\xCC\x88hrung"), std::string::npos)
      << book.pages[1].text;
  const bookindex::BookOutput out = Build(book);
  const std::map<std::string, std::vector<int>> words = Words(out.wordIndex);
  EXPECT_EQ(words.count("Saal"), 1u);
  EXPECT_EQ(words.count("Abend"), 1u);
  for (const char* w :
       {"Au", "ührung", "Auührung", "Aufführung", "Theaterauührungen", "ührungen"}) {
    EXPECT_EQ(words.count(w), 0u) << w;
  }
  const std::string summary = bookindex::Summarize(out);
  EXPECT_NE(summary.find("private-use glyphs   2 words left out, as the font gives no letters for "
                         "a glyph in them:\n"
                         "                       \"Au[U+E0E0]ührung\" (pages 1, 2)\n"
                         "                       \"Theaterau[U+E0E0]ührungen\" (page 1)\n"),
            std::string::npos)
      << summary;
}

// Hard pages: what the reader sees as words must come out as words, on
// their page, and nothing glued together in their place.
struct HardPage {
  // The fixture's file name, from which the test's name is made as well.
  const char* pdf;
  std::string text;                  // the page's text as handed on
  std::vector<const char*> words;    // each on page 1
  std::vector<const char*> nowords;  // what the faults made of them
};

void PrintTo(const HardPage& c, std::ostream* os) { *os << c.pdf; }

class HardPageTest : public testing::TestWithParam<HardPage> {};

TEST_P(HardPageTest, KeepsEveryWordWholeOnItsPage) {
  const PdfBook book = Read(GetParam().pdf);
  ASSERT_EQ(book.pages.size(), 1u);
  EXPECT_EQ(book.pages[0].text, GetParam().text);
  const std::map<std::string, std::vector<int>> words = Words(Build(book).wordIndex);
  for (const char* w : GetParam().words) {
    ASSERT_EQ(words.count(w), 1u) << w;
    EXPECT_EQ(words.at(w), (std::vector<int>{1})) << w;
  }
  for (const char* w : GetParam().nowords) EXPECT_EQ(words.count(w), 0u) << w;
}

// The texts have umlauts as a letter and a combining mark, while the words are looked up with
// composed letters, so "Wo" with its mark and "rtern" must be indexed as "Wörtern". "Trennstelle"
// must be found although it stands inside a long name joined by hyphens, and "Rand" lies beyond
// the page's edge and must not appear.
INSTANTIATE_TEST_SUITE_P(
    Pdf, HardPageTest,
    testing::ValuesIn(std::vector<HardPage>{
        // Lines overlapping by most of their height: each keeps its words.
        {"overlap.pdf",
         "Erste Zeile mit Wo\xCC\x88rtern oben\nZweite Reihe darunter",
         {"Erste", "Zeile", "Wörtern", "oben", "Zweite", "Reihe", "darunter"},
         {}},
        // A tall letter of one column beside two lines of the other joins
        // neither, and does not pull them into one.
        {"columns.pdf",
         "Abend, 3\nAchtel, 5\nB\nBogen, 7\n\nNotenkollisionen, 12\nNotenlinien, 14\n"
         "Notenschlu\xCC\x88ssel, 16\nNotenwert, 18\nOktave, 20",
         {"Notenkollisionen", "Notenlinien", "Notenschlüssel", "Notenwert", "Oktave", "Bogen"},
         {}},
        // The text goes on after the line that runs past the edge; what
        // lies wholly beyond the edge is not on the page.
        {"pastedge.pdf",
         "Die Komponente wird geladen und mit zusa\xCC\x88tzlich geladenen Modulen ver-\n"
         "bunden, wie es die Vorgabe will: "
         "HAL-Komponenten-mit-sehr-langem-Namen-ohne-jede-Trennstelle-bis-zum\n"
         "und danach kommt die Tra\xCC\x88gheit der Achsen und weiterer Text, der noch eine\n"
         "Zeile fu\xCC\x88llt und dann endet.\nEin zweiter Absatz mit Schlusswort.",
         {"Trägheit", "Achsen", "endet", "Schlusswort", "Trennstelle"},
         {"Rand"}},
        // Footnote marks before and after a word are words of their own
        // even where their box is as tall as the word's; a backtick set as
        // a combining grave after a blank parts the words it stands between
        // (poppler hands on the umlauts above decomposed).
        {"marks.pdf",
         "Schreibwerk 1 und 2 Anpa\xC3\x9F"
         "bare Klassen\n"
         "verify that \xCC\x80PREEMPT RT \xCC\x80 is reported",
         {"Schreibwerk", "Anpaßbare", "Klassen", "that", "PREEMPT", "RT", "is"},
         {"Schreibwerk1", "2Anpaßbare"}},
    }),
    [](const testing::TestParamInfo<HardPage>& i) {
      std::string name = i.param.pdf;
      // Cuts the name at the dot, "overlap.pdf" to "overlap", as a dot is not allowed in a test
      // name.
      return name.substr(0, name.find('.'));
    });

/* ------------------------------------------ printed page numbers, margins */

// A book numbered by what it prints: each word on its printed page, words
// of the front matter and of running lines nowhere, and the summary saying
// where the numbering came from.
struct PrintedBook {
  const char* pdf;
  std::vector<std::pair<const char*, std::vector<int>>> words;
  std::vector<const char*> nowords;
  std::vector<std::pair<int, std::string>> headings;  // checked where given
  std::vector<std::string> summary;                   // lines the summary holds
};

void PrintTo(const PrintedBook& c, std::ostream* os) { *os << c.pdf; }

class PrintedBookTest : public testing::TestWithParam<PrintedBook> {};

TEST_P(PrintedBookTest, WordsAndHeadingsStandOnTheirPrintedPages) {
  const PrintedBook& c = GetParam();
  const bookindex::BookOutput out = Build(Read(c.pdf));
  const std::map<std::string, std::vector<int>> words = Words(out.wordIndex);
  for (const auto& [word, pages] : c.words) {
    ASSERT_EQ(words.count(word), 1u) << word;
    EXPECT_EQ(words.at(word), pages) << word;
  }
  for (const char* w : c.nowords) EXPECT_EQ(words.count(w), 0u) << w;
  if (!c.headings.empty()) {
    EXPECT_EQ(Headings(out.contents), c.headings);
  }
  const std::string summary = bookindex::Summarize(out);
  for (const std::string& line : c.summary)
    EXPECT_NE(summary.find(line), std::string::npos) << line << "\n" << summary;
}

INSTANTIATE_TEST_SUITE_P(
    Pdf, PrintedBookTest,
    testing::ValuesIn(std::vector<PrintedBook>{
        // No hyperref: an unnumbered title page, roman front matter, then
        // chapters from 1 (PDF page 5); a folio in the foot, and in the
        // head beside the chapter's running head, which is the title of the
        // chapter in force ("GRUNDLAGEN" on page 3): its word is the
        // heading's page's only.
        {"romanfront.pdf",
         {{"Einleitungswort", {1}},
          {"Grundwort", {2}},
          {"Folgewort", {3}},
          {"Anhangswort", {4}},
          {"Grundlagen", {2}}},
         {"Titelblattwort", "Vorwortwort", "Hinweiswort", "ii", "iii", "iv", "3"},
         {{1, "1 Einleitung"}, {2, "2 Grundlagen"}, {4, "3 Anhang"}},
         // Each page shown by the number it prints, the title page by none.
         {"pages numbered by    the page numbers printed on the pages, as the PDF has no page "
          "labels: read on 7 pages, not read on 1 pages with text",
          "first pages          1 left out, 2 \"ii\" left out, 3 \"iii\" left out, 4 \"iv\" "
          "left out, 5 \"1\" is page 1, 6 \"2\" is page 2,",
          // Vorwort iii and Hinweise iv of the printed contents.
          "3 with words and a printed number that is no arabic number; 13 words on them; 2 "
          "headings\n"}},
        // Folios arabic from the first page, which prints 7; the text names
        // page 12 once, on page 7, and the folio "12" is no word of page 12.
        {"arabicfolios.pdf",
         {{"Erstseitenwort", {7}}, {"Zwölfwort", {12}}, {"Achtzehnwort", {18}}, {"12", {7}}},
         {"10", "11", "13", "18"},
         {},
         {"the page numbers printed on the pages, as the PDF has no page labels: read on 12 "
          "pages, not read on 0 pages"}},
        // As an office suite exports a handbook: no labels, a title page,
        // i to iii from one page style, then 1 to 6 from another; a running
        // head on every page after the title and "Seite N von 6" in the foot.
        {"office.pdf",
         {{"Beetwort", {1}},
          {"Heckenwort", {3}},
          {"Seite", {3}},
          {"von", {3}},
          {"Gemüsewort", {6}}},
         {"Gartenfibel", "Ausgabe", "2024", "Inhaltswort", "Vorwortwort", "Hinweiswort", "ii",
          "iii", "Gartenratgeber"},
         {},
         {"running heads        15 lines taken out as running heads and footers (15 book-wide, 0 "
          "per chapter or section, 0 near the body): \"Seite # von #\" (foot, 6 pages); "
          "\"Gartenfibel Ausgabe #\" (head, 9 pages)",
          "first pages          1 left out, 2 \"i\" left out, 3 \"ii\" left out, 4 \"iii\" "
          "left out, 5 \"1\" is page 1"}},
    }),
    [](const testing::TestParamInfo<PrintedBook>& i) {
      std::string name = i.param.pdf;
      return name.substr(0, name.find('.'));
    });

/* ---------------------------------------- printed page to PDF page */

// The arabic number a PDF page prints, as poppler gives its text: alone on
// its last line (a foot), or else at either end of its first (a head); 0
// for a roman number or none.
int PrintedNumber(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> tokens;
    for (size_t at = start; at < end;) {
      const size_t from = text.find_first_not_of(" \t", at);
      if (from >= end) break;
      const size_t to = std::min(text.find_first_of(" \t", from), end);
      tokens.push_back(text.substr(from, to - from));
      at = to;
    }
    if (!tokens.empty()) lines.push_back(tokens);
    start = end + 1;
  }
  auto arabic = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos ? std::stoi(t) : 0;
  };
  if (lines.empty()) return 0;
  if (lines.back().size() == 1 && arabic(lines.back()[0]) > 0) return arabic(lines.back()[0]);
  if (arabic(lines.front().back()) > 0) return arabic(lines.front().back());
  return arabic(lines.front().front());
}

// The map of a typeset book: numbered by its labels, by the folios it
// prints, or by position and an offset; every PDF page printing an arabic
// number linked from that number, no other page linked.
struct PdfMap {
  const char* pdf;
  int offset;       // numbered by position plus this where not 0
  const char* map;  // as the book prints its pages
};

void PrintTo(const PdfMap& c, std::ostream* os) { *os << c.pdf; }

class PdfMapTest : public testing::TestWithParam<PdfMap> {};

TEST_P(PdfMapTest, EachPageLinksToThePdfPageThatPrintsIt) {
  const PdfMap& c = GetParam();
  const PdfBook book = Read(c.pdf);
  bookindex::BookInput input = Input(book);
  input.positions = c.offset != 0;
  bookindex::PageMap map;
  map.offset = c.offset;
  bookindex::BookOutput out;
  std::string error;
  ASSERT_TRUE(testbook::Build(input, map, {}, out, error)) << error;
  EXPECT_EQ(out.pdfPages, c.map);
  std::vector<blocks::PdfPageLink> links;
  ASSERT_TRUE(blocks::ParsePdfPages(out.pdfPages, links, error)) << error;
  std::map<int, int> printedBy;  // PDF page to the number the map gives it
  for (const blocks::PdfPageLink& l : links) printedBy[l.pdfPage] = l.printed;
  for (size_t i = 0; i < book.pages.size(); i++) {
    const int pdfPage = static_cast<int>(i) + 1;
    const int prints = PrintedNumber(book.pages[i].text);
    EXPECT_EQ(printedBy.count(pdfPage) ? printedBy[pdfPage] : 0, prints)
        << "PDF page " << pdfPage << ":\n"
        << book.pages[i].text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pdf, PdfMapTest,
    testing::ValuesIn(std::vector<PdfMap>{
        // Folios: an unnumbered title page, ii to iv, then 1 to 4.
        {"romanfront.pdf", 0, "1 5\n2 6\n3 7\n4 8\n"},
        // Labels i, ii, then 1 to 5.
        {"frontmatter.pdf", 0, "1 3\n2 4\n3 5\n4 6\n5 7\n"},
        // Position + 6, as the offprint prints 7 to 18.
        {"arabicfolios.pdf", 6,
         "7 1\n8 2\n9 3\n10 4\n11 5\n12 6\n13 7\n14 8\n15 9\n16 10\n17 11\n18 12\n"},
    }),
    [](const testing::TestParamInfo<PdfMap>& i) {
      std::string name = i.param.pdf;
      return name.substr(0, name.find('.'));
    });

TEST(Pdf, LinesAtRightAnglesAreReadAndSlantedTextIsLeftOut) {
  const PdfBook book = Read("rotated.pdf");
  ASSERT_EQ(book.pages.size(), 5u);
  const bookindex::BookOutput out = Build(book);
  const std::map<std::string, std::vector<int>> words = Words(out.wordIndex);
  const std::vector<std::pair<const char*, std::vector<int>>> expected = {
      {"Donaudampfschifffahrt", {1}},  // \rotatebox{90}, reading upwards
      {"Kreuzworträtsel", {1}},        // \rotatebox{-90}, reading downwards
      {"Kopfstehende", {1}},           // upside down
      {"Schlüsselwörtern", {2}},       // sidewaystable
      {"Tabellenzelle", {2}},
      {"Beschriftung", {2}},
      {"Landschaftswort", {3}},  // lscape
      {"Drehwort", {4}},         // a page with /Rotate 90
      {"Schlusswort", {5}}};
  for (const auto& [word, pages] : expected) {
    ASSERT_EQ(words.count(word), 1u) << word;
    EXPECT_EQ(words.at(word), pages) << word;
  }
  for (const char* w : {"Wasserzeichen", "schräg", "asse", "rzeich", "Kreuzworträ", "tsel"}) {
    EXPECT_EQ(words.count(w), 0u) << w;
  }
  EXPECT_EQ(book.pages[0].slanted, 19u);  // "Wasserzeichen schräg"
  EXPECT_NE(bookindex::Summarize(out).find("at other angles (a watermark) left out"),
            std::string::npos);
}

TEST(Pdf, APageTurnedByItsRotateGivesItsWords) {
  const PdfBook book = Read("rotatepage.pdf");
  ASSERT_EQ(book.pages.size(), 1u);
  EXPECT_EQ(book.pages[0].text,
            "Querseite mit einem langen Satz, der quer steht und trotzdem gelesen wird.\n"
            "Zweite Zeile der Querseite.");
  EXPECT_EQ(Words(Build(book).wordIndex)["Querseite"], (std::vector<int>{1}));
}

// Pages with labels and printed numbers: the labels are followed, and
// where they differ from the printed numbers the summary says so.
TEST(PrintedNumbers, LabelsWinAndADifferenceIsSaid) {
  bookindex::BookInput input;
  input.laidOut = testbook::Pages({"Umschlag", "Erste", "Zweite", "Dritte"},
                                  {"Cover", "1", "2", "3"}, {"A", "5", "6", "7"});
  input.caption = "Volltextsuche";
  bookindex::BookOutput out;
  std::string error;
  ASSERT_TRUE(testbook::Build(input, {}, {}, out, error)) << error;
  EXPECT_EQ(out.numbering, bookindex::Numbering::kLabels);
  EXPECT_EQ(Words(out.wordIndex)["Zweite"], (std::vector<int>{2}));
  EXPECT_EQ(out.labelsDiffer, 3);
  EXPECT_NE(bookindex::Summarize(out).find("differ from the page labels on 3 pages (first PDF page "
                                           "2, labelled \"1\", prints 5); the labels are followed"),
            std::string::npos)
      << bookindex::Summarize(out);
}

// A book whose only words are its running lines: the refusal says where
// its words went.
TEST(PrintedNumbers, ABookOfRunningLinesOnlyIsRefusedSayingSo) {
  bookindex::BookInput input;
  input.source = "laufend.pdf";
  for (int i = 1; i <= 6; i++) {
    input.laidOut.push_back(
        testbook::Page(std::to_string(i), "", "Seite " + std::to_string(i) + " mit Worten"));
  }
  input.caption = "Volltextsuche";
  bookindex::BookOutput out;
  std::string error;
  ASSERT_FALSE(testbook::Build(input, {}, {}, out, error));
  EXPECT_EQ(error,
            "laufend.pdf: word index: no index word in the text: a block needs at least one "
            "record, and the only words were those of the 6 lines taken out as running heads and "
            "footers (a line in the top or bottom margin of most pages or of a run of pages, or "
            "the title of the chapter in force)");
}

// Without labels: folios going back, too few folios, an offset beside
// them. Each page "Wort N" over its foot line.
TEST(PrintedNumbers, WhenTheFoliosDoNotNumberTheBook) {
  auto book = [](const std::vector<std::string>& feet) {
    bookindex::BookInput input;
    for (size_t i = 0; i < feet.size(); i++) {
      const std::string word = std::string("Wort") + static_cast<char>('a' + i);
      input.laidOut.push_back(testbook::Page(std::to_string(i + 1), word, feet[i]));
    }
    input.caption = "Volltextsuche";
    return input;
  };
  bookindex::BookOutput out;
  std::string error;
  // 11 12 13 1 2 3: the numbers go back, so the pages go by position.
  ASSERT_TRUE(testbook::Build(book({"11", "12", "13", "1", "2", "3"}), {}, {}, out, error));
  EXPECT_EQ(out.numbering, bookindex::Numbering::kNoLabels);
  EXPECT_EQ(Words(out.wordIndex)["Worta"], (std::vector<int>{1}));
  EXPECT_NE(bookindex::Summarize(out).find("the printed page numbers go back (PDF page 4 prints 1 "
                                           "after 13 on PDF page 3); --page-offset N numbers them "
                                           "as position + N"),
            std::string::npos)
      << bookindex::Summarize(out);
  // Folios on too few pages.
  bookindex::BookOutput few;
  ASSERT_TRUE(testbook::Build(book({"", "", "", "", "5", "6"}), {}, {}, few, error));
  EXPECT_EQ(few.numbering, bookindex::Numbering::kNoLabels);
  // Unread folios go on from the pages around them; an offset is refused.
  bookindex::BookOutput gaps;
  ASSERT_TRUE(testbook::Build(book({"", "4", "5", "", "7", ""}), {}, {}, gaps, error));
  EXPECT_EQ(gaps.numbering, bookindex::Numbering::kFolios);
  const std::map<std::string, std::vector<int>> words = Words(gaps.wordIndex);
  EXPECT_EQ(words.at("Worta"), (std::vector<int>{3}));
  EXPECT_EQ(words.at("Wortd"), (std::vector<int>{6}));
  EXPECT_EQ(words.at("Wortf"), (std::vector<int>{8}));
  EXPECT_EQ(gaps.foliosUnread, 3);
  bookindex::BookOutput offset;
  EXPECT_FALSE(testbook::Build(book({"", "4", "5", "", "7", ""}), {2}, {}, offset, error));
  EXPECT_NE(error.find("the page numbers printed on the PDF's pages number them, which a page "
                       "offset would contradict"),
            std::string::npos)
      << error;
}

// Where the printed numbers number the pages, the summary shows each of the
// first pages by the number it prints, in the case it prints it, and a page
// that prints none by none.
TEST(PrintedNumbers, TheFirstPagesAreShownByTheNumbersTheyPrint) {
  bookindex::BookInput input;
  const std::vector<std::string> feet = {"", "I", "II", "1", "- 2 -"};
  for (size_t i = 0; i < feet.size(); i++) {
    const std::string word = std::string("Wort") + static_cast<char>('a' + i);
    input.laidOut.push_back(testbook::Page(std::to_string(i + 1), word, feet[i]));
  }
  input.caption = "Volltextsuche";
  bookindex::BookOutput out;
  std::string error;
  ASSERT_TRUE(testbook::Build(input, {}, {}, out, error)) << error;
  ASSERT_EQ(out.numbering, bookindex::Numbering::kFolios);
  const std::string summary = bookindex::Summarize(out);
  EXPECT_NE(summary.find("first pages          1 left out, 2 \"I\" left out, 3 \"II\" left out, "
                         "4 \"1\" is page 1, 5 \"2\" is page 2\n"),
            std::string::npos)
      << summary;
}

TEST(PrintedNumbers, RomanNumerals) {
  for (const auto& [text, value] : std::vector<std::pair<const char*, int>>{{"i", 1},
                                                                            {"iv", 4},
                                                                            {"XIV", 14},
                                                                            {"mcmxc", 1990},
                                                                            {"xlii", 42},
                                                                            {"", 0},
                                                                            {"iiii", 0},
                                                                            {"Iv", 0},
                                                                            {"vx", 0},
                                                                            {"ic", 0},
                                                                            {"Mix", 0},
                                                                            {"lid", 0}}) {
    EXPECT_EQ(bookindex::RomanValue(text), value) << text;
  }
}

TEST(Pdf, AnOutlineGoingBackIsRefusedWithTheWayOut) {
  const PdfBook book = Read("goesback.pdf");
  ASSERT_EQ(book.outline.size(), 2u);
  bookindex::BookOutput out;
  std::string error;
  EXPECT_FALSE(testbook::Build(Input(book), {}, {}, out, error));
  EXPECT_NE(error.find("\"Erste\" (page 1) after \"Zweite\" (page 2)"), std::string::npos) << error;
  EXPECT_NE(error.find("--headings FILE"), std::string::npos) << error;
}

TEST(Pdf, WhatIsNoReadablePdfIsRefusedNamingIt) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {PDF_FIXTURE_DIR, ": is a directory, not a file"},
      {"/dev/null", ": is a device, not a file"},
      {Fixture("missing.pdf"), ": cannot read: No such file or directory"},
      {Fixture("layout.log"), ": not a PDF that can be read"},
  };
  for (const auto& [path, message] : cases) {
    bookindex::PdfFile file;
    std::string error;
    EXPECT_FALSE(file.Open(path, error)) << path;
    EXPECT_NE(error.find(path + message), std::string::npos) << error;
  }
}

/* ------------------------------------ running lines, headings as printed */

// Books as printed books are set: running heads that follow the chapter or
// section, a browser's header just above the body, words broken at a page
// turn under such a head, line-end hyphens beside punctuation, separate
// pieces of text set close together. Each word on the pages its text
// prints it on, and the heads' words only where their heading stands.
INSTANTIATE_TEST_SUITE_P(
    RealBooks, PrintedBookTest,
    testing::ValuesIn(std::vector<PrintedBook>{
        // Left heads the chapter's title, right heads the section's; a
        // chapter's first page has none. The edition line in every foot is
        // a running line of the whole book, shown in UTF-8.
        {"runheads.pdf",
         {{"Balkonpflanzen", {1}},
          {"K\xC3\xBC"
           "belpflege",
           {1}},
          {"\xC3\x9C"
           "berwinterung",
           {3}},
          {"Gem\xC3\xBC"
           "sebeete",
           {5}},
          {"Mischkultur", {7}},
          {"Obstgeh\xC3\xB6lze", {9}},
          {"Viertwort", {4}}},
         {"Gartenratgeber", "Ausgabe"},
         {},
         {"\"Gartenratgeber \xE2\x80\x93 Ausgabe #\" (foot, 10 pages)", "book-wide",
          "per chapter"}},
        // The header 3 points above the first line, in small type: a
        // running line near the body, as the footer is one in the margin.
        {"browserhead.pdf",
         {{"Wasserrad", {1}}, {"Mehlsack", {4}}, {"Satz", {1, 2, 3, 4}}},
         {"M\xC3\xBC"
          "hlenbuch",
          "07", "27", "file", "muehle", "html"},
         {},
         {"near the body"}},
        // "Beschrei-" at the end of page 3, "bung" after the head
        // "Buchungen 4" of the next.
        {"turnhead.pdf",
         {{"Beschreibung", {3}}, {"folgt", {4}}, {"Buchungen", {3}}},
         {"Beschrei-Buchungen", "Beschrei", "bung"},
         {},
         {}},
        // A word broken at a page end goes on below what opens the next
        // page: a table in capitals with its caption (pages 1 and 2), a head
        // on that page only (pages 3 and 4).
        {"turnabove.pdf",
         {{"ben\xC3\xB6tigen", {1}}, {"Doppelte", {2}}, {"Getreide", {3}}, {"Getreidesorten", {4}}},
         {"ben\xC3\xB6ti", "gen", "ben\xC3\xB6ti-Doppelte", "Ge", "treide", "Ge-Getreidesorten"},
         {},
         {}},
        // "(dep-" / "recated)" of a definition list whose next line lies
        // under its term; "(over-" / "ridden)"; ".../soft-" / "ware/...";
        // "64-Bit-" / "als auch" where "als" stands nowhere else; "GT-" /
        // "K.CONFIG" where "GTK" stands on page 2, "CD-" / "ROM".
        {"hyphenpunct.pdf",
         {{"deprecated", {1}},
          {"obsolete", {1}},
          {"GTK", {1, 2}},
          {"CD-ROM", {1}},
          {"overridden", {1}},
          {"software", {1}},
          {"GSettings", {1}},
          {"64-Bit", {1}},
          {"16-Bit", {1}},
          {"als", {1}},
          {"und", {1}}},
         {"dep", "recated", "obso", "lete", "over", "ridden", "soft", "ware", "16-Bitals", "Bitals",
          "64-Bitund", "GT", "GT-K", "CDROM"},
         {},
         {}},
        // Two lines justified so loosely that every space is as wide as a
        // column gap: "Parti-" goes on below its line, not at the page's
        // end (page 1). A table row of single words evenly apart keeps its
        // cells, and "Zusammen-" goes on in its own (page 2). A table cell's
        // lines of single words stretched apart: "Dynamik-" goes on at the
        // cell's left edge (page 3).
        {"loose.pdf",
         {{"Partitur", {1}},
          {"Engraver", {1}},
          {"Zusammenh\xC3\xA4ngendes", {2}},
          {"Gespr\xC3\xA4"
           "chen",
           {2}},
          {"Dynamik-Bezeichnung", {3}},
          {"der", {1, 3}},
          {"relativ", {3}}},
         {"Dynamikrelativ", "Dynamik-relativ", "Parti", "tur", "Zusammen",
          "Zusammen-Gespr\xC3\xA4"
          "chen",
          "Zusammen-h\xC3\xA4ngendes"},
         {},
         {}},
        // Two columns side by side (page 1) and a table (page 2): no word
        // across them.
        {"glued.pdf",
         {{"Document", {1}}, {"Insen", {2}}, {"not", {2}}, {"Konten", {2}}, {"Schuhkar", {2}}},
         {"public-Document", "publicDocument", "Insennot", "Schuhkar-Konten", "SchuhkarKonten"},
         {},
         {}},
        // Table cells centred half a line apart, a raised letter run into
        // the first one's word: a line-end hyphen goes on in its own cell,
        // not on the line of the cell beside it (page 1). Cells on baselines
        // 1.5 pt apart, closer than a word space: two words (page 2).
        {"cells.pdf",
         {{"Insensitive", {1}},
          {"entry", {1, 2}},
          {"Criteria", {1, 2}},
          {"field", {1}},
          {"Is", {1, 2}},
          {"Remove", {1}},
          {"row", {1}},
          {"ent", {2}}},
         {"Insenry", "Insen", "sitive", "Insen-ry", "ent-Is", "entIs"},
         {},
         {}},
        // Table cells 4.5 pt apart, as FOP sets them: a word broken at a
        // cell's line end goes on on the cell's next line, beside the next
        // cell's word (page 1: its row's line one piece, cut by wide spaces,
        // the next cell going on below too), beside the cell before set 2 pt
        // higher (page 2). A suspended compound before a short last line
        // keeps its conjunction (page 3). A cell's line of two words
        // stretched apart, the second broken, goes on under the first (page
        // 4), right-aligned cells side by side each under itself. A cell
        // that begins a word space after a full cell goes on under itself,
        // a list's item under its bullet's text is none (page 5).
        {"fopcells.pdf",
         {{"Aggressive", {1}},
          {"Retirement", {1}},
          {"selection", {1}},
          {"TSARX", {1}},
          {"Remove", {1}},
          {"row", {1}},
          {"stringent", {2}},
          {"education", {2}},
          {"Sicherungs", {3}},
          {"oder", {3, 5}},
          {"zu", {3}},
          {"Number", {4}},
          {"regexb", {4}},
          {"Insensitive", {4}},
          {"Gesamteink\xC3\xA4ufe", {4}},
          {"Netto-Eink\xC3\xA4ufe", {4}},
          {"Exchange", {5}},
          {"NASDAQ", {5}},
          {"postgres", {5}},
          {"folgt", {5}}},
         {"Aggressi",      "ve",    "Retire",     "ment",          "selec",
          "tion",          "strin", "strin-Form", "gent",          "Sicherungszu",
          "Sicherungs-zu", "Num",   "ber",        "reg",           "exb",
          "Netto-Ein",     "Exch",  "ange",       "postgresfolgt", "postgres-folgt"},
         {},
         {}},
        // A symbol's use set beside its name in smaller type goes on under
        // the name, the name wider than it ("labioden-" / "taler") or the
        // next line opening with another column's glyph ("Approxi-" /
        // "mant"); a line's last piece set apart in its own type does not.
        {"symbolterm.pdf",
         {{"labiodentaler", {1}}, {"Approximant", {1}}, {"xcode", {1}}, {"select", {1}}},
         {"labioden", "taler", "Approxi", "mant", "xcodeselect"},
         {},
         {}},
        // Titles letter-spaced in capitals, kerned pairs touching: words as
        // printed, headings as the outline spells them, also the one spaced
        // in mixed case, which the page gives letter by letter. Single
        // letters at word spaces, thin-spaced variables and a table's column
        // of capitals stay apart.
        {"letterspaced.pdf",
         {{"INHALTSVERZEICHNIS", {1}},
          {"LITERATUR", {1, 2}},
          {"DER", {1, 3}},
          {"QUELLTEXT", {1, 3}},
          {"Variablen", {3}}},
         {"LT", "AT", "ITER", "QUEL", "EXT", "abc", "xyz", "ABC", "DEF", "AD"},
         {{1, "Inhaltsverzeichnis"}, {2, "Literatur"}, {3, "Der Quelltext"}, {4, "Anhang"}},
         {}},
        // A two-line head 16 pt above a section's heading, which the layout
        // reads as one block with it (pages 6 and 7): the head is the
        // chapter's there too, its words only its heading's.
        {"closehead.pdf",
         {{"Einrichtung", {4}},
          {"gesch\xC3\xA4"
           "ftlichen",
           {4}},
          {"Buchhaltung", {4}},
          {"Unternehmensregistrierung", {6}},
          {"Registrierwort", {6}},
          {"Zahlungsbedingung", {7}},
          {"Rechnungswort", {8}}},
         {"gesch\xC3\xA4"
          "ft"},
         {},
         {}},
        // A foot 4 pt under the last line of a full page, which the layout
        // reads as one block with the body (odd pages): a running foot on
        // every page, and every page's folio read.
        {"closefoot.pdf",
         {{"Gr\xC3\xBC"
           "ndungswort",
           {2}},
          {"Besucherwort", {8}},
          {"Rad", {1, 2, 3, 4, 5, 6, 7, 8}}},
         {"Seite"},
         {},
         {"read on 8 pages, not read on 0 pages", "\"Seite #\" (foot, 8 pages)"}},
        // No outline and no contents page; a chapter in force at the top of
        // two pages only: its head there stands where the others' stand.
        // Chapters' labels at the top of two pages close by, the first
        // beside what reads as its folio, stand lower: they are text.
        {"pairhead.pdf",
         {{"Getreidesorten", {6}},
          {"Roggenwort", {7}},
          {"Weizenwort", {8}},
          {"Technik", {3}},
          {"Museum", {8}},
          {"Gr\xC3\xBC"
           "ndungswort",
           {1}},
          {"Kapitel", {12, 14}}},
         {},
         {},
         {"\"Getreidesorten #\" (head, 2 pages)", "\"Technik und Wartung #\" (head, 3 pages)"}},
        // Two columns and a caption's frame beside the body text, each
        // well under a word space from the text before it, their left
        // edges lined up: no word across the gutter (page 1: the left
        // column's line on one baseline with the right one's, and a lower
        // one; page 2: a caption in smaller type). Columns a word space
        // apart: a word broken at the left column's line end goes on on
        // its next line, not across the gutter (page 3).
        {"gutter.pdf",
         {{"jede", {1, 2}},
          {"Transmissionsriemen", {3}},
          {"Getreide", {3}},
          {"Eine", {1}},
          {"Document", {1}},
          {"Funktionen", {2}},
          {"Abbildung", {2}},
          {"einer", {2}},
          {"R\xC3\xBC"
           "ckgabe",
           {2}}},
         {"jedeEine", "public-Document", "publicDocument", "FunktionenAbbildung", "zueiner",
          "Transmis", "Transmis-Getreide", "TransmisGetreide", "sionsriemen",
          "dieR\xC3\xBC"
          "ckgabe"},
         {},
         {}},
    }),
    [](const testing::TestParamInfo<PrintedBook>& i) {
      std::string name = i.param.pdf;
      return name.substr(0, name.find('.'));
    });

// A headings file names printed pages; its titles tell the running heads
// that follow the chapter as an outline's do. romanfront prints "KAPITEL
// 2. GRUNDLAGEN 3" over the chapter's second page (PDF page 7, printed 3),
// after four front matter pages: the head is the title in force there only
// where printed pages are read as such.
TEST(RunningLines, AHeadingsFilesTitlesTellTheChaptersHeads) {
  bookindex::BookInput input = Input(Read("romanfront.pdf"));
  input.headings = {{1, 1, "Einleitung"}, {1, 2, "Grundlagen"}, {1, 4, "Anhang"}};
  input.headingPagesAreIndexes = false;
  input.headingsFile = "kapitel.tsv";
  bookindex::BookOutput out;
  std::string error;
  ASSERT_TRUE(testbook::Build(input, {}, {}, out, error)) << error;
  const std::map<std::string, std::vector<int>> words = Words(out.wordIndex);
  ASSERT_EQ(words.count("Grundlagen"), 1u);
  EXPECT_EQ(words.at("Grundlagen"), (std::vector<int>{2}));
  EXPECT_EQ(words.at("Folgewort"), (std::vector<int>{3}));
  EXPECT_NE(bookindex::Summarize(out).find("\"KAPITEL #. GRUNDLAGEN #\" (head, 1 page)"),
            std::string::npos)
      << bookindex::Summarize(out);
}

TEST(HeadingsAsPrinted, SpeltLevelledAndNumberedAsThePagesPrintThem) {
  const std::vector<std::pair<const char*, std::vector<std::tuple<int, int, std::string>>>> cases =
      {
          // Bookmarks without umlauts, one in capitals with a double space;
          // the pages print the umlauts; "3.0 source format" is section 1.3.
          {"outlinespell.pdf",
           {{1, 1, "1 Notenschl\xC3\xBCssel"},
            {1, 2, "1.1 Tonh\xC3\xB6hen"},
            {1, 2, "1.2 Rhythmus und Takt"},
            {1, 2, "1.3 3.0 source format"},
            {2, 1,
             "2 \xC3\x9C"
             "bungen"}}},
          // No outline, a contents page without numbers: levels by its
          // indentation.
          {"contentsindent.pdf",
           {{2, 1, "Textverarbeitung"},
            {2, 2, "Toolbar"},
            {3, 2, "Absatzformate"},
            {4, 1, "Tabellenkalkulation"},
            {4, 2, "Toolbar"},
            {5, 1, "Zeichnen"},
            {5, 2, "Toolbar"}}},
      };
  for (const auto& [pdf, headings] : cases)
    EXPECT_EQ(LevelledHeadings(Build(Read(pdf)).contents), headings) << pdf;
}

TEST(HeadingsAsPrinted, ATitleInTheTitlePagesCommonSizeIsStillItsTitle) {
  // Title and a shorter subtitle: the title holds most of the page's
  // letters, yet it is larger than the book's body text.
  const PdfBook book = Read("subtitle.pdf");
  EXPECT_EQ(book.titleText, "Der kleine Gartenratgeber");
  std::string from;
  EXPECT_EQ(
      bookindex::DefaultCaption(book, "1 Boden und Standort", Fixture("subtitle.pdf"), from, 2),
      "Volltextsuche im Buch: Der kleine Gartenratgeber");
}

}  // namespace
