// The book builder's pieces on small inputs: tokenising and joining, the
// choice of display forms, page mapping, outlines and headings, and every
// refusal.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "blocks.h"
#include "built_book.h"
#include "cp1252.h"
#include "outline.h"
#include "temp_folder.h"
#include "textfile.h"
#include "tokenizer.h"
#include "wordlist.h"
#include "write_set.h"

namespace {

using bookindex::OutlineEntry;

// Test texts are written in UTF-8; the builder's words are Windows-1252.
std::string W(const std::string& utf8) {
  // The converter's return value must be zero, so a text that Windows-1252 cannot hold fails here
  // and is printed, rather than surfacing later as an odd mismatch. It is EXPECT because gtest's
  // ASSERT macros cannot be used in a function that returns a value.
  std::string out;
  EXPECT_EQ(blocks::Utf8ToCp1252(utf8, out), 0u) << utf8;
  return out;
}

std::vector<std::string> Ws(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& s : utf8) out.push_back(W(s));
  return out;
}

/* ------------------------------------------------------------- tokeniser */

struct TokenCase {
  // Becomes the last part of the test's name through the lambda at the end of the table, so it
  // must be unique within the table and made of letters, digits or underscores.
  const char* name;
  // A std::string and not a C string, so that a case can hold a NUL byte inside its text, as
  // NulIsASeparator does by giving the length 5.
  std::string text;
  // Compared as a sequence, so order and repeats count: a compound comes first and its parts
  // follow from left to right.
  std::vector<std::string> words;  // UTF-8
};

// gtest finds this by argument-dependent lookup, so it has to stand in the namespace of the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class TokenizeTest : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeTest, GivesTheWordsAReaderExpects) {
  // No counts and no vocabulary are passed, so line-end hyphens are settled here by the text
  // alone: joined before lower case, kept as a compound's hyphen before a capital.
  EXPECT_EQ(bookindex::PageWords(GetParam().text), Ws(GetParam().words));
}

// Several cases pin a limit or a distinction. "3.15b" yields only "15b", because the dot separates
// and the lone "3" is too short. A word of 880 letters is dropped while one of 879 stays. A
// zero-width space splits "Haus" from "Boot", but a CJK character between them discards the whole
// run, so no half word gets into the index. Of "A/B" only the compound remains, since each part is
// a single character. A blank line after a hyphen prevents a join even if it holds nothing but
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Tokenizer, TokenizeTest,
    testing::ValuesIn(std::vector<TokenCase>{
        {"Plain", "Das Paket, das ist gut.", {"Das", "Paket", "das", "ist", "gut"}},
        {"JoinersInside",
         "BibLaTeX-Paket und/oder e-TeX geht's",
         {"BibLaTeX-Paket", "BibLaTeX", "Paket", "und/oder", "und", "oder", "e-TeX", "TeX",
          "geht's"}},
        {"JoinersAtTheEdgesDropped",
         "-kontrollen 'Zitat' /pfad/ Wort- --",
         {"kontrollen", "Zitat", "pfad", "Wort"}},
        {"CapitalUmlautsAndSharpS", "ÜBER Ärger Öl Straße", {"ÜBER", "Ärger", "Öl", "Straße"}},
        {"OneCharacterDropped", "a b c ab 7 x-", {"ab"}},
        {"Digits", "Version 3.15b von 2021", {"Version", "15b", "von", "2021"}},
        {"LineEndHyphenJoinedBeforeLowerCase",
         "eine Neuimplementie-\nrung",
         {"eine", "Neuimplementierung"}},
        {"JoinedAcrossBlanksAndCrLf", "Neuimplementie-  \r\n   rung", {"Neuimplementierung"}},
        {"JoinedBeforeAnUmlaut", "Kompatibili-\ntätsmatrix", {"Kompatibilitätsmatrix"}},
        {"JoinedKeepsInnerHyphens",
         "BibLaTeX-Ver-\nsion",
         {"BibLaTeX-Version", "BibLaTeX", "Version"}},
        {"JoinedTwice", "Da-\nten-\nbank", {"Datenbank"}},
        {"NotJoinedBeforeDigit", "Seite-\n2021", {"Seite", "2021"}},
        {"NotJoinedMidLine", "Daten- und Feldtypen", {"Daten", "und", "Feldtypen"}},
        {"NotJoinedAfterBlankLine", "Wort-\n\nweiter", {"Wort", "weiter"}},
        {"NotJoinedAfterBlankLineOfSpaces", "extra-\n  \nEigenschaft", {"extra", "Eigenschaft"}},
        {"NotJoinedWithTheLineAfterNext", "Wort-\n\nWeiter", {"Wort", "Weiter"}},
        // Compounds: every part is a word of its own as well.
        {"HyphenCompound", "KOMA-Script", {"KOMA-Script", "KOMA", "Script"}},
        {"SlashCompound", "Tcl/Tk", {"Tcl/Tk", "Tcl", "Tk"}},
        {"CompoundOfThree",
         "Biber-BibLaTeX-Paket",
         {"Biber-BibLaTeX-Paket", "Biber", "BibLaTeX", "Paket"}},
        {"CompoundPartsOfOneCharacterDropped", "x-Achse A/B", {"x-Achse", "Achse", "A/B"}},
        {"CompoundPartsKeepApostrophes", "Peter's/Paul's", {"Peter's/Paul's", "Peter's", "Paul's"}},
        {"CompoundWithDoubledHyphen", "Daten--Bank", {"Daten--Bank", "Daten", "Bank"}},
        {"DigitCompound", "2006-2012", {"2006-2012", "2006", "2012"}},
        // A compound broken at its own hyphen keeps it before a capital.
        {"CompoundBrokenAtItsHyphen",
         "die extra-offset-\nEigenschaft",
         {"die", "extra-offset-Eigenschaft", "extra", "offset", "Eigenschaft"}},
        {"CompoundBrokenBeforeAnUmlautCapital",
         "Daten-\nÜbersicht",
         {"Daten-Übersicht", "Daten", "Übersicht"}},
        {"HyphenatedThenBrokenAtItsHyphen", "Da-\nten-\nBank", {"Daten-Bank", "Daten", "Bank"}},
        {"SlashAtALineEndIsNoBreak", "und/\noder", {"und", "oder"}},
        // Decomposed and compatibility forms, and letters of every script.
        {"DecomposedUmlautsComposed",
         "A\u0308rger Ausdru\u0308cke Bindebo\u0308gen Tonho\u0308hen",
         {"Ärger", "Ausdrücke", "Bindebögen", "Tonhöhen"}},
        {"DecomposedUmlautJoined",
         "La\u0308n-\nge Ma\u0308nner-\nU\u0308bung",
         {"Länge", "Männer-Übung", "Männer", "Übung"}},
        {"DecomposedAccentStillForeign", "Cafe\u0301 Tee", {"Tee"}},
        {"MarkWithoutALetterToComposeWith", "q\u0308uer quer", {"quer"}},
        {"MarkAfterNoLetterParts",
         "that \u0300PREEMPT \u0300\u0301is \u0300",
         {"that", "PREEMPT", "is"}},
        {"Ligatures",
         "ﬁnden ﬂach Schiﬀ Auﬂage ﬃzient ﬅraße",
         {"finden", "flach", "Schiff", "Auflage", "ffizient", "straße"}},
        {"LongSAndFullWidthForms",
         "Wachſtum ＡＢＣ－Buch",
         {"Wachstum", "ABC-Buch", "ABC", "Buch"}},
        {"CapitalSharpS", "GROẞE Straẞe", {"GROßE", "Straße"}},
        {"InvisibleJoinersDropped",
         "Auf\u200Clage Wort\u00ADtrennung",
         {"Auflage", "Worttrennung"}},
        {"SoftHyphenAtALineEnd", "Silben\u00AD\ntrennung", {"Silbentrennung"}},
        {"ZeroWidthSpaceParts", "Haus\u200BBoot", {"Haus", "Boot"}},
        {"Windows1252SymbolsKeptApart", "m² ½Liter 3™", {"Liter"}},
        {"SuperscriptDigitsAreNoDigits", "x⁴ Fuß", {"Fuß"}},
        {"CjkInsideAWordLeavesItOut", "Haus中Boot Haus", {"Haus"}},
        {"DevanagariInsideAWord", "Wortनमस्ते ok", {"ok"}},
        {"EmojiInsideAWord", "Haus\U0001F600Boot ok", {"ok"}},
        {"CjkRunAlone", "中文 Haus", {"Haus"}},
        {"ForeignLetterDropsTheWholeWord", "Pletikosić (Kroatisch) Café-Bar", {"Kroatisch"}},
        {"ForeignLetterInACompound", "Vila-Marta Sebastià Åsblom", {"Vila-Marta", "Vila", "Marta"}},
        {"ForeignLetterAfterAJoin", "Bitou-\nzé sagt", {"sagt"}},
        {"MalformedByteDropsTheWord",
         "ab\xFF"
         "cd ok",
         {"ok"}},
        {"NulIsASeparator", std::string("ab\0cd", 5), {"ab", "cd"}},
        {"TypographicMarks",
         "„Backend“ ‚{and}‘ 2006–2012 geht’s",
         {"Backend", "and", "2006", "2012", "geht's"}},
        {"OtherPunctuationSeparates", "a.b,c;d:e(f)g§h ist:gut", {"ist", "gut"}},
        {"TooLongWordDropped",
         std::string(880, 'x') + " ok " + std::string(879, 'y'),
         {"ok", std::string(879, 'y')}},
    }),
    [](const testing::TestParamInfo<TokenCase>& i) { return i.param.name; });

