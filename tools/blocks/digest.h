// The digest of a book's outputs, written beside them by bookindex and
// checked by the build: the block formats hold no checksum, so a changed
// byte in a heading would pass every format check, and the files are
// replaced one after the other, so only a digest of them all shows that
// they are one set.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace blocks {

// The digest's file name, in the folder of the outputs.
constexpr char kDigestName[] = "blocks.sha256";

// The outputs of bookindex, in the order the digest lists them: the two
// blocks, the caption and the map from printed page to PDF page.
extern const char* const kBookFiles[4];

// The SHA-256 of `size` bytes, as 64 lower-case hex digits.
std::string Sha256Hex(const void* data, size_t size);

// One digest line per file, as sha256sum writes them ("HEX  NAME\n"), so
// that `sha256sum -c blocks.sha256` checks the folder as well.
struct DigestEntry {
  std::string name;
  std::string hex;
};
std::string DigestText(const std::vector<DigestEntry>& entries);

// The entries of a digest file's text, read as sha256sum -c reads it (CRLF
// line ends, upper-case digits, the binary mark, the BSD form, comments);
// false with `error` (the line, quoted, and what is wrong with it) for a line
// it would not take, and for a file given two different digests.
bool ParseDigest(const std::string& text, std::vector<DigestEntry>& entries, std::string& error);

}  // namespace blocks
