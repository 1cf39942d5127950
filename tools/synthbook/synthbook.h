// A synthetic German-like book at full scale: about 16,000 index words with
// their pages and a contents block of 578 headings, made from a seed alone.
//
// The same seed gives the same book on every machine and library version:
// the generator uses its own random numbers and integer arithmetic only.
// Benchmarks and stress tests use it where the sample book is too small or
// too regular.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "blocks.h"
#include "figures.h"

namespace synthbook {

constexpr uint64_t kDefaultSeed = 1671;

// The book's index words (display form in Windows-1252, pages ascending), in
// no particular order; blocks::BuildWordIndex sorts them.
std::vector<blocks::WordEntry> MakeWords(uint64_t seed = kDefaultSeed);

// The book's headings in block order, numbered, pages never decreasing.
std::vector<blocks::Heading> MakeHeadings(uint64_t seed = kDefaultSeed);

// Both blocks, built and validated; false with the builder's message when a
// block fails its validator (which would be a fault of the generator).
bool MakeBlocks(uint64_t seed, std::vector<uint8_t>& wordIndex, std::vector<uint8_t>& contents,
                std::string& error);

/* ------------------------------------------------------------ statistics */

// The figures by which the blocks are compared with the shipped ones.
using WordIndexStats = blocks::WordIndexFigures;
using ContentsStats = blocks::ContentsFigures;

// Human-readable tables of the figures.
std::string FormatStats(const WordIndexStats& stats);
std::string FormatStats(const ContentsStats& stats);

}  // namespace synthbook
