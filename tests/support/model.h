// The one test-side model of what the search window must show, written from
// the rules of the search and independent of the engine: the fuzz targets
// compare the engine and the handlers with it after every step, and the
// tests take their expected combinations and range lines from it. It favours
// clarity over speed and works on decoded records rather than on the blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "blocks.h"
#include "texts.h"

namespace model {

constexpr int kPages = 1800;
constexpr size_t kTermChars = 999;  // what a 1000-byte term buffer holds

// The codes of a text after folding A-Z, Ä, Ö, Ü; false at the first byte
// outside the search alphabet.
bool Encode(const std::string& text, std::string& codes);

struct Search {
  int count = 0;                  // 0, -1, 1..100 or 101
  const char* message = nullptr;  // one of the message texts, or none
  std::vector<size_t> hits;       // record numbers, in block order, at most 100
  std::vector<uint8_t> marks = std::vector<uint8_t>(kPages, 0);
};

// Every record a term finds, in block order and without the limit of 100:
// none for an empty or invalid term or a star term of fewer than two codes.
std::vector<size_t> Matches(const std::vector<blocks::RawRecord>& records, const std::string& term);

// The search of a term as the engine receives it: the text up to its first
// NUL, at most 999 bytes.
Search SearchTerm(const std::vector<blocks::RawRecord>& records, const std::string& term);

// The hit line of a record, cut at 999 characters as the line buffer cuts
// it unless cut is false.
std::string HitLine(const blocks::RawRecord& record, bool cut = true);

// The lines of a term's hit list after its search: the word lines, with the
// message line, if any, as line 0.
std::vector<std::string> HitListLines(const std::vector<blocks::RawRecord>& records,
                                      const Search& search);

// Combines three terms' counts and marks at a distance. True with the
// combined marks; false with the refusal message or none.
bool Combine(const int counts[3], const std::vector<uint8_t>* marks[3], int distance,
             std::vector<uint8_t>& combined, const char*& message);

// The heading part of a range line that begins on page p.
std::string HeadingPart(const std::vector<blocks::Heading>& headings, int p);

// The range lines of combined marks under a contents block's headings.
std::vector<std::string> RangeLines(const std::vector<uint8_t>& combined,
                                    const std::vector<blocks::Heading>& headings);

// The lines of the result list for three searches at a distance.
std::vector<std::string> ResultLines(const Search* searches[3], int distance,
                                     const std::vector<blocks::Heading>& headings);

// PageDistance for a text of the distance field: one or two characters read
// as a decimal number (leading white space and one sign allowed), else 0.
int Distance(const std::string& text);

}  // namespace model