// One text goes through every counter, so a word put in the wrong class upsets at least one
// number. A change to the sample text means working out all of them again.
TEST(Tokenizer, CountsWhatItLeavesOutAndMends) {
  bookindex::TokenCounts counts;
  bookindex::PageWords(
      "Neu-\nbau a Café " + std::string(900, 'q') + " Wort KOMA-\nScript e-TeX 中文 Haus中Boot ñu",
      &counts);
  EXPECT_EQ(counts.words, 7u);  // Neubau Wort KOMA-Script KOMA Script e-TeX TeX
  // Both mended line ends count here, Neubau and KOMA-Script. The second is also counted in
  // joinedCompound, so that number is a subset of this one and not an addition to it.
  EXPECT_EQ(counts.joined, 2u);
  EXPECT_EQ(counts.joinedCompound, 1u);
  // KOMA, Script and TeX. The "e" of e-TeX is too short to be a word of its own and goes to
  // shortParts, whereas short_ holds the free-standing "a".
  EXPECT_EQ(counts.parts, 3u);
  EXPECT_EQ(counts.shortParts, 1u);
  EXPECT_EQ(counts.short_, 1u);
  // Counts words and not characters: Café, 中文, Haus中Boot and ñu make four, although they hold five
  // characters the index does not take.
  EXPECT_EQ(counts.foreign, 4u);
  EXPECT_EQ(counts.tooLong, 1u);
  // Keyed by code point and counted per occurrence: 中 (0x4E2D) stands in two words. é and ñ are
  // listed although Windows-1252 has codes for them, so the tokeniser's set of letters is narrower
  // than the code page.
  const std::map<char32_t, size_t> unmapped = {{0xE9, 1}, {0xF1, 1}, {0x4E2D, 2}, {0x6587, 1}};
  EXPECT_EQ(counts.unmapped, unmapped);
}

// A hyphen at a line end before lower case, decided by the rest of the
// book's words (`book`, its other pages).
struct HyphenCase {
  const char* name;
  // May be empty. The tokeniser then has only the words of the text itself to go by.
  std::string book;
  std::string text;
  std::vector<std::string> words;
};

void PrintTo(const HyphenCase& c, std::ostream* os) { *os << c.name; }

