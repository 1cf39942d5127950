// The last stage: the book's output set in its folder.
#pragma once

#include <string>
#include <vector>

#include "build_book.h"

namespace bookindex {

// Writes DIR/wordindex.bin, DIR/contents.bin, DIR/caption.txt,
// DIR/pdfpages.txt and their digest DIR/blocks.sha256 through temporary
// files moved into place together: after a failure all five are the old
// ones (or absent, as before) and no partial file is left behind. DIR is
// made if missing; the caller holds its lock (blocks::LockFolder) where runs
// may overlap.
bool WriteBook(const std::string& dir, const BookOutput& book, std::string& error);

// Mends DIR after a WriteBook that was stopped while it moved the files in
// place (blocks::RecoverReplacement): the old book put back whole, or the old
// files it kept aside removed. `notes` says what was done.
bool RecoverBook(const std::string& dir, std::vector<std::string>& notes, std::string& error);

}  // namespace bookindex
