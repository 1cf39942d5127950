// The candidate implementations give exactly what the engine's operations
// give, on the synthetic book and on the shipped one.

#include <gtest/gtest.h>

#include "book.h"
#include "fast.h"

namespace {

class CandidatesTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string error;
    if (std::string(GetParam()) == "synthetic") {
      ASSERT_TRUE(bench::MakeSyntheticBook(book_, error)) << error;
    } else {
      ASSERT_TRUE(bench::ReadBook("sample", BOOK_WORDINDEX_PATH, BOOK_CONTENTS_PATH, book_, error))
          << error;
    }
  }
  bench::Book book_;
};

TEST_P(CandidatesTest, CombineTermsFastMatchesCombineTerms) {
  std::string error;
  EXPECT_TRUE(bench::CheckCombineTermsFast(book_, 50000, error)) << error;
}

TEST_P(CandidatesTest, ScanAndWalkMatchTheEngine) {
  std::string error;
  EXPECT_TRUE(bench::CheckFindSubstringFast(book_, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Books, CandidatesTest, testing::Values("synthetic", "sample"));

}  // namespace