class LineEndHyphenTest : public testing::TestWithParam<HyphenCase> {};

TEST_P(LineEndHyphenTest, DecidedByTheBooksOwnWords) {
  // The vocabulary takes in the tested text as well as the other page, as it would in a whole
  // book. That does not decide the answer by itself, because the pieces on either side of a broken
  // line end are not entered.
  const bookindex::Vocabulary vocabulary =
      bookindex::BookVocabulary({GetParam().book, GetParam().text});
  bookindex::TokenCounts counts;
  EXPECT_EQ(bookindex::PageWords(GetParam().text, &counts, &vocabulary), Ws(GetParam().words));
}

// The cases fix the order of precedence. With both "Datenbank" and "Daten-bank" in the book, the
// joined form wins. A compound such as "foreign-area-code-sep" that stands unbroken elsewhere is
// kept whole even though "sep" is also a word. Where the full form is not found and the tail is a
// word of the book, a compound ends at its hyphen: "64-Bit-" before "als" gives "64-Bit" and a
// separate "als". A plain "be-" before "stimmt" is joined all the same, since no inner hyphen
// marks it as a compound.
INSTANTIATE_TEST_SUITE_P(
    Tokenizer, LineEndHyphenTest,
    testing::ValuesIn(std::vector<HyphenCase>{
        {"HyphenatedFormStandsElsewhere",
         "per e-mail",
         "eine e-\nmail",
         {"eine", "e-mail", "mail"}},
        {"JoinedFormStandsElsewhere", "die Datenbank", "die Daten-\nbank", {"die", "Datenbank"}},
        {"BothStandElsewhereJoined", "Datenbank Daten-bank", "Daten-\nbank", {"Datenbank"}},
        {"LastPartJoinedStandsElsewhere",
         "die Version",
         "BibLaTeX-Ver-\nsion",
         {"BibLaTeX-Version", "BibLaTeX", "Version"}},
        {"CompoundKeepsItsOwnHyphen",
         "",
         "foreign-area-code-\nsep",
         {"foreign-area-code-sep", "foreign", "area", "code", "sep"}},
        {"CompoundSpeltSoElsewhereEvenWhereTheTailIsAWord",
         "foreign-area-code-sep sep",
         "foreign-area-code-\nsep",
         {"foreign-area-code-sep", "foreign", "area", "code", "sep"}},
        {"SuspendedCompoundEndsAtItsHyphen",
         "mehr als ein",
         "64-Bit-\nals auch",
         {"64-Bit", "64", "Bit", "als", "auch"}},
        {"HyphenationInsideACompoundsCapitalPartJoined",
         "der Font",
         "Font-Lademecha-\nnismus",
         {"Font-Lademechanismus", "Font", "Lademechanismus"}},
        {"OrdinaryHyphenationJoined", "und zwar", "im Zusam-\nmenhang", {"im", "Zusammenhang"}},
        {"OrdinaryHyphenationJoinedWhereTheTailIsAWord", "er stimmt", "be-\nstimmt", {"bestimmt"}},
        {"CapitalAfterTheHyphenIsACompound",
         "Daten Bank",
         "Daten-\nBank",
         {"Daten-Bank", "Daten", "Bank"}},
    }),
    [](const testing::TestParamInfo<HyphenCase>& i) { return i.param.name; });

TEST(Tokenizer, TheVocabularyHoldsOnlyWordsStandingUnbroken) {
  bookindex::Vocabulary v;
  // Two of the words are broken at line ends on purpose, one before lower case and one before a
  // capital. Neither the pieces nor the joined forms may enter, or a guess about one line end
  // would serve as evidence for another.
  bookindex::AddToVocabulary("im Zusam-\nmenhang mit e-mail und Daten-\nBank", v);
  // The text holds only "im" and "e-mail", so finding "IM" and "E-Mail" shows that the lookup
  // ignores letter case.
  for (const char* w : {"im", "mit", "e-mail", "und", "IM", "E-Mail"}) EXPECT_TRUE(v.Has(w)) << w;
  // "mail" is absent although "e-mail" was read: a compound is entered whole and its parts are
  // not. Otherwise each compound would make its own tail look like a free-standing word.
  for (const char* w : {"Zusam", "menhang", "Zusammenhang", "Daten", "Bank", "mail"}) {
    EXPECT_FALSE(v.Has(w)) << w;
  }
}

TEST(Tokenizer, CountsTheLineEndHyphensKeptAndEnded) {
  // Each of the two words steers one line end below: "e-mail" keeps the hyphen of "e-" and "mail",
  // and "als" ends "64-Bit" at its hyphen. "Zusammenhang" is unknown and is joined by default.
  const bookindex::Vocabulary v = bookindex::BookVocabulary({"als e-mail"});
  bookindex::TokenCounts counts;
  bookindex::PageWords("e-\nmail 64-Bit-\nals Zusam-\nmenhang", &counts, &v);
  EXPECT_EQ(counts.keptHyphen, 1u);
  EXPECT_EQ(counts.endedAtHyphen, 1u);
  // A word that keeps its hyphen still counts as joined, because two lines were put together. The
  // one that ended at its hyphen does not.
  EXPECT_EQ(counts.joined, 2u);  // e-mail, Zusammenhang
}

TEST(Tokenizer, NamesTheWordsAPrivateUseGlyphKeepsOut) {
  bookindex::TokenCounts counts;
  // The last argument is the page number under which left-out words are recorded. The second word
  // is broken over two lines and must be recorded in its joined form, so joining comes before the
  // naming.
  EXPECT_EQ(
      bookindex::PageWords("Auf\uE0E0ührung und Thea-\nterauf\uE0E0ührungen", &counts, nullptr, 7),
      Ws({"und"}));
  // The same counts object is passed again, so the results add up over pages. Café is foreign
  // without a private-use glyph, and the glyphs alone or beside an apostrophe or digit form no
  // word worth naming, so none of these shows up in the map.
  bookindex::PageWords("Auf\uE0E0ührung Caf\u00E9 \uF6BE \uF6BE’ 2\uE0E0", &counts, nullptr, 9);
  const std::map<std::string, std::set<int>> named = {{"Auf[U+E0E0]ührung", {7, 9}},
                                                      {"Theaterauf[U+E0E0]ührungen", {7}}};
  EXPECT_EQ(counts.privateUse, named);
  // Two occurrences on page 7 and two on page 9. The glyph after the "2" is counted here although
  // it is not named above.
  EXPECT_EQ(counts.unmapped.at(0xE0E0), 4u);
}

