// The build's checks of a book beyond the formats of its two blocks: the
// caption file, and the digest bookindex writes beside the outputs.
#pragma once

#include <string>
#include <vector>

// A file given to the check and the name the digest lists it under.
struct SetMember {
  std::string path;
  const char* name;  // wordindex.bin, contents.bin, caption.txt or pdfpages.txt
};

// Empty when the caption file can be the window's caption: one line of
// Windows-1252 text of at most blocks::kCaptionLimit bytes. Otherwise the
// fault, naming the file.
std::string CaptionFault(const std::string& path);

// Checks the members against the digest file `digest`. Where it is absent,
// `note` says so (the blocks are then checked by their format alone),
// unless a stopped run kept it aside, which is a fault. Empty when every
// member is there and matches; otherwise the fault, naming what is missing
// or differs and that a new run of bookindex mends it.
std::string SetFault(const std::string& digest, const std::vector<SetMember>& members,
                     std::string& note);
