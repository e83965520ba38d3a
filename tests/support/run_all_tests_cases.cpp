// Cases for the check of the test programs' exit status
// (run_all_tests_test.sh): each of its rows runs some of them.
#include <gtest/gtest.h>

TEST(Skipping, First) { GTEST_SKIP() << "skips on purpose"; }
TEST(Skipping, Second) { GTEST_SKIP() << "skips on purpose"; }
TEST(Passing, One) { SUCCEED(); }
TEST(Failing, One) { ADD_FAILURE() << "fails on purpose"; }
TEST(FailingThenSkipping, One) {
  ADD_FAILURE() << "fails on purpose";
  GTEST_SKIP() << "then skips";
}
