// The whole application, offscreen, against the simulated scanners as it
// finds them: a network scanner on a private network (an snmpd agent
// answering the broadcast at 192.0.2.11 and the scanner simulator on
// 192.0.2.11:54321, in network namespaces of this run) and a USB scanner on
// the umockdev bus. The GUI thread works in the client's namespace, so
// nothing is broadcast on the machine's own interfaces.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "desktop/alert.h"
#include "scan/message_keys.h"
#include "sim/net/test_network.h"
#include "sim/scanner/scanner_sim.h"
#include "sim/snmp/snmp_agent.h"
#include "sim/usb/scanner.h"
#include "temp_dir.h"
#include "window_support.h"

namespace {

using namespace wintest;
using namespace std::chrono_literals;
using scanner_app::ContentView;
using sim::net::TestNetwork;
namespace fs = std::filesystem;

// The same address is used for the scanner host's interface, the SNMP agent and the scanner
// simulator, and it appears in kNetworkLabel.
const std::string kScannerAddress = "192.0.2.11";
// The picker labels the network scanner with its address and the USB scanner with its name alone.
const QString kNetworkLabel = QStringLiteral("KTR6620LXV(192.0.2.11)");
const QString kUsbLabel = QStringLiteral("KTR6620LXV");

std::shared_ptr<const Bytes> shared(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

// Pages are numbered from 1 and followed by the end item from pagesThenEnd; the jam test inserts
// its status just before that final item.
sim::usb::ScannerScript usbPages(int count) {
  std::vector<std::shared_ptr<const Bytes>> pages;
  for (int page = 1; page <= count; ++page) pages.push_back(shared(jpegPage(page)));
  sim::usb::ScannerScript script;
  script.stream = sim::usb::pagesThenEnd(pages);
  return script;
}

sim::scanner::Script networkPages(int count) {
  sim::scanner::Script script;
  for (int page = 1; page <= count; ++page) script.pages.push_back(jpegPage(page));
  return script;
}

class WholeApp : public ::testing::Test {
 protected:
  // One private network for the suite: the client's namespace and the
  // scanner's, with its SNMP agent.
  static void SetUpTestSuite() {
    // This check runs once per suite; every SetUp then skips with the stored reason.
    unavailable = TestNetwork::unavailableReason();
    if (unavailable) return;
    network = std::make_unique<TestNetwork>();
    const std::string lan = network->addSegment();
    client = network->addHost("cli");
    network->attach(client, lan, "eth0", "192.0.2.1/24");
    scannerHost = network->addHost("scanner");
    network->attach(scannerHost, lan, "eth0", kScannerAddress + "/24");
    // A failure to start the agent is stored rather than thrown, so each test can report it
    // through SetUp's assertion.
    try {
      agent = std::make_unique<sim::snmp::SnmpAgent>(sim::snmp::AgentConfig{}, "udp:161", kScannerAddress, scannerHost);
    } catch (const std::exception& failure) {
      agentFailure = failure.what();
    }
  }
  static void TearDownTestSuite() {
    // The agent is released before the network it runs in.
    agent.reset();
    network.reset();
  }

  void SetUp() override {
    if (unavailable) GTEST_SKIP() << *unavailable;
    if (!bus.active()) GTEST_SKIP() << "needs umockdev: run under umockdev-wrapper";
    ASSERT_TRUE(agent) << "the scanner's snmpd agent did not start: " << agentFailure;
    // From here on, this thread works in the client's namespace, so discovery broadcasts only on
    // the private segment.
    inClient.emplace(client);
  }

  // The scanners as the user meets them: the network scanner scripted by
  // `network`, the USB scanner by `usb`; the window open and its first
  // discovery done.
  void start(sim::scanner::Script networkScript, sim::usb::ScannerScript usbScript) {
    // The simulator is created inside the scanner host's namespace, so it listens at
    // kScannerAddress there.
    sim::net::runInNamespace(scannerHost, [&] {
      networkScanner = std::make_unique<sim::scanner::ScannerSim>(std::move(networkScript), kScannerAddress);
    });
    usbScanner = std::make_unique<sim::usb::Scanner>(bus.addDevice(sim::usb::ktr6620lxvScanner()), std::move(usbScript));
    scanner_app::ScreenOptions options = screenOptions();
    options.model.discovery.interfaces = device::snmp::hostIPv4Interfaces;
    options.model.discovery.timing = {125ms, 300ms};
    window = std::make_unique<ContentView>(std::move(options));
    // Scans go into the temporary directory, and the tests look for their files under save.path()
    // / kStamp.
    window->settingView().state().setSaveDir(QString::fromStdString(save.str()));
    window->show();
    // Two entries and an enabled settings view mean the first discovery has finished.
    ASSERT_TRUE(waitFor([&] { return scannerPicker()->count() == 2 && window->settingView().isEnabled(); }))
        << "discovery found " << scannerPicker()->count() << " scanners";
  }

  QComboBox* scannerPicker() const { return control<QComboBox>(*window, "scannerPicker"); }
  scan::ScannerModel& model() const { return window->settingView().model(); }

  std::pair<std::string, std::string> scan() {
    QTest::mouseClick(control<QPushButton>(*window, "scanButton"), Qt::LeftButton);
    // On a timeout this returns a placeholder pair, so EXPECT_EQ reports a mismatch instead of
    // dereferencing a null alert.
    if (!waitFor([&] { return shownAlert(*window) != nullptr; })) return {"(no alert)", ""};
    return {shownAlert(*window)->title().toStdString(), shownAlert(*window)->message().toStdString()};
  }

  std::pair<std::string, std::string> scanned(int pages) const {
    // For 3 pages this expects the info title and text(kScanPages) + "3 " + text(kPages).
    return {text(scan::keys::kInfo), text(scan::keys::kScanPages) + std::to_string(pages) + " " + text(scan::keys::kPages)};
  }

  static inline std::optional<std::string> unavailable;
  static inline std::unique_ptr<TestNetwork> network;
  static inline std::string client;
  static inline std::string scannerHost;
  static inline std::unique_ptr<sim::snmp::SnmpAgent> agent;
  static inline std::string agentFailure;

  sim::usb::Testbed bus;
  std::optional<sim::net::ThreadInNamespace> inClient;
  test_support::TempDir save;
  std::unique_ptr<sim::scanner::ScannerSim> networkScanner;
  std::unique_ptr<sim::usb::Scanner> usbScanner;
  std::unique_ptr<ContentView> window;
};

TEST_F(WholeApp, DiscoveryListsTheNetworkScannerFirstAndStandsOnIt) {
  start(networkPages(1), usbPages(1));
  EXPECT_EQ(scannerPicker()->itemText(0), kNetworkLabel);
  EXPECT_EQ(scannerPicker()->itemText(1), kUsbLabel);
  EXPECT_EQ(scannerPicker()->currentIndex(), 0);
  EXPECT_EQ(model().selectedScanner().ip, kScannerAddress);
  EXPECT_EQ(shownAlert(*window), nullptr);
}

TEST_F(WholeApp, ScansOverTheNetwork) {
  start(networkPages(3), usbPages(1));
  EXPECT_EQ(scan(), scanned(3));
  for (const char* name : {"file-0001.jpg", "file-0002.jpg", "file-0003.jpg"}) {
    EXPECT_TRUE(fs::is_regular_file(save.path() / kStamp / name)) << name;
  }
  // All three pages must arrive over one connection to the simulator.
  EXPECT_EQ(networkScanner->finish().connections, 1);
}

TEST_F(WholeApp, ScansOverUsb) {
  start(networkPages(1), usbPages(2));
  // Index 1 is the USB scanner, because discovery lists the network scanner first.
  choose(scannerPicker(), 1);
  EXPECT_EQ(scan(), scanned(2));
  EXPECT_EQ(model().selectedScanner().type, scan::kTypeUsb);
  for (const char* name : {"file-0001.jpg", "file-0002.jpg"}) {
    EXPECT_TRUE(fs::is_regular_file(save.path() / kStamp / name)) << name;
  }
}

TEST_F(WholeApp, UsbPaperJamShowsTheDevicesKey) {
  sim::usb::ScannerScript script = usbPages(1);
  // end() - 1 places the status item before the stream's final end item.
  script.stream.insert(script.stream.end() - 1, sim::usb::StreamItem::status(0xC3));
  start(networkPages(1), std::move(script));
  choose(scannerPicker(), 1);
  EXPECT_EQ(scan(), std::pair(text(scan::keys::kError), text("paperJunck")));
  // A jammed scan must leave no files in the save directory.
  EXPECT_TRUE(save.entries().empty());
}

TEST_F(WholeApp, RefreshEmptiesThePickerAndFindsTheScannersAgain) {
  start(networkPages(1), usbPages(1));
  choose(scannerPicker(), 1);
  QTest::mouseClick(control<QPushButton>(*window, "refreshButton"), Qt::LeftButton);
  // These are checked right after the click with no wait: the picker is emptied and the chosen
  // index reset to 0 within the click.
  EXPECT_EQ(scannerPicker()->count(), 0);
  EXPECT_EQ(window->settingView().state().scannerIndex(), 0);
  ASSERT_TRUE(waitFor([&] { return scannerPicker()->count() == 2 && window->settingView().isEnabled(); }));
  // After the new discovery, the network scanner is chosen again even though the USB scanner was
  // chosen before.
  EXPECT_EQ(scannerPicker()->currentIndex(), 0);
  EXPECT_EQ(scannerPicker()->itemText(0), kNetworkLabel);
}

}  // namespace
