#pragma once
// gtest's RUN_ALL_TESTS for the test programs' mains, with one more outcome:
// 77, which CTest takes as "skipped" (SKIP_RETURN_CODE 77), when at least one
// test ran, every test that ran was skipped and none failed. A program run
// as one CTest test whose every case skipped (no X server, no network
// namespaces here) then shows as skipped, not as passed; one that ran no
// test, or whose tests passed in part, keeps gtest's own status.

namespace test_support {

inline constexpr int kSkippedExitCode = 77;

int runAllTests();

}  // namespace test_support
