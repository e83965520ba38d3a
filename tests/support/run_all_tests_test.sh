#!/bin/sh
# The exit status of a test program on run_all_tests.h, for each mix of
# what its tests did: 77 (CTest's "skipped") only where tests ran, all of
# them skipped and none failed.
# Usage: run_all_tests_test.sh CASES_PROGRAM
cases=$1
failures=0 passed=0
while read -r filter expected; do
  "$cases" --gtest_filter="$filter" >/dev/null 2>&1
  status=$?
  if [ "$status" -eq "$expected" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: $filter: exit status $status, not $expected"
    failures=$((failures + 1))
  fi
done <<'ROWS'
Skipping.* 77
Skipping.First 77
Skipping.*:Passing.* 0
Skipping.*:Failing.* 1
FailingThenSkipping.* 1
Passing.* 0
NoSuchTest.* 0
ROWS
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
