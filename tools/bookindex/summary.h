// The figures of a built book, in the terms its blocks are described in.
#pragma once

#include <string>

#include "build_book.h"

namespace bookindex {

// Figures of a word index and a contents block (both valid), and of what
// the build left out. Plain text, one figure a line.
std::string Summarize(const BookOutput& book);

}  // namespace bookindex
