// The builder's text rules, each in one place, for every stage that needs
// them: numbers as books print them (arabic, roman, appendix letters),
// titles and their numbers, the words a contents page is headed by, and
// the search alphabet's capitals.
#pragma once

#include <cstddef>
#include <string>

namespace bookindex {

// A decimal number of at most `digits` digits making up the whole field.
bool ParseDecimal(const std::string& field, size_t digits, int& value);

// A decimal number of at most 6 digits making up the whole field, as a
// headings file's page and level and a PDF's arabic page label are written.
bool ParseNumber(const std::string& field, int& value);

// Whether `token` is a roman numeral written as usual, all in lower case or
// all in upper case: its value, otherwise 0.
int RomanValue(const std::string& token);

// A value as a roman numeral, in lower case or in capitals.
std::string RomanText(int value, bool upper);

// The number a title begins with, followed by one space and more text:
// "2", "2.", "2.3.1", a Roman "IV" or a letter with sections such as "A" or
// "A.2". Empty when there is none. The one test of whether a title is
// numbered already, for outlines, headings files and contents pages alike.
std::string LeadingNumber(const std::string& title);

// A title as it is shown: blanks, controls and runs of white space made
// one space, none at either end.
std::string PrintedTitle(const std::string& title);

// A title or a line reduced for comparison: its letters and digits, case
// folded and without their accents (ligatures spelt out), everything else
// dropped. Logos set in small capitals, composed and decomposed letters
// and titles with other quotes or spacing then still compare equal.
std::string MatchKey(const std::string& utf8);

// The title (PrintedTitle) without the number it begins with: "1
// Einleitung" gives "Einleitung". A single capital first ("A Different
// Approach") is a word of it, as a title may begin with one.
std::string TitleWithoutNumber(const std::string& title);

// Whether a title or line is the head of a contents page ("Inhalt",
// "Inhaltsverzeichnis", "Contents", "Table of Contents"), in any case and
// spacing.
bool IsContentsHead(const std::string& title);

// A printed contents page stands in the book's first part: its first third,
// and at least its first 10 pages, as a short book's contents may follow a
// few pages of front matter.
constexpr size_t kFirstPartLeast = 10;
constexpr size_t kFirstPartShare = 3;
size_t FirstPartPages(size_t pages);

// Whether a Windows-1252 byte is a capital of the search alphabet.
bool IsCapital(unsigned char b);

}  // namespace bookindex
