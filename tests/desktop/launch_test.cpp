// Each program launched as a real launcher launches it, on a private X
// server with a window manager, as a desktop shell sees it (both
// languages; a network where discovery ends at once, and one where it
// listens its full time):
// - the launcher says "new:" with the entry's name first, then starts the
//   program with DESKTOP_STARTUP_ID; the program ends the launch feedback
//   with its own "remove" message for the launch's ID, once, and only after
//   its window is there: for the status monitor, whose discovery comes
//   before its window, the feedback covers the discovery;
// - that window is titled with the entry's name in the user's language,
//   never with the program's file name;
// - its WM_CLASS is the entry's StartupWMClass, so a dock that matches
//   exactly ties the window to its launcher.
// - it takes no part in the window manager's ping (no _NET_WM_PING in its
//   WM_PROTOCOLS; the program blocks it on purpose, and a window manager
//   would mark it as not responding), yet takes close requests
//   (WM_DELETE_WINDOW).
// The window manager (openbox) follows the launch too and sends a "remove"
// of its own once it sees the window: the program's messages are told from
// its, and from the launcher's, by the window they come from (made by the
// window manager's X client for its own, by ours for the launcher's; Qt
// sends from the root window).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "desktop_entry.h"
#include "real_program.h"
#include "x_root.h"