/* ------------------------------------------------------- display forms */

TEST(WordList, DisplayFormIsTheSpellingSeenMostOften) {
  bookindex::WordList list;
  // Spellings that differ only in case share one entry. "paket" comes three times against one
  // "Paket" and wins, and the pages 5, 3, 5, 1 come out sorted and without the repeat.
  list.Add("paket", 5);
  list.Add("Paket", 3);
  list.Add("paket", 5);
  list.Add("paket", 1);
  const std::vector<blocks::WordEntry> entries = list.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].display, "paket");
  EXPECT_EQ(entries[0].pages, (std::vector<int>{1, 3, 5}));
}

TEST(WordList, TiesGoToTheSpellingThatSortsFirst) {
  // Any order of adding gives the same choice.
  for (const std::vector<std::string>& order :
       {std::vector<std::string>{"paket", "PAKET", "Paket"}, {"Paket", "paket", "PAKET"}}) {
    bookindex::WordList list;
    for (const std::string& w : order) list.Add(w, 2);
    // A second tied pair, this time with an umlaut: in Windows-1252 the capital Ü (0xDC) lies
    // below ü (0xFC), so the capital form wins here too.
    list.Add(W("über"), 1);
    list.Add(W("Über"), 1);
    const std::vector<blocks::WordEntry> entries = list.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Each spelling was added once, so the byte order decides: capitals sort before small letters,
    // which puts "PAKET" ahead of "Paket" and "paket".
    EXPECT_EQ(entries[0].display, "PAKET");
    EXPECT_EQ(entries[1].display, W("Über"));
  }
}

/* ------------------------------------------------------ outlines, headings */

std::vector<std::string> Texts(const std::vector<blocks::Heading>& headings) {
  std::vector<std::string> out;
  // Converts back to UTF-8 so that results can be compared with the literals of this source
  // directly.
  for (const blocks::Heading& h : headings) out.push_back(blocks::Cp1252ToUtf8(h.text));
  return out;
}

// Each entry is level, page, title. The list mixes the awkward cases: levels 4 and 5, a level 3
// straight under a chapter, and titles that already carry a number. Tests below pick headings out
// by position, so a new entry belongs at the end.
const std::vector<OutlineEntry> kOutline = {{1, 1, "Tabellenverzeichnis"},
                                            {1, 2, "Einleitung"},
                                            {2, 2, "Über BibLaTeX"},
                                            {2, 3, "Voraussetzungen"},
                                            {3, 3, "Anforderungen"},
                                            {4, 4, "Tiefer"},
                                            {5, 4, "Noch tiefer"},
                                            {3, 5, "Pakete"},
                                            {1, 6, "Anleitung"},
                                            {3, 7, "Ohne Abschnitt"},
                                            {2, 8, "Eingabetypen"},
                                            {1, 9, "7 Schon nummeriert"},
                                            {2, 9, "7.1 Auch"}};

TEST(Headings, NumberedByTheHeadingsInForceDeeperLevelsDropped) {
  bookindex::HeadingOptions options;
  // A title listed here gets no number and uses none up, which is why "Einleitung" is chapter 1
  // and not 2.
  options.unnumbered = {"Tabellenverzeichnis"};
  bookindex::HeadingReport report;
  const std::vector<blocks::Heading> headings = bookindex::MakeHeadings(kOutline, options, report);
  // A new chapter sets the section count back to zero. "Ohne Abschnitt" comes before any section
  // of chapter 2 and so becomes 2.0.1, and the next section is 2.1. "Pakete" is 1.2.2 because the
  // dropped deeper levels between it and 1.2.1 do not disturb the count.
  EXPECT_EQ(Texts(headings),
            (std::vector<std::string>{"Tabellenverzeichnis", "1. Einleitung", "1.1 Über BibLaTeX",
                                      "1.2 Voraussetzungen", "1.2.1 Anforderungen", "1.2.2 Pakete",
                                      "2. Anleitung", "2.0.1 Ohne Abschnitt", "2.1 Eingabetypen",
                                      "7 Schon nummeriert", "7.1 Auch"}));
  EXPECT_EQ(report.deeper, 2);
  // Thirteen entries less the two dropped, the one listed as unnumbered and the two that bring
  // their own number.
  EXPECT_EQ(report.numbered, 8);
  std::vector<int> levels, pages;
  for (const blocks::Heading& h : headings) {
    levels.push_back(h.level);
    pages.push_back(h.page);
  }
  EXPECT_EQ(levels, (std::vector<int>{1, 1, 2, 2, 3, 3, 1, 3, 2, 1, 2}));
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 2, 3, 3, 5, 6, 7, 8, 9, 9}));
}

TEST(Headings, NumberingCanBeTurnedOff) {
  bookindex::HeadingOptions options;
  options.numbering = false;
  bookindex::HeadingReport report;
  const std::vector<blocks::Heading> headings = bookindex::MakeHeadings(kOutline, options, report);
  // Position 1 would read "1. Einleitung" and position 4 "1.2.1 Anforderungen" with numbering on.
  EXPECT_EQ(Texts(headings)[1], "Einleitung");
  EXPECT_EQ(Texts(headings)[4], "Anforderungen");
  EXPECT_EQ(report.numbered, 0);
}

