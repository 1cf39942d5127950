// The search alphabet, the byte-to-code table and NormalizeTerm.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine.h"
#include "fixture.h"

TEST(Alphabet, HoldsTheFortyThreeCharactersInCodeOrder) {
  EXPECT_EQ(std::string(SearchAlphabet), kAlphabet);
  EXPECT_EQ(std::strlen(SearchAlphabet), 43u);
}

// Every byte: its code is its position in the alphabet plus one after
// folding A-Z, Ä, Ö, Ü; every other byte has none. Every byte that folds has
// a code, so a rejected byte is already in its folded form.
TEST(Alphabet, CodeOfEveryByte) {
  for (int i = 0; i < 256; i++) {
    EXPECT_EQ(CharCode(static_cast<unsigned char>(i)), CodeAfterFolding(i)) << "failed on " << i;
    const bool folds = (i >= 'A' && i <= 'Z') || i == 0xC4 || i == 0xD6 || i == 0xDC;
    if (folds) {
      EXPECT_NE(CharCode(static_cast<unsigned char>(i)), 0)
          << "byte " << i << " folds but has no code";
    }
  }
}

struct NormalizeCase {
  std::string text;
  bool valid;
  std::string after;  // the buffer afterwards, up to its terminator
};
static void PrintTo(const NormalizeCase& c, std::ostream* os) {
  *os << '"' << Printable(c.text) << '"';
}

class Normalize : public testing::TestWithParam<NormalizeCase> {};

TEST_P(Normalize, EncodesInPlace) {
  const NormalizeCase& c = GetParam();
  char buffer[64] = {};
  std::strcpy(buffer, c.text.c_str());
  EXPECT_EQ(NormalizeTerm(buffer), c.valid);
  EXPECT_EQ(std::string(buffer), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Normalize,
    testing::Values(
        NormalizeCase{"", true, ""}, NormalizeCase{W("Kürbis"), true, "\x0E\x1B\x16\x05\x0C\x17"},
        NormalizeCase{W("KÜRBIS"), true, "\x0E\x1B\x16\x05\x0C\x17"},
        NormalizeCase{W("ÄäÖöÜü"), true, "\x04\x04\x13\x13\x1B\x1B"},
        NormalizeCase{W("Straße"), true, "\x17\x19\x16\x03\x18\x08"},
        NormalizeCase{"0-9/x'", true, "\x22\x01\x2B\x02\x1E\x21"},
        // Rejected: bytes before are codes, the failing one folded, the rest as typed.
        NormalizeCase{"ab cd", false, "\x03\x05 cd"}, NormalizeCase{"aB,C", false, "\x03\x05,C"},
        NormalizeCase{"k*r", false, "\x0E*r"}, NormalizeCase{W("abÉX"), false, "\x03\x05\xC9X"},
        NormalizeCase{W("aé"), false, "\x03\xE9"}, NormalizeCase{"Q[", false, "\x15["}));
