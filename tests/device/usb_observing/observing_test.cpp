// The device-list observer on the simulated bus: devices added and removed
// while it watches, its handler run by Qt's event loop on the main thread.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device/usb/errors.h"
#include "device/usb/observing.h"
#include "device/usb/sim_fixture.h"
#include "event_loop.h"
#include "run_all_tests.h"

namespace {

using namespace device::usb;
using namespace std::chrono_literals;
using test_support::spinFor;
using test_support::spinUntil;

// One call of the handler. Equality ignores the thread, so expected lists can leave it empty;
// tests check the thread on its own.
struct Call {
  std::string name;
  ObservedDevice device;
  std::thread::id thread;
  friend bool operator==(const Call& a, const Call& b) { return a.name == b.name && a.device == b.device; }
};

// gtest prints a failing Call with this. int{} keeps the byte-sized numbers from printing as
// characters, and the ids print in hex.
void PrintTo(const Call& call, std::ostream* out) {
  *out << call.name << " " << int{call.device.busNumber} << ":" << int{call.device.deviceAddress} << " " << std::hex
       << call.device.vendor.value << ":" << call.device.product.value;
}

// Ids that differ from the printer's, for devices that should not match.
constexpr VendorId kOtherVendor{0x1234};
constexpr ProductId kOtherProduct{0x0035};

class ObserverTest : public SimTest {
 protected:
  // Records the notification name, the device and the thread the call ran on.
  DeviceListHandler recorder() {
    return [this](const std::string& name, const ObservedDevice& device) {
      calls.push_back({name, device, std::this_thread::get_id()});
    };
  }

  // Waits for at least `count` calls, not exactly that many. Tests then spin further to catch
  // extra calls.
  bool spinUntilCalls(std::size_t count) {
    return spinUntil([&] { return calls.size() >= count; });
  }

  std::vector<Call> calls;
};

// Bus 1 with the printer's ids. The tests expect the first device added at address 2 and each
// later one at the next address.
ObservedDevice printerAt(std::uint8_t address) { return {1, address, kVendorId, kProductId}; }

TEST_F(ObserverTest, AttachedDeviceIsReportedOnceOnTheMainThreadAfterTheCallReturns) {
  bed.addDevice();
  const auto observer = observeDeviceList(recorder());
  EXPECT_TRUE(calls.empty()) << "reported during the call";

  ASSERT_TRUE(spinUntilCalls(1));
  // Spinning after the first call shows that no second report follows.
  spinFor(300ms);
  ASSERT_EQ(calls, (std::vector<Call>{{kFirstMatchNotification, printerAt(2), {}}}));
  EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
}

TEST_F(ObserverTest, ArrivalAndRemovalAreReportedInOrder) {
  auto& first = bed.addDevice();
  const auto observer = observeDeviceList(recorder());
  ASSERT_TRUE(spinUntilCalls(1));

  auto& second = bed.addDevice();
  ASSERT_TRUE(spinUntilCalls(2));
  first.unplug();
  ASSERT_TRUE(spinUntilCalls(3));
  second.unplug();
  ASSERT_TRUE(spinUntilCalls(4));

  // Removals are reported with the same devices, in unplug order.
  EXPECT_EQ(calls, (std::vector<Call>{{kFirstMatchNotification, printerAt(2), {}},
                                      {kFirstMatchNotification, printerAt(3), {}},
                                      {kTerminateNotification, printerAt(2), {}},
                                      {kTerminateNotification, printerAt(3), {}}}));
  for (const Call& call : calls) EXPECT_EQ(call.thread, std::this_thread::get_id());
}

// The printer attached, then a device of another maker and another device
// of the printer's maker arriving: who hears of which.
struct MatchCase {
  const char* what;
  std::function<std::unique_ptr<DeviceListObserver>(DeviceListHandler)> observe;
  // The addresses expected to be reported, out of 2, 3 and 4.
  std::vector<std::uint8_t> reportedAddresses;
};

void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.what; }