TEST(Headings, PutIntoWindows1252WithVisibleReplacements) {
  bookindex::HeadingOptions options;
  options.numbering = false;
  bookindex::HeadingReport report;
  // The last title is written as two literals because a hex escape takes in every hex digit after
  // it, and the "f" and "e" of "fernt" are hex digits.
  const std::vector<blocks::Heading> headings =
      bookindex::MakeHeadings({{1, 1, "Grüße – „Zitat“ € Ελλάδα"},
                               {1, 2, "Zeile\teins\nzwei"},
                               {1, 3,
                                "Ent\x7F"
                                "fernt"}},
                              options, report);
  // One question mark for each of the six Greek letters. The dash, the quotation marks and the
  // euro sign exist in Windows-1252 and pass unchanged.
  EXPECT_EQ(headings[0].text, W("Grüße – „Zitat“ € ") + "??????");
  EXPECT_EQ(headings[1].text, "Zeile eins zwei");
  EXPECT_EQ(headings[2].text, "Ent fernt");
  // Only the Greek letters count as replaced. The tab, the line break and the DEL character turned
  // into spaces without being counted, as they lose the reader nothing.
  EXPECT_EQ(report.replaced, 6);
}

TEST(Headings, ATitleIsShownAsPrintedAndOneLetterFirstIsNoNumber) {
  bookindex::HeadingReport report;
  // The "A" here is an English article. No other title of this book starts with a single letter as
  // its number, so the heading is numbered like any other, and blanks around and inside titles are
  // trimmed or reduced to one.
  const std::vector<blocks::Heading> h = bookindex::MakeHeadings(
      {{1, 1, "  Architektur \t "}, {1, 2, "A Different   Approach"}}, {}, report);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].text, "1. Architektur");
  EXPECT_EQ(h[1].text, "2. A Different Approach");
  // In a book that numbers its appendices by letters the letter stays.
  const std::vector<blocks::Heading> a =
      bookindex::MakeHeadings({{1, 1, "A Tabellen"}, {1, 2, "B Beispiele"}}, {}, report);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[1].text, "B Beispiele");
}

TEST(Headings, LeadingNumber) {
  // This looks at one title alone and reports the "A" of "A Tabellen" as a number. Telling it from
  // an article takes the other headings of the book, which MakeHeadings has at hand.
  const std::pair<const char*, const char*> numbered[] = {
      {"2 Titel", "2"},         {"2. Titel", "2."},         {"2.3 Titel", "2.3"},
      {"2.3.1 Titel", "2.3.1"}, {"10.12. Titel", "10.12."}, {"IV Anhang", "IV"},
      {"A Tabellen", "A"},      {"A.2 Felder", "A.2"}};
  for (const auto& [title, number] : numbered) EXPECT_EQ(bookindex::LeadingNumber(title), number);
  // A number must be a complete first token followed by exactly one space and a title. Hence "2 "
  // and "2  Titel" fail, "3D-Modelle" is a word, and "Index" does not count as Roman for starting
  // with I.
  for (const char* t : {"Titel 2", "2Titel", "3D-Modelle", "2.", "2.x Titel", "2..3 Titel", "",
                        "Index", "2  Titel", "2 "}) {
    EXPECT_EQ(bookindex::LeadingNumber(t), "") << t;
  }
}

TEST(HeadingsFile, ReadsPagesLevelsAndHeadings) {
  std::vector<OutlineEntry> entries;
  std::string error;
  // A byte order mark, a comment line, an empty line and both kinds of line ending are mixed in,
  // and none may reach the entries. The columns are page, level, heading, with page and level the
  // other way round from OutlineEntry.
  ASSERT_TRUE(bookindex::ParseHeadingsFile(
      "\xEF\xBB\xBF# Inhalt\r\n3\t1\t1. Probe\r\n\n5\t2\t1.1 Über Tabs\n", entries, error))
      << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].page, 3);
  EXPECT_EQ(entries[0].level, 1);
  EXPECT_EQ(entries[0].title, "1. Probe");
  EXPECT_EQ(entries[1].title, "1.1 Über Tabs");
}

TEST(HeadingsFile, AcceptsEveryOrderTheProgramShows) {
  std::vector<OutlineEntry> entries;
  std::string error;
  // Several headings may share a page, and the level may fall back by any number of steps. 1799 is
  // the highest page accepted; the refusals below show 1800 failing.
  ASSERT_TRUE(bookindex::ParseHeadingsFile(
      "3\t1\tA\n3\t2\tA1\n4\t3\tA1a\n4\t3\tA1b\n9\t2\tA2\n9\t1\tB\n1799\t2\tB1\n", entries, error))
      << error;
  std::vector<int> levels, pages;
  for (const OutlineEntry& e : entries) {
    levels.push_back(e.level);
    pages.push_back(e.page);
  }
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 3, 2, 1, 2}));
  EXPECT_EQ(pages, (std::vector<int>{3, 3, 4, 4, 9, 9, 1799}));
}

