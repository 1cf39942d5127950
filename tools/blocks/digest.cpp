// SHA-256 (FIPS 180-4) and the digest file of a book's outputs. The hash is
// our own, a few dozen lines, so that the block check built for the build
// machine needs no library beyond the C++ one.

#include "digest.h"

#include <cstdint>

#include "messages.h"
#include "pdfpages.h"

namespace blocks {

const char* const kBookFiles[4] = {"wordindex.bin", "contents.bin", "caption.txt", kPdfPagesName};

/* ------------------------------------------------------------- SHA-256 */

namespace {

const uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

uint32_t Rotate(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes one 64-byte block into the state.
void Compress(uint32_t state[8], const uint8_t* p) {
  uint32_t w[64];
  for (int i = 0; i < 16; i++) {
    w[i] = uint32_t{p[4 * i]} << 24 | uint32_t{p[4 * i + 1]} << 16 | uint32_t{p[4 * i + 2]} << 8 |
           uint32_t{p[4 * i + 3]};
  }
  for (int i = 16; i < 64; i++) {
    const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; i++) {
    const uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) +
                        kRound[i] + w[i];
    const uint32_t t2 =
        (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

}  // namespace

std::string Sha256Hex(const void* data, size_t size) {
  uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t n = size;
  for (; n >= 64; n -= 64, p += 64) Compress(state, p);
  // The tail, the 0x80 byte and the length in bits, in one or two blocks.
  uint8_t tail[128] = {};
  for (size_t i = 0; i < n; i++) tail[i] = p[i];
  tail[n] = 0x80;
  const size_t blocks = n < 56 ? 1 : 2;
  const uint64_t bits = static_cast<uint64_t>(size) * 8;
  for (int i = 0; i < 8; i++) tail[blocks * 64 - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
  for (size_t b = 0; b < blocks; b++) Compress(state, tail + 64 * b);
  std::string hex;
  for (uint32_t word : state) hex += Format("%08x", static_cast<unsigned>(word));
  return hex;
}

/* ---------------------------------------------------------- the file */

std::string DigestText(const std::vector<DigestEntry>& entries) {
  std::string text;
  for (const DigestEntry& e : entries) text += e.hex + "  " + e.name + "\n";
  return text;
}

// 64 hex digits at text[at], as lower case; empty when they are not.
static std::string HexAt(const std::string& text, size_t at) {
  if (text.size() < at + 64) return "";
  std::string hex = text.substr(at, 64);
  for (char& c : hex) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return "";
  }
  return hex;
}

// One line as sha256sum -c reads it: "HEX  NAME" (a space or a tab after
// the digits, then a space or the binary mark '*'), or "SHA256 (NAME) = HEX";
// a leading backslash marks a name with "\\" and "\n" escaped.
static bool ParseLine(std::string l, DigestEntry& entry) {
  const size_t start = l.find_first_not_of(" \t");
  l.erase(0, start == std::string::npos ? l.size() : start);
  const bool escaped = !l.empty() && l[0] == '\\';
  if (escaped) l.erase(0, 1);
  std::string name;
  if (l.compare(0, 8, "SHA256 (") == 0 && l.size() >= 8 + 64 + 4 &&
      l.compare(l.size() - 64 - 4, 4, ") = ") == 0) {
    entry.hex = HexAt(l, l.size() - 64);
    name = l.substr(8, l.size() - 64 - 4 - 8);
  } else {
    entry.hex = HexAt(l, 0);
    if (l.size() < 66 || (l[64] != ' ' && l[64] != '\t')) return false;
    name = l.substr(l[65] == ' ' || l[65] == '*' ? 66 : 65);
  }
  if (entry.hex.empty() || name.empty()) return false;
  entry.name.clear();
  for (size_t i = 0; i < name.size(); i++) {
    if (escaped && name[i] == '\\' && i + 1 < name.size()) {
      entry.name += name[++i] == 'n' ? '\n' : name[i];
    } else {
      entry.name += name[i];
    }
  }
  return true;
}

bool ParseDigest(const std::string& text, std::vector<DigestEntry>& entries, std::string& error) {
  entries.clear();
  std::vector<int> lines;  // where each entry was read
  size_t start = 0;
  for (int line = 1; start < text.size(); line++) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(start, end - start);
    start = end + 1;
    // A CRLF line end, as a file edited on Windows has, is a line end.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    // Empty lines and comments, which sha256sum -c passes over too.
    if (l.find_first_not_of(" \t") == std::string::npos || l[0] == '#') continue;
    DigestEntry entry;
    if (!ParseLine(l, entry)) {
      error = Format("line %d is no \"SHA-256  NAME\" line: %s", line, QuoteRaw(l).c_str());
      return false;
    }
    // The same file twice: sha256sum -c checks it against both, and one
    // fails; the same digest twice passes.
    for (size_t k = 0; k < entries.size(); k++) {
      if (entries[k].name == entry.name && entries[k].hex != entry.hex) {
        error = Format("line %d gives %s another SHA-256 than line %d; one of them is wrong", line,
                       QuoteRaw(entry.name).c_str(), lines[k]);
        return false;
      }
    }
    entries.push_back(entry);
    lines.push_back(line);
  }
  return true;
}

}  // namespace blocks
