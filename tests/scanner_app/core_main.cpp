// Tests of the window's logic without widgets: a Qt core application for
// the string tables and signals.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "run_all_tests.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return test_support::runAllTests();
}