TEST(HeadingsFile, RefusesMalformedLinesNamingThem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"3\t1\tA\nx\t1\tB\n", "line 2 (\"B\"): page \"x\" is not a number"},
      {"0\t1\tA\n", "line 1 (\"A\"): page \"0\""},
      {"3\t4\tA\n", "level \"4\" is not 1, 2 or 3"},
      {"3\t0\tA\n", "level \"0\""},
      {"3\t1\n", "line 1: not of the form page<TAB>level<TAB>heading"},
      {"3 1 A\n", "not of the form"},
      {"3\t1\t\n", "line 1: empty heading"},
      {"3\t1\tA\n1800\t1\tAnhang\n",
       "line 2 (\"Anhang\"): page 1800 is not below 1800, where the contents block ends"},
      {"9999999\t1\tA\n", "line 1 (\"A\"): page 9999999 is not below 1800"},
      {"5\t1\tA\n\n# Kommentar\n4\t2\tB\n",
       "line 4 (\"B\"): page 4 comes after page 5 on line 1: pages must not decrease"},
      {"3\t1\tA\n5\t2\tB\tC\n",
       "line 2: more than three tab-separated fields; a heading holds no tab: 5\t2\tB\tC"},
      {"3\t3\tUnterabschnitt\n",
       "line 1 (\"Unterabschnitt\"): a level-3 heading with no section (level 2) before it "
       "would never be shown"},
      {"3\t2\tAbschnitt\n", "line 1 (\"Abschnitt\"): a level-2 heading with no chapter"},
      {"3\t1\tA\n4\t2\tB\n5\t1\tC\n6\t3\tD\n",
       "line 4 (\"D\"): a level-3 heading with no section (level 2) before it"},
  };
  for (const auto& [text, message] : cases) {
    std::vector<OutlineEntry> entries;
    std::string error;
    EXPECT_FALSE(bookindex::ParseHeadingsFile(text, entries, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

/* --------------------------------------------------- building the book */

// The display words and pages of a built word index.
std::vector<std::pair<std::string, std::vector<int>>> Words(const std::vector<uint8_t>& block) {
  // Reads the finished block back with the decoder, so the tests check the stored bytes and not
  // the builder's own lists. The words stay in Windows-1252, so callers wrap those with umlauts in
  // W().
  std::vector<blocks::RawRecord> records;
  std::string error;
  EXPECT_TRUE(blocks::DecodeWordIndex(block.data(), block.size(), records, error)) << error;
  std::vector<std::pair<std::string, std::vector<int>>> out;
  for (const blocks::RawRecord& r : records) out.push_back({r.display, r.pages});
  return out;
}

bookindex::BookInput Input(std::vector<std::string> pages) {
  bookindex::BookInput input;
  input.pages = std::move(pages);
  // Set so that the build does not fall back on its default caption. Headings are left empty, and
  // their pages count as page indexes unless a test says otherwise.
  input.caption = "Volltextsuche";
  return input;
}

TEST(BuildBook, MapsPageIndexesToPrintedPages) {
  // Page indexes start at 1, and the empty third page keeps its place, so "gamma" is on page 4.
  bookindex::BookInput input = Input({"Titel alpha", "beta alpha", "", "gamma"});
  input.headings = {{1, 2, "Kapitel"}};
  // The offset is added to each page index. With -1 the first page becomes 0, so "Titel", which
  // stands only there, vanishes, and "alpha" keeps just its second page. "Titel" sorts after
  // "gamma" because the order ignores letter case.
  const std::vector<std::pair<int, std::vector<std::pair<std::string, std::vector<int>>>>> cases = {
      {0, {{"alpha", {1, 2}}, {"beta", {2}}, {"gamma", {4}}, {"Titel", {1}}}},
      {10, {{"alpha", {11, 12}}, {"beta", {12}}, {"gamma", {14}}, {"Titel", {11}}}},
      // The first page printed as 0 is front matter and left out.
      {-1, {{"alpha", {1}}, {"beta", {1}}, {"gamma", {3}}}}};
  for (const auto& [offset, words] : cases) {
    bookindex::BookOutput out;
    std::string error;
    ASSERT_TRUE(testbook::Build(input, {offset}, {}, out, error)) << error;
    EXPECT_EQ(Words(out.wordIndex), words) << offset;
    EXPECT_EQ(out.pagesBeforeFirst, offset < 0 ? 1 : 0);
    std::vector<blocks::Heading> headings;
    ASSERT_TRUE(blocks::DecodeContents(out.contents.data(), out.contents.size(), headings, error));
    ASSERT_EQ(headings.size(), 1u);
    // Headings move by the same offset as the words: 2, 12 and 1 for the three cases.
    EXPECT_EQ(headings[0].page, 2 + offset);
    // Neither printed on its page nor after a numbered heading: as it is.
    EXPECT_EQ(headings[0].text, "Kapitel");
  }
}

// A word broken by a hyphen at the last line of a page goes on with the
// first word of the next page, as from one line to the next: it is the
// word of the page it begins on, and its pieces are no words.
struct PageTurnCase {
  const char* name;
  std::vector<std::string> pages;                               // UTF-8
  // Only the listed words are looked up, so further words in the index do not fail a case. What
  // must be absent has to be listed in nowords.
  std::vector<std::pair<std::string, std::vector<int>>> words;  // UTF-8
  std::vector<std::string> nowords;
};

void PrintTo(const PageTurnCase& c, std::ostream* os) { *os << c.name; }

class PageTurnTest : public testing::TestWithParam<PageTurnCase> {};

TEST_P(PageTurnTest, JoinsTheWordOnThePageItBeginsOn) {
  const PageTurnCase& c = GetParam();
  bookindex::BookOutput out;
  std::string error;
  ASSERT_TRUE(testbook::Build(Input(c.pages), {}, {}, out, error)) << error;
  std::map<std::string, std::vector<int>> words;
  for (const auto& [word, pages] : Words(out.wordIndex)) words[word] = pages;
  for (const auto& [word, pages] : c.words) {
    // ASSERT and not EXPECT, because at() on the next line would throw for a missing word and hide
    // which one it was.
    ASSERT_EQ(words.count(W(word)), 1u) << word;
    EXPECT_EQ(words.at(W(word)), pages) << word;
  }
  for (const std::string& w : c.nowords) EXPECT_EQ(words.count(W(w)), 0u) << w;
}

// In the first case "ver-" and "suchen" make "versuchen" on page 1, and the unbroken word later
// gives page 2 as well. "als" in the suspended compound is on page 1 only through "mehr als ein",
// while the one after the turn stays on page 2. The parts of a compound go with it: both "Hobby"
// and "Gärtner" are on page 1, though the second is printed on page 2.
INSTANTIATE_TEST_SUITE_P(
    BuildBook, PageTurnTest,
    testing::ValuesIn(std::vector<PageTurnCase>{
        {"HyphenationJoined",
         {"Wir pflanzen Tulpen und ver-", "suchen es mit Rosen. Wir versuchen es."},
         {{"versuchen", {1, 2}}, {"es", {2}}, {"Tulpen", {1}}},
         {"ver", "suchen"}},
        // The running head taken out leaves blank lines at the top; a soft
        // hyphen ends the page.
        {"SoftHyphenAndBlankLinesAround",
         {"halten Ringelblu\u00AD\n\n", "\n  men zwischen dem Kohl"},
         {{"Ringelblumen", {1}}, {"zwischen", {2}}},
         {"Ringelblu", "men"}},
        {"CompoundBeforeACapital",
         {"Ein Hobby-", "G\u00E4rtner s\u00E4t Tulpen."},
         {{"Hobby-G\u00E4rtner", {1}}, {"Hobby", {1}}, {"G\u00E4rtner", {1}}, {"s\u00E4t", {2}}},
         {}},
        // The book's own words decide, the pieces at the turn not among them.
        {"RealHyphenKept",
         {"eine e-", "mail und noch eine e-mail"},
         {{"e-mail", {1, 2}}, {"mail", {1, 2}}, {"und", {2}}},
         {"email"}},
        {"SuspendedCompoundKeepsTheNextWordOnItsPage",
         {"mehr als ein 64-Bit-", "als auch ein 32-Bit-System"},
         {{"64-Bit", {1}}, {"als", {1, 2}}, {"auch", {2}}},
         {"64-Bitals", "64-Bit-als"}},
        // No letter right after the turn, or an empty page between: no word
        // goes on.
        {"NoLetterAfterTheTurn",
         {"eine Sonder-", "2024 erschienen", "ein Zwischen-", "", "raum"},
         {{"Sonder", {1}}, {"2024", {2}}, {"Zwischen", {3}}, {"raum", {5}}},
         {"Sonder2024", "Zwischenraum"}},
    }),
    [](const testing::TestParamInfo<PageTurnCase>& i) { return i.param.name; });

// A page text as a PDF tool gives it: umlauts decomposed, a ligature, a
// compound broken at its own hyphen, a foreign script inside a word.
TEST(BuildBook, DecomposedUmlautsAndCompoundsReachTheIndex) {
  // The literals are split where a hex escape is followed by a letter that is also a hex digit,
  // such as the "a" of "age". A form feed ends each of the two pages.
  const std::string bytes =
      "La\xCC\x88nge der Bo\xCC\x88gen\n"
      "Au\xEF\xAC\x82"
      "age des KOMA-Script\f"
      "die extra-offset-\nEigenschaft und La\xCC\x88nge\n"
      "Haus\xE4\xB8\xAD"
      "Boot Tcl/Tk\f";
  std::string utf8, error;
  ASSERT_TRUE(bookindex::DecodeText(bytes, bookindex::TextEncoding::kUtf8, utf8, error)) << error;
  bookindex::BookInput input;
  input.pages = bookindex::SplitPages(utf8);
  input.caption = "Volltextsuche";
  bookindex::BookOutput out;
  ASSERT_TRUE(testbook::Build(input, {}, {}, out, error)) << error;
  // The whole index is compared, so "Haus" and "Boot" must be missing as well. The umlauts sort
  // beside their base letters, with "Bögen" before "der" and "Länge" after "KOMA-Script".
  const std::vector<std::pair<std::string, std::vector<int>>> expected = {
      {"Auflage", {1}},     {W("Bögen"), {1}},
      {"der", {1}},         {"des", {1}},
      {"die", {2}},         {"Eigenschaft", {2}},
      {"extra", {2}},       {"extra-offset-Eigenschaft", {2}},
      {"KOMA", {1}},        {"KOMA-Script", {1}},
      {W("Länge"), {1, 2}}, {"offset", {2}},
      {"Script", {1}},      {"Tcl", {2}},
      {"Tcl/Tk", {2}},      {"Tk", {2}},
      {"und", {2}},
  };
  EXPECT_EQ(Words(out.wordIndex), expected);
  EXPECT_EQ(out.tokens.foreign, 1u);
  EXPECT_EQ(out.tokens.unmapped, (std::map<char32_t, size_t>{{0x4E2D, 1}}));
}

TEST(BuildBook, HeadingsFilePagesAreNotMapped) {
  bookindex::BookInput input = Input({"alpha", "beta"});
  input.headings = {{1, 7, "A"}};
  // The pages in a headings file are printed page numbers already. With an offset of 100 the
  // heading stays on 7 while the word on the first page moves to 101.
  input.headingPagesAreIndexes = false;
  bookindex::BookOutput out;
  std::string error;
  ASSERT_TRUE(testbook::Build(input, {100}, {}, out, error)) << error;
  std::vector<blocks::Heading> headings;
  ASSERT_TRUE(blocks::DecodeContents(out.contents.data(), out.contents.size(), headings, error));
  EXPECT_EQ(headings[0].page, 7);
  EXPECT_EQ(Words(out.wordIndex)[0].second, (std::vector<int>{101}));
}

TEST(BuildBook, WithoutHeadingsTheContentsBlockIsItsTerminator) {
  bookindex::BookOutput out;
  std::string error;
  // Without a caption given, text pages get the default one.
  bookindex::BookInput input = Input({"Wort"});
  // Needed because Input() has filled the caption in.
  input.caption.clear();
  ASSERT_TRUE(testbook::Build(input, {}, {}, out, error)) << error;
  EXPECT_EQ(out.contents, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(out.caption, "Volltextsuche");
}

struct Refusal {
  const char* name;
  bookindex::BookInput input;
  int offset;
  // A piece of the expected error text, not all of it.
  std::string message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// With mapped false the heading pages are taken as they stand, so a case can put a heading on any
// page of a book with a single page of text.
bookindex::BookInput WithHeadings(std::vector<OutlineEntry> headings, bool mapped = false) {
  bookindex::BookInput input = Input({"Wort"});
  input.headings = std::move(headings);
  input.headingPagesAreIndexes = mapped;
  return input;
}

bookindex::BookInput WithCaption(const std::string& caption) {
  bookindex::BookInput input = Input({"Wort"});
  input.caption = caption;
  return input;
}

class BuildBookRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(BuildBookRefusal, NamesTheRuleAndThePlace) {
  bookindex::BookOutput out;
  std::string error;
  EXPECT_FALSE(testbook::Build(GetParam().input, {GetParam().offset}, {}, out, error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The page cases sit right at the limit. Index 3 with offset 1797 gives 1800, while index 2 still
// fits at 1799. In the mapped case the heading on index 2 lands on 1800, but the only word is on
// 1799, so the contents block must be what refuses. The messages quote headings with the numbers
// they were given, such as "2. Anhang" and "1.1 B".
INSTANTIATE_TEST_SUITE_P(
    BuildBook, BuildBookRefusal,
    testing::ValuesIn(std::vector<Refusal>{
        {"NoWords", Input({"a b c", "", "! ?"}), 0, "no index word in the text"},
        {"WordPageBeyond1799", Input({"eins", "zwei", "drei"}), 1797,
         "page index 3 is printed page 1800, not below 1800, where the word index ends (first "
         "word on it: \"drei\")"},
        {"HeadingPageBeyond1799", WithHeadings({{1, 3, "A"}, {1, 1800, "Anhang"}}), 0,
         "contents: heading 1 (\"2. Anhang\"): page 1800 not in 1..1799"},
        {"MappedHeadingPageBeyond1799", WithHeadings({{1, 2, "A"}}, true), 1798,
         "page 1800 not in 1..1799"},
        {"HeadingPagesDecrease", WithHeadings({{1, 5, "A"}, {2, 4, "B"}}), 0,
         "(\"1.1 B\"): page 4 after page 5: pages decrease"},
        {"CaptionOfTwoLines", WithCaption("eins\nzwei"), 0, "caption: more than one line"},
    }),
    [](const testing::TestParamInfo<Refusal>& i) { return i.param.name; });

// Headings too long for a range line are cut to fit it, and said so,
// rather than refused by the contents block.
TEST(BuildBook, LongHeadingsAreCutToARangeLineWithANote) {
  bookindex::BookInput input =
      WithHeadings({{1, 3, std::string(600, 'K')}, {2, 4, std::string(400, 'S')}});
  // The note opens with this name, so that the reader knows which file to shorten.
  input.headingsFile = "kapitel.tsv";
  bookindex::BookOutput out;
  std::string error;
  ASSERT_TRUE(testbook::Build(input, {}, {}, out, error)) << error;
  // Both headings are cut, yet there is one note that gives their number and not one per heading.
  ASSERT_EQ(out.notes.size(), 1u);
  EXPECT_EQ(out.notes[0].find("kapitel.tsv: 2 headings longer than 300 characters cut to that "
                              "length"),
            0u)
      << out.notes[0];
  std::vector<blocks::Heading> headings;
  ASSERT_TRUE(blocks::DecodeContents(out.contents.data(), out.contents.size(), headings, error));
  ASSERT_EQ(headings.size(), 2u);
  // The limit of 300 applies to the title without its number: 299 letters and the ellipsis, with
  // "1. " in front, make 303 bytes.
  EXPECT_EQ(headings[0].text.size(), std::string("1. ").size() + 299 + 1);  // "..." is one byte
}

/* ------------------------------------------------------------- writing */

class WriteBookTest : public testing::Test {
 protected:
  // Must stay declared before dir_, since members are initialised in the order of declaration and
  // dir_ takes its value from this one.
  TempFolder folder_{"bookindex_test"};
  const std::string dir_ = folder_.path();
};

std::string ReadAll(const std::string& path) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty string,
  // which still fails the comparisons below because they all expect some content.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(WriteBookTest, WritesTheThreeFilesIntoANewDirectory) {
  bookindex::BookOutput out;
  std::string error;
  bookindex::BookInput input = Input({"Kürbis"});
  input.caption = "Suche im Buch über Kürbisse";
  ASSERT_TRUE(testbook::Build(input, {}, {}, out, error)) << error;
  // The "out" directory does not exist yet, so WriteBook has to create it.
  ASSERT_TRUE(bookindex::WriteBook(dir_ + "/out", out, error)) << error;
  const std::string index = ReadAll(dir_ + "/out/wordindex.bin");
  EXPECT_EQ(std::vector<uint8_t>(index.begin(), index.end()), out.wordIndex);
  // A book without headings has a contents block of two zero bytes. They are built by count
  // because a literal would end at its first NUL.
  EXPECT_EQ(ReadAll(dir_ + "/out/contents.bin"), std::string(2, '\0'));
  // The caption is stored in Windows-1252 with a line feed after it, not in the UTF-8 it was given
  // in.
  EXPECT_EQ(ReadAll(dir_ + "/out/caption.txt"), W("Suche im Buch über Kürbisse") + "\n");
}

TEST_F(WriteBookTest, AFailedWriteLeavesNoFile) {
  bookindex::BookOutput out;
  std::string error;
  ASSERT_TRUE(testbook::Build(Input({"Wort"}), {}, {}, out, error)) << error;
  // A file where the directory should be.
  std::ofstream(dir_ + "/out") << "x";
  EXPECT_FALSE(bookindex::WriteBook(dir_ + "/out", out, error));
  // The message has to name the path, so the user can see what is in the way.
  EXPECT_NE(error.find("/out"), std::string::npos) << error;
  std::remove((dir_ + "/out").c_str());
  struct stat st;
  EXPECT_NE(::stat((dir_ + "/out/.wordindex.bin.tmp").c_str(), &st), 0);
}

TEST(SplitPages, FormFeedsSeparatePages) {
  // A form feed ends a page and does not open one, so the last one adds no empty page.
  EXPECT_EQ(bookindex::SplitPages("a\fb\f"), (std::vector<std::string>{"a", "b"}));
  // An empty page between two form feeds is kept. Dropping it would shift the page number of
  // everything after it.
  EXPECT_EQ(bookindex::SplitPages("a\f\fc"), (std::vector<std::string>{"a", "", "c"}));
  EXPECT_EQ(bookindex::SplitPages(""), (std::vector<std::string>{}));
}

}  // namespace
