// A close request made while a window is blocked, as a user makes it on a
// desktop: each real program on a private X server under openbox, on a
// private network whose discovery listens its full time (no device there,
// or a printer's agent), with Qt's GLib event dispatcher and without it.
// While the work runs (the scanner's search at start or a scan, the status
// monitor's refresh) the pointer over the window shows busy; the window
// manager is then asked to close the window (as `wmctrl -c` asks), and the
// program ends by itself once the work has returned, with status 0, having
// mapped no window more: the alert the work raised is not shown.
//
// A scan, started with the keyboard as a user starts it, goes on well past
// the time in which openbox, asked to close a window, wants it to answer
// its ping: the window is never marked "Not Responding", the window manager
// offers no end of the program, and every page the scanner sent is saved.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "real_program.h"
#include "sim/scanner/pages.h"
#include "temp_dir.h"
#include "x_root.h"

namespace {

using namespace std::chrono_literals;
using desktop_test::Network;
using desktop_test::Program;
using x_test::RootEvent;

namespace fs = std::filesystem;

struct CloseCase {
  const char* name;
  const Program* program;
  Network network;
  bool glib;  // Qt's GLib event dispatcher, else its own (QT_NO_GLIB=1)
  // The work: a scan of this many pages from the printer's scanner (the
  // scanner's); with none, the search.
  int scanPages = 0;
};

void PrintTo(const CloseCase& tested, std::ostream* out) { *out << tested.name; }

// The pages a scan has received when the close request is made; the rest
// come once the window manager has waited well past its ping's time-out
// (openbox: about 6.5 s after the request).
constexpr std::size_t kPagesBeforeClose = 3;
constexpr auto kPastPingTimeOut = 15s;

// Where the scanner holds its page stream until the test lets it go on;
// let go at the latest when the test ends, so the scanner's thread ends.
class Pause {
 public:
  void wait() {
    std::unique_lock lock(mutex_);
    over_.wait(lock, [this] { return goOn_; });
  }
  void goOn() {
    {
      const std::lock_guard lock(mutex_);
      goOn_ = true;
    }
    over_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable over_;
  bool goOn_ = false;
};

struct GoesOnAtEnd {
  std::shared_ptr<Pause> pause;
  ~GoesOnAtEnd() { pause->goOn(); }
};

// The page files saved below `folder`.
std::size_t pagesSaved(const fs::path& folder) {
  std::size_t pages = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->is_regular_file() && entry->path().extension() == ".jpg") ++pages;
  }
  return pages;
}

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
  // The scanner of a scan, paused after the first pages; the scans saved
  // on the desktop of a home of the test's.
  const auto pause = std::make_shared<Pause>();
  std::unique_ptr<sim::scanner::ScannerSim> scanner;
  const GoesOnAtEnd goesOn{pause};
  const test_support::TempDir home;
  const fs::path desktop = home.path() / "Desktop";
  std::vector<std::string> environment;
  if (tested.scanPages > 0) {
    sim::scanner::Script script;
    for (int page = 1; page <= tested.scanPages; ++page) script.pages.push_back(sim::scanner::jpegPage(page));
    ASSERT_FALSE(script.pages.front().empty()) << "no page made";
    script.pauseAfterPage = kPagesBeforeClose;
    script.whilePaused = [pause] { pause->wait(); };
    scanner = network.scannerAtPrinter(std::move(script));
    fs::create_directories(desktop);
    environment.push_back("HOME=" + home.str());
    environment.push_back("XDG_CONFIG_HOME=" + home.str() + "/config");
  }
  // The pointer as the desktop shows it, over nothing of the program's.
  x.movePointerToCorner();
  const x_test::PointerShape desktopPointer = x.pointerShape();
  ASSERT_GT(desktopPointer.width, 0) << "the X server tells no pointer shape (XFixes)";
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
  if (tested.scanPages > 0) {
    // Its search at start finds the printer's scanner: the window is busy,
    // then takes input again.
    x.movePointerOver(window);
    ASSERT_TRUE(x.waitUntil([&] { return x.pointerShape() != desktopPointer || program.exitStatus() >= 0; }, 30s))
        << "no search at start";
    ASSERT_TRUE(x.waitUntil([&] { return x.pointerShape() == desktopPointer || program.exitStatus() >= 0; }, 60s))
        << "the search at start did not end";
    ASSERT_TRUE(x.waitUntil([&] { return x.hasFocus(window); }, 30s)) << "the window got no focus";
    // The window starts on its first control; the scan button is the last:
    // Shift+Tab goes round to it, Space presses it.
    x.pressKey(window, XK_Tab, XCB_MOD_MASK_SHIFT);
    x.pressKey(window, XK_space);
  }
  const std::size_t heard = x.record().size();

  // The window is blocked, and shows it.
  x.movePointerOver(window);
  ASSERT_TRUE(x.waitUntil([&] { return x.pointerShape() != desktopPointer || program.exitStatus() >= 0; }, 30s))
      << "no busy pointer over the window";
  ASSERT_LT(program.exitStatus(), 0) << "the program ended before it was asked to";

  // What the window manager shows of the window: never a mark that it does
  // not respond.
  std::string marked;
  const auto markedNotResponding = [&] {
    for (const char* name : {"_NET_WM_VISIBLE_NAME", "_NET_WM_NAME"}) {
      const std::string shown = x.text(window, name);
      if (shown.find("Not Responding") != std::string::npos) marked = shown;
    }
    return !marked.empty();
  };
  if (tested.scanPages > 0) {
    ASSERT_TRUE(x.waitUntil([&] { return pagesSaved(desktop) >= kPagesBeforeClose || program.exitStatus() >= 0; },
                            60s))
        << "the scan's first pages were not saved: " << pagesSaved(desktop);
    ASSERT_LT(program.exitStatus(), 0) << "the program ended during the scan";
  }
  x.askToClose(window);

  if (tested.scanPages > 0) {
    // The scan goes on until long after the window manager's ping would
    // have timed out.
    x.waitUntil(markedNotResponding, kPastPingTimeOut);
    // Qt has not put the ping back meanwhile.
    const std::set<std::string> protocols = x.protocols(window);
    EXPECT_TRUE(protocols.contains("WM_DELETE_WINDOW") && !protocols.contains("_NET_WM_PING"))
        << ::testing::PrintToString(protocols);
    pause->goOn();
  }
  ASSERT_TRUE(x.waitUntil(
      [&] {
        markedNotResponding();
        return program.exitStatus() >= 0;
      },
      60s))
      << "the program still runs; its windows shown: " << otherWindows(window).size() << " besides the main one";
  EXPECT_EQ(program.exitStatus(), 0);
  EXPECT_TRUE(marked.empty()) << "the window was shown as \"" << marked << "\"";
  if (tested.scanPages > 0) {
    EXPECT_EQ(pagesSaved(desktop), static_cast<std::size_t>(tested.scanPages));
  }
  const xcb_window_t windowManager = x.windowManager();
  for (std::size_t i = heard; i < x.record().size(); ++i) {
    const RootEvent& event = x.record()[i];
    if (event.kind != RootEvent::Kind::framed) continue;
    EXPECT_FALSE(event.window != window && x.sameClient(event.window, window))
        << "a window of the program was mapped after the request";
    // Openbox's offer to end a program that does not respond.
    EXPECT_FALSE(windowManager != 0 && x.sameClient(event.window, windowManager))
        << "the window manager showed a window of its own after the request";
  }
}

const CloseCase kCases[] = {
    {"ScannerStartsAndFindsNothing", &desktop_test::kScanner, Network::broadcastNoDevice, true},
    {"ScannerStartsAndFindsNothing_NoGlib", &desktop_test::kScanner, Network::broadcastNoDevice, false},
    {"ScannerStartsAndFindsThePrinter", &desktop_test::kScanner, Network::broadcastWithPrinter, true},
    {"MonitorRefreshFindsNothing", &desktop_test::kMonitor, Network::broadcastNoDevice, true},
    {"MonitorRefreshFindsNothing_NoGlib", &desktop_test::kMonitor, Network::broadcastNoDevice, false},
    {"MonitorRefreshFindsThePrinter", &desktop_test::kMonitor, Network::broadcastWithPrinter, true},
    {"ScannerScansEightPages", &desktop_test::kScanner, Network::broadcastWithPrinter, true, 8},
};

INSTANTIATE_TEST_SUITE_P(BothPrograms, CloseRequest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CloseCase>& tested) { return tested.param.name; });

}  // namespace
