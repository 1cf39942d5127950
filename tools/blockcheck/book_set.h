// The build's checks of a book beyond the formats of its two blocks: the
// caption file, and the digest bookindex writes beside the outputs.
#pragma once

#include <string>
#include <vector>

// A file given to the check, the name the digest lists it under, and its
// bytes, read once: what is hashed is what is validated and copied.
struct SetMember {
  std::string path;
  const char* name;   // wordindex.bin, contents.bin, caption.txt, ...
  bool read = false;  // `bytes` hold the file
  std::string bytes;
  std::string error;  // why it could not be read, naming the file
};

// Empty when the bytes of the caption file `path` can be the window's
// caption: one line of Windows-1252 text of at most blocks::kCaptionLimit
// bytes (blocks::CaptionFault), its line ends left out. Otherwise the
// fault, naming the file; a file written in UTF-8 or UTF-16 is said to be.
std::string CaptionFault(const std::string& path, const std::string& bytes);

// Checks the members against the digest file `digest`, whose text is
// `digestText`, or null where there is none. Where it is absent, `note`
// says so (the blocks are then checked by their format alone), unless a
// stopped run kept it aside, which is a fault. Empty when every member is
// there and matches; otherwise the fault, naming what is missing or differs
// and that a new run of bookindex mends it.
std::string SetFault(const std::string& digest, const std::string* digestText,
                     const std::vector<SetMember>& members, std::string& note);
