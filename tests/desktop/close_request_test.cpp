// A close request made while a window is blocked, as a user makes it on a
// desktop: each real program on a private X server under openbox, on a
// private network whose discovery listens its full time (no device there,
// or a printer's agent), with Qt's GLib event dispatcher and without it.
// While the search runs (the scanner's at start, the status monitor's
// refresh) the pointer over the window shows busy; the window manager is
// then asked to close the window (as `wmctrl -c` asks), and the program
// ends by itself once the search has returned, with status 0, having
// mapped no window more: the alert the search raised is not shown.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "real_program.h"
#include "x_root.h"

namespace {

using namespace std::chrono_literals;
using desktop_test::Network;
using desktop_test::Program;
using x_test::RootEvent;

struct CloseCase {
  const char* name;
  const Program* program;
  Network network;
  bool glib;  // Qt's GLib event dispatcher, else its own (QT_NO_GLIB=1)
};

void PrintTo(const CloseCase& tested, std::ostream* out) { *out << tested.name; }

class CloseRequest : public ::testing::TestWithParam<CloseCase> {
 protected:
  // The program's viewable windows but `main`.
  std::vector<xcb_window_t> otherWindows(xcb_window_t main) {
    std::vector<xcb_window_t> others;
    for (const x_test::ClientWindow& window : x.clientWindows()) {
      if (window.viewable && window.id != main && x.sameClient(window.id, main)) {
        others.push_back(window.id);
      }
    }
    return others;
  }

  x_test::XRoot x;
};

TEST_P(CloseRequest, MadeWhileTheWindowIsBusyEndsTheProgramWithoutItsAlert) {
  const CloseCase& tested = GetParam();
  if (const auto reason = desktop_test::ProgramNetwork::unavailableReason(tested.network)) {
    GTEST_SKIP() << *reason;
  }
  if (!x.connected()) {
    GTEST_SKIP() << "needs an X server (run under tests/support/with_xvfb.sh)";
  }
  if (x.windowManager() == 0) {
    GTEST_SKIP() << "needs a window manager to ask (openbox)";
  }
  const desktop_test::ProgramNetwork network(tested.network);
  // The pointer as the desktop shows it, over nothing of the program's.
  x.movePointerToCorner();
  const x_test::PointerShape desktopPointer = x.pointerShape();
  ASSERT_GT(desktopPointer.width, 0) << "the X server tells no pointer shape (XFixes)";
  std::vector<std::string> environment;
  if (!tested.glib) {
    environment.emplace_back("QT_NO_GLIB=1");
  }
  desktop_test::RealProgram program(*tested.program, network, {&desktop_test::kEnglish, {}, environment});
  const std::string title = desktop_test::entryName(*tested.program, desktop_test::kEnglish);

  xcb_window_t window = 0;
  ASSERT_TRUE(x.waitUntil(
      [&] {
        for (const x_test::ClientWindow& shown : x.clientWindows()) {
          if (shown.title == title && shown.viewable) window = shown.id;
        }
        return window != 0 || program.exitStatus() >= 0;
      },
      90s));
  ASSERT_NE(window, 0u) << "the program ended with status " << program.exitStatus() << " before its window showed";

  if (tested.program == &desktop_test::kMonitor) {
    // Its discovery came before its window; found nothing, it says so
    // first. Return presses the alert's button.
    if (tested.network == Network::broadcastNoDevice) {
      std::vector<xcb_window_t> alert;
      ASSERT_TRUE(x.waitUntil([&] { return !(alert = otherWindows(window)).empty(); }, 30s)) << "no start-up alert";
      ASSERT_TRUE(x.waitUntil([&] { return x.hasFocus(alert.front()); }, 30s)) << "the start-up alert got no focus";
      x.pressKey(alert.front(), XK_Return);
      ASSERT_TRUE(x.waitUntil([&] { return otherWindows(window).empty(); }, 30s)) << "the start-up alert stayed";
    }
    // The window at rest shows the desktop's pointer (the scanner's busy
    // pointer is told from it too).
    x.movePointerOver(window);
    EXPECT_TRUE(x.pointerShape() == desktopPointer);
    // The window starts on its refresh arrow; Space presses it.
    ASSERT_TRUE(x.waitUntil([&] { return x.hasFocus(window); }, 30s)) << "the window got no focus";
    x.pressKey(window, XK_space);
  }
  const std::size_t heard = x.record().size();

  // The window is blocked, and shows it.
  x.movePointerOver(window);
  ASSERT_TRUE(x.waitUntil([&] { return x.pointerShape() != desktopPointer || program.exitStatus() >= 0; }, 30s))
      << "no busy pointer over the window";
  ASSERT_LT(program.exitStatus(), 0) << "the program ended before it was asked to";
  x.askToClose(window);

  ASSERT_TRUE(x.waitUntil([&] { return program.exitStatus() >= 0; }, 60s))
      << "the program still runs; its windows shown: " << otherWindows(window).size() << " besides the main one";
  EXPECT_EQ(program.exitStatus(), 0);
  for (std::size_t i = heard; i < x.record().size(); ++i) {
    const RootEvent& event = x.record()[i];
    EXPECT_FALSE(event.kind == RootEvent::Kind::framed && event.window != window && x.sameClient(event.window, window))
        << "a window of the program was mapped after the request";
  }
}

const CloseCase kCases[] = {
    {"ScannerStartsAndFindsNothing", &desktop_test::kScanner, Network::broadcastNoDevice, true},
    {"ScannerStartsAndFindsNothing_NoGlib", &desktop_test::kScanner, Network::broadcastNoDevice, false},
    {"ScannerStartsAndFindsThePrinter", &desktop_test::kScanner, Network::broadcastWithPrinter, true},
    {"MonitorRefreshFindsNothing", &desktop_test::kMonitor, Network::broadcastNoDevice, true},
    {"MonitorRefreshFindsNothing_NoGlib", &desktop_test::kMonitor, Network::broadcastNoDevice, false},
    {"MonitorRefreshFindsThePrinter", &desktop_test::kMonitor, Network::broadcastWithPrinter, true},
};

INSTANTIATE_TEST_SUITE_P(BothPrograms, CloseRequest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CloseCase>& tested) { return tested.param.name; });

}  // namespace
