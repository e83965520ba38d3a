// gtest's main, for programs without a main of their own; a program whose
// every test skipped exits 77 (run_all_tests.h).
#include <gtest/gtest.h>

#include "run_all_tests.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return test_support::runAllTests();
}