class MatchingTest : public ObserverTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchingTest, OnlyMatchingDevicesAreReported) {
  // Indexed by address minus 2, so address 2 is element 0.
  const std::vector<ObservedDevice> devices{printerAt(2), {1, 3, kOtherVendor, kProductId},
                                            {1, 4, kVendorId, kOtherProduct}};
  bed.addDevice();
  // Observing starts after the printer is attached but before the other two arrive, so each
  // observer sees both a device already present and arriving ones.
  const auto observer = GetParam().observe(recorder());
  bed.addDevice(withIds(kOtherVendor.value, kProductId.value));
  bed.addDevice(withIds(kVendorId.value, kOtherProduct.value));
  std::vector<Call> expected;
  for (const std::uint8_t address : GetParam().reportedAddresses) {
    expected.push_back({kFirstMatchNotification, devices[address - 2u], {}});
  }
  // The result is not checked; the comparison below shows any missing calls.
  spinUntilCalls(expected.size());
  spinFor(300ms);
  EXPECT_EQ(calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Matches, MatchingTest,
    ::testing::Values(
        MatchCase{"AllDevices", [](DeviceListHandler h) { return observeDeviceList(std::move(h)); }, {2, 3, 4}},
        MatchCase{"OneVendorsProduct",
                  [](DeviceListHandler h) { return observeDeviceList(kVendorId, kProductId, std::move(h)); },
                  {2}},
        MatchCase{"AVendorsDevices",
                  [](DeviceListHandler h) {
                    // std::nullopt for the product matches every product of that vendor.
                    return observeDeviceList(DeviceMatch{kVendorId, std::nullopt}, std::move(h));
                  },
                  {2, 4}}),
    [](const ::testing::TestParamInfo<MatchCase>& param) { return std::string(param.param.what); });

TEST_F(ObserverTest, EmptySetOfKindsNeverCallsTheHandler) {
  auto& printer = bed.addDevice();
  // `{}` is an empty set of notification kinds.
  const auto observer = observeDeviceList(recorder(), {});
  bed.addDevice();
  printer.unplug();
  spinFor(500ms);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ObserverTest, OneKindReportsOnlyThatKind) {
  auto& printer = bed.addDevice();
  // The printer's removal is reported, but not its presence or the second device's arrival.
  const auto observer = observeDeviceList(recorder(), {kTerminateNotification});
  bed.addDevice();
  printer.unplug();
  ASSERT_TRUE(spinUntilCalls(1));
  spinFor(300ms);
  EXPECT_EQ(calls, (std::vector<Call>{{kTerminateNotification, printerAt(2), {}}}));
}

TEST_F(ObserverTest, DroppedObserverCallsNothingMoreQueuedCallsIncluded) {
  auto& printer = bed.addDevice();
  auto observer = observeDeviceList(recorder());
  // The attached device's call is queued but has not run yet.
  observer.reset();
  bed.addDevice();
  printer.unplug();
  spinFor(500ms);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ObserverTest, DroppingFromInsideTheHandlerEndsTheObservation) {
  std::unique_ptr<DeviceListObserver> observer;
  int handled = 0;
  bed.addDevice();
  bed.addDevice();
  observer = observeDeviceList([&](const std::string&, const ObservedDevice&) {
    ++handled;
    // Two devices are present, but dropping the observer inside the first call keeps the second
    // from running.
    observer.reset();
  });
  spinFor(500ms);
  EXPECT_EQ(handled, 1);
}

TEST_F(ObserverTest, KindTheSystemDoesNotKnowIsRefused) {
  IOReturn code = kIOReturnSuccess;
  try {
    // If nothing is thrown, `code` stays kIOReturnSuccess and the check below fails. One unknown
    // kind is enough to refuse the whole set.
    observeDeviceList(recorder(), {kFirstMatchNotification, "IOServiceMatched"});
  } catch (const IOReturnError& error) {
    code = error.code();
  }
  EXPECT_EQ(code, kIOReturnBadArgument);
  bed.addDevice();
  spinFor(300ms);
  // A refused observation reports nothing later, either.
  EXPECT_TRUE(calls.empty());
}

TEST_F(ObserverTest, HandlerRunsOnTheQueueTheCallerChose) {
  std::vector<device::Work> queued;
  bed.addDevice();
  const auto observer =
      observeDeviceList(recorder(), defaultNotificationNames(), [&](device::Work work) { queued.push_back(work); });
  // The call for the attached device is handed to the chosen queue during observeDeviceList.
  ASSERT_EQ(queued.size(), 1u);
  spinFor(200ms);
  EXPECT_TRUE(calls.empty()) << "ran on the main queue";
  // Running the queued work is what calls the handler, here on the test's thread.
  queued.front()();
  EXPECT_EQ(calls, (std::vector<Call>{{kFirstMatchNotification, printerAt(2), {}}}));
}

}  // namespace

int main(int argc, char** argv) {
  // The handler runs from Qt's event loop on the main thread, which needs the application object.
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return test_support::runAllTests();
}