namespace {

using namespace std::chrono_literals;
using desktop_test::Language;
using desktop_test::Network;
using desktop_test::Program;
using x_test::RootEvent;

std::string described(const std::vector<x_test::ClientWindow>& windows) {
  std::string text;
  for (const auto& window : windows) {
    text += "\n  class \"" + window.instance + "\", \"" + window.wmClass + "\", title \"" + window.title + "\"" +
            (window.viewable ? ", shown" : "");
  }
  return text.empty() ? " none" : text;
}

std::string described(const std::vector<RootEvent>& record) {
  std::string text;
  for (const RootEvent& event : record) {
    text += "\n  ";
    switch (event.kind) {
      case RootEvent::Kind::startupMessage:
        text += "message \"" + event.text + "\" from ";
        break;
      case RootEvent::Kind::created:
        text += "made ";
        break;
      case RootEvent::Kind::framed:
        text += "framed ";
        break;
    }
    text += std::to_string(event.window);
  }
  return text;
}

const x_test::ClientWindow* titled(const std::vector<x_test::ClientWindow>& windows, const std::string& title) {
  for (const auto& window : windows) {
    if (window.title == title) {
      return &window;
    }
  }
  return nullptr;
}

// A value of a startup message, quoted as the protocol quotes values with
// spaces.
std::string quoted(const std::string& value) {
  std::string text = "\"";
  for (const char c : value) {
    if (c == '"' || c == '\\') {
      text += '\\';
    }
    text += c;
  }
  return text + "\"";
}

class Launch : public ::testing::TestWithParam<std::tuple<Program, Language, Network>> {};

TEST_P(Launch, ItsWindowIsTheEntrysAndEndsTheLaunchFeedbackOnce) {
  const auto& [program, language, network] = GetParam();
  auto entry = desktop_test::desktopEntry(std::string(DESKTOP_ENTRIES) + "/" + program.entry);
  ASSERT_EQ(entry["StartupNotify"], "true") << program.entry << " asks for no launch feedback";
  const std::string title = entry[language.nameKey];
  ASSERT_FALSE(title.empty()) << program.entry << " has no " << language.nameKey;
  ASSERT_FALSE(entry["StartupWMClass"].empty()) << program.entry << " names no window class";
  if (const auto reason = desktop_test::ProgramNetwork::unavailableReason(network)) {
    GTEST_SKIP() << *reason;
  }
  x_test::XRoot x;
  if (!x.connected()) {
    GTEST_SKIP() << "needs an X server (run under tests/support/with_xvfb.sh)";
  }
  const desktop_test::ProgramNetwork net(network);
  const std::string id = "ktr6620lxv-launch-" + std::to_string(::getpid()) + "-" + program.name + "-" +
                         language.name + "-" + desktop_test::networkName(network) + "_TIME0";
  const std::string fileName = std::filesystem::path(program.path).filename();

  // The launcher: "new:" first, heard by everyone on the root window
  // before the program starts.
  const std::string announced = "new: ID=" + id + " NAME=" + quoted(title) + " SCREEN=0 BIN=" + fileName +
                                " ICON=" + entry["Icon"] + " WMCLASS=" + entry["StartupWMClass"];
  x.sendStartupMessage(announced);
  ASSERT_TRUE(x.waitUntil(
      [&] {
        return !x.record().empty() && x.record().back().kind == RootEvent::Kind::startupMessage &&
               x.record().back().text == announced;
      },
      10s))
      << "our own \"new:\" was not heard:" << described(x.record());
  desktop_test::RealProgram launched(program, net, {&language, id, {}});

  // Its window, titled with the entry's name, before a generous bound.
  xcb_window_t window = 0;
  const bool appeared = x.waitUntil(
      [&] {
        const std::vector<x_test::ClientWindow> now = x.clientWindows();
        const x_test::ClientWindow* found = titled(now, title);
        window = found != nullptr ? found->id : 0;
        return window != 0 || launched.exitStatus() >= 0;
      },
      90s);
  if (launched.exitStatus() == 77) {
    GTEST_SKIP() << "no private network namespace here";
  }
  ASSERT_TRUE(appeared && window != 0) << "no window titled \"" << title << "\" within 90 s (the program "
                                       << (launched.exitStatus() >= 0 ? "ended" : "runs")
                                       << "); windows:" << described(x.clientWindows());
  const std::vector<x_test::ClientWindow> windows = x.clientWindows();
  for (const auto& other : windows) {
    EXPECT_NE(other.title, fileName) << "a window titled with the program's file name";
    if (other.id == window) {
      EXPECT_EQ(other.wmClass, entry["StartupWMClass"]);
    }
  }

  // The program's own messages, told from the window manager's and ours.
  const xcb_window_t windowManager = x.windowManager();
  const auto fromProgram = [&] {
    std::vector<const RootEvent*> messages;
    for (const RootEvent& event : x.record()) {
      const bool others = x.sameClient(event.window, x.own()) ||
                          (windowManager != 0 && x.sameClient(event.window, windowManager));
      if (event.kind == RootEvent::Kind::startupMessage && !others && event.text.find(id) != std::string::npos) {
        messages.push_back(&event);
      }
    }
    return messages;
  };
  EXPECT_TRUE(x.waitUntil([&] { return !fromProgram().empty(); }, 90s))
      << "the program ended no launch feedback for " << id << ":" << described(x.record());

  // It shows (the window manager maps it in its own time), and by then the
  // program has said nothing more for this launch.
  EXPECT_TRUE(x.waitUntil(
      [&] {
        const std::vector<x_test::ClientWindow> now = x.clientWindows();
        const x_test::ClientWindow* current = titled(now, title);
        return current != nullptr && current->viewable;
      },
      30s))
      << "the window never showed; windows:" << described(x.clientWindows());
  const std::set<std::string> protocols = x.protocols(window);
  EXPECT_TRUE(protocols.contains("WM_DELETE_WINDOW")) << ::testing::PrintToString(protocols);
  EXPECT_FALSE(protocols.contains("_NET_WM_PING")) << ::testing::PrintToString(protocols);
  const std::vector<const RootEvent*> messages = fromProgram();
  ASSERT_EQ(messages.size(), 1u) << "the program's startup messages:" << described(x.record());
  EXPECT_EQ(messages.front()->text, "remove: ID=" + id);
  // The window was made before the message that ends the feedback.
  const auto made = std::find_if(x.record().begin(), x.record().end(), [&](const RootEvent& event) {
    return event.kind == RootEvent::Kind::created && event.window == window;
  });
  EXPECT_LT(made - x.record().begin(), messages.front() - x.record().data())
      << "the feedback ended before the window was made:" << described(x.record());
}

std::string caseName(const ::testing::TestParamInfo<Launch::ParamType>& launch) {
  return std::string(std::get<0>(launch.param).name) + "_" + std::get<1>(launch.param).name + "_" +
         desktop_test::networkName(std::get<2>(launch.param));
}

INSTANTIATE_TEST_SUITE_P(BothProgramsBothLanguages, Launch,
                         ::testing::Combine(::testing::Values(desktop_test::kMonitor, desktop_test::kScanner),
                                            ::testing::Values(desktop_test::kEnglish, desktop_test::kChinese),
                                            ::testing::Values(Network::loopbackOnly, Network::broadcastNoDevice)),
                         caseName);

}  // namespace
