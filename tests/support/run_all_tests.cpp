/*
 * Runs all tests, then reports kSkippedExitCode instead of success when at least one test ran and
 * every one skipped without failing.
 */
#include "run_all_tests.h"

#include <gtest/gtest.h>

namespace test_support {

int runAllTests() {
  const int status = RUN_ALL_TESTS();
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  const bool allSkipped = unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count() &&
                          unit.failed_test_count() == 0 && !unit.ad_hoc_test_result().Failed();
  // A nonzero gtest status is returned as it is, even when every test skipped.
  return status == 0 && allSkipped ? kSkippedExitCode : status;
}

}  // namespace test_support
