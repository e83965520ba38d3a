// Fonts need a GUI application (offscreen here).
#include <gtest/gtest.h>

#include <QApplication>

#include "run_all_tests.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return test_support::runAllTests();
}
