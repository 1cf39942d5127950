// Candidate implementations of engine operations, each a drop-in with the
// contract of the operation it would replace, and the checks that hold them
// to it. They live here until the engine takes them over.
#pragma once

#include <string>

#include "book.h"
#include "engine.h"

namespace bench {

// CombineTerms by events instead of start pages: only a page where some term
// has a mark can begin a stretch, and there the stretch reaches the furthest
// of the terms' next marks. Same result, message, combinedMarks and pageMarks
// as CombineTerms.
bool CombineTermsFast(SearchWorkspace& ws);

// The combination exactly as its rule is stated: for every start page, each
// term's window walked to its first marked page. Not a candidate: the
// measure of what the engine's one-step-per-page combination saves.
bool CombineTermsByWindows(SearchWorkspace& ws);

// FindSubstring reading each key eight bytes at a time: the terminator and
// every place where the term's first two codes stand side by side are found
// with a few word operations, without a loop over the key's bytes. Same
// result as FindSubstring for every record and term.
const IndexRecord* FindSubstringFast(const IndexRecord* from, const char* term, uint32_t length);

// The walk of a prefix search (three codes or more) from the start table's
// record: the first record from `from` on whose key begins with the term, or
// none once the keys sort above it. Same result as the engine's walk.
const IndexRecord* FindPrefixFast(const IndexRecord* from, const char* term, uint32_t length);

// A search counted to its end or its limit as the engine counts it, with the
// star scan done by FindSubstringFast and the prefix walk by FindPrefixFast.
int CountHitsFast(SearchWorkspace& ws, const std::string& typed);

// Exhaustive and randomised comparisons with the engine's own operations;
// false with a description of the first difference.
bool CheckCombineTermsFast(const Book& book, int rounds, std::string& error);
bool CheckFindSubstringFast(const Book& book, std::string& error);

}  // namespace bench
