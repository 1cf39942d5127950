// Pasted texts in the distance field: one or two characters are read as a
// decimal number with leading white space and one sign; anything else, and a
// text from which no number can be read, gives 0. The result list follows.

#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

struct DistanceCase {
  const char* name;
  std::string pasted;
  int distance;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class Distance : public WindowTest, public testing::WithParamInterface<DistanceCase> {};

// Two terms seven pages apart: combined from a distance of 7 on.
TEST_P(Distance, SetsPageDistanceAndTheResultFollows) {
  Open(blocks::WordIndexOf({{"Apfel", {10}}, {"Birne", {17}}}));
  Type(IDC_TERM1, "apfel");
  Type(IDC_TERM2, "birne");
  Type(IDC_DISTANCE, "5");  // a value that an unread text must not keep
  ASSERT_EQ(PageDistance, 5);

  Type(IDC_DISTANCE, GetParam().pasted);
  EXPECT_EQ(PageDistance, GetParam().distance);
  const std::vector<std::string> combined = {"10 - 17\t"};
  const std::vector<std::string> none = {kNoCombination};
  EXPECT_EQ(LinesOf(IDC_RESULTS), GetParam().distance >= 7 ? combined : none);
}

INSTANTIATE_TEST_SUITE_P(
    Pasted, Distance,
    testing::Values(DistanceCase{"Minus5", "-5", -5}, DistanceCase{"Plus3", "+3", 3},
                    DistanceCase{"Space7", " 7", 7}, DistanceCase{"Tab7", "\t7", 7},
                    DistanceCase{"Zero7", "07", 7}, DistanceCase{"Letters", "ab", 0},
                    DistanceCase{"ThreeDigits", "123", 0}, DistanceCase{"ThreeLetters", "abc", 0},
                    DistanceCase{"Empty", "", 0}, DistanceCase{"Zero", "0", 0},
                    DistanceCase{"Seven", "7", 7}, DistanceCase{"Twelve", "12", 12},
                    DistanceCase{"NinetyNine", "99", 99}, DistanceCase{"Minus9", "-9", -9},
                    DistanceCase{"MinusZero", "-0", 0}, DistanceCase{"DigitThenLetter", "7a", 7},
                    DistanceCase{"LetterThenDigit", "a7", 0},
                    DistanceCase{"DigitThenSpace", "8 ", 8}, DistanceCase{"MinusAlone", "-", 0},
                    DistanceCase{"PlusAlone", "+", 0}, DistanceCase{"SpaceAlone", " ", 0},
                    DistanceCase{"TwoSigns", "+-", 0}, DistanceCase{"TwoSpaces", "  ", 0},
                    DistanceCase{"SuperscriptTwo", "\xB2", 0},
                    DistanceCase{"NoBreakSpace7",
                                 "\xA0"
                                 "7",
                                 0},
                    DistanceCase{"Long", "7777777", 0}),
    [](const testing::TestParamInfo<DistanceCase>& i) { return std::string(i.param.name); });

}  // namespace
