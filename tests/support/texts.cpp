// The test side's alphabet, messages and Windows-1252 literals.

#include "texts.h"

#include <cstdio>
#include <cstdlib>

#include "cp1252.h"

// Turns UTF-8 literals into Windows-1252, gives a byte its alphabet code and recognises message
// lines, all measured against the constants that W itself builds in texts.h.
std::string W(const char* utf8) {
  std::string out;
  if (blocks::Utf8ToCp1252(utf8, out, '?') != 0) {
    std::fprintf(stderr, "W(\"%s\"): a character outside Windows-1252\n", utf8);
    std::abort();
  }
  return out;
}

int CodeAfterFolding(int byte) {
  int c = byte;
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  // The capitals lie 0x20 below their small letters: Ä at 0xC4 becomes ä at 0xE4.
  if (c == 0xC4 || c == 0xD6 || c == 0xDC) c += 0x20;
  const size_t at = c == 0 ? std::string::npos : kAlphabet.find(static_cast<char>(c));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

bool IsMessageText(const std::string& line) {
  for (const std::string* text : {&kInvalidTerm, &kShortStarTerm, &kNotFound, &kTooManyHits,
                                  &kCombineRefused, &kNoCombination}) {
    if (line == *text) return true;
  }
  return false;
}
