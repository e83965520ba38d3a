// Polling a network printer: the printer model against a real snmpd on
// loopback, with the status GETs' real time-out and retries.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monitor/printer_model.h"
#include "monitor_fixture.h"
#include "snmp_fixture.h"

namespace {

using monitor::PrinterModel;
using namespace monitor_test;

// The advice text a failed network read publishes. The bad-status tests and the stopped-agent test
// both compare against it.
const char* const kNetworkAdvice = "连接断开，请查看设备的网络连接情况";

// Each test gets its own agent serving a ready status with toner 85, a simulated discovery listing
// one printer on loopback, and an SNMP getter that records each object asked before passing the
// call to the real status GET on the agent's port.
class SnmpPoll : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping before anything starts means a host that can't run a loopback agent skips these
    // tests rather than failing them.
    if (const std::string reason = LoopbackAgent::unavailableReason(); !reason.empty()) {
      GTEST_SKIP() << reason;
    }
    // start returns an empty string on success and a failure text otherwise. The ASSERT ends
    // SetUp, so no test runs without an agent.
    ASSERT_EQ(agent.start(printerObjects("1,ready", "85")), "");
    sim.discoverList(kPrinterOnLoopback);
    // The real getter is built once for the agent's port and captured by value, so the wrapper
    // only adds the recording.
    const auto get = monitor::snmpStatusGet(agent.port());
    // The wrapper must be installed before makeModel, because the constructor already reads the
    // first printer through it.
    sim.devices.snmpGet = [this, get](std::string_view ip, std::string_view oid, std::size_t size) {
      asked.emplace_back(oid);
      return get(ip, oid, size);
    };
  }

  std::unique_ptr<PrinterModel> makeModel() { return std::make_unique<PrinterModel>(sim.devices); }

  LoopbackAgent agent;
  // These are the same simulated devices the timer tests build from their poll interval, here with
  // 300 ms.
  SimDevices sim{std::chrono::milliseconds(300)};
  std::vector<std::string> asked;  // the objects asked for, in order
};

// The constructor reads synchronously. Before it returns, the list holds the one printer, the
// label joins the model name and address, and the status and toner come from the agent's ready
// status and 85.
TEST_F(SnmpPoll, FirstPrinterIsReadBeforeTheConstructorReturns) {
  const auto model = makeModel();
  ASSERT_EQ(model->printerList().size(), 1);
  EXPECT_EQ(model->selectedPrinter().label, "KTR6620LXV(127.0.0.1)");
  EXPECT_EQ(model->selectedPrinter().type, "Net");
  expectStatus(model->statusInfo(), 1, "就绪", "", 85);
  // The status object is asked first and the toner object second, exactly once each. The
  // bad-status tests rely on this order, since the toner GET is skipped when the status read
  // fails.
  EXPECT_EQ(asked, (std::vector<std::string>{"1.3.6.1.4.1.48117.2.7.1.1", "1.3.6.1.4.1.48117.2.7.4.1"}));
  EXPECT_EQ(model->timerMode(), monitor::TimerMode::running);
}

// One row: the objects the agent serves, and the level, message, advice and toner the model should
// publish from them.
struct Values {
  const char* name;
  std::vector<sim::snmp::PassObject> objects;
  int level;
  const char* message;
  const char* advice;
  int toner;
};

class SnmpValues : public SnmpPoll, public ::testing::WithParamInterface<Values> {};

TEST_P(SnmpValues, BecomeThePublishedStatus) {
  const auto model = makeModel();
  // serve changes what the running agent answers after the constructor has already read the ready
  // status, so the poll below reads this row's objects.
  agent.serve(GetParam().objects);
  // The spy is attached after construction, so only this poll's publications are counted.
  QSignalSpy published(model.get(), &PrinterModel::statusInfoChanged);
  model->getSNMPStatus();
  EXPECT_GE(published.count(), 1);
  expectStatus(model->statusInfo(), GetParam().level, GetParam().message, GetParam().advice, GetParam().toner);
}

// The code before the comma selects the status. In the rows, 2009 and 3030 give table texts
// whatever follows, and 3999 gives level 3 with a message built from the code. Toner that is not a
// plain integer, or not served, publishes 0 while the status still reads.
INSTANTIATE_TEST_SUITE_P(
    Agent, SnmpValues,
    ::testing::Values(
        Values{"Sleep", printerObjects("2009,sleep", "85"), 1, "休眠", "", 85},
        Values{"TonerLow", printerObjects("3030,toner low", "12"), 2, "墨粉已不多", "请关注粉盒状态", 12},
        Values{"CodeNotInTable", printerObjects("3999,x", "50"), 3, "错误码3999",
               "请重启设备，如果错误还存在，请联系厂家", 50},
        Values{"TonerNotANumber", printerObjects("1,ready", "85%", "string", "string"), 1, "就绪", "", 0},
        Values{"TonerNotServed", {{kStatusObject, "string", "1,ready"}}, 1, "就绪", "", 0}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Served objects whose status value can't be parsed. Every row must end as the same failed read.
struct BadStatus {
  const char* name;
  std::vector<sim::snmp::PassObject> objects;
};

class SnmpBadStatus : public SnmpPoll, public ::testing::WithParamInterface<BadStatus> {};

// A value that carries no code in the quoted form is a failed read: the
// network advice, the toner as it was, and no toner query.
TEST_P(SnmpBadStatus, IsAFailedReadWithoutTonerQuery) {
  const auto model = makeModel();
  agent.serve(GetParam().objects);
  // Clearing drops the constructor's two GETs, so only this poll's queries are compared.
  asked.clear();
  model->getSNMPStatus();
  // The toner stays at the 85 the constructor read, not the 40 served here.
  expectStatus(model->statusInfo(), 3, "连接断开", kNetworkAdvice, 85);
  // Only the status object is asked: a toner GET follows a parsed status only.
  EXPECT_EQ(asked, std::vector<std::string>{"1.3.6.1.4.1.48117.2.7.1.1"});
}

// The rows cover a wrong SNMP type, a missing comma, an empty value, a code beyond 32 bits, a
// non-numeric code, a doubled sign, and an unserved status. Each serves toner 40, so any toner
// read would show as a change from 85.
INSTANTIATE_TEST_SUITE_P(
    Agent, SnmpBadStatus,
    ::testing::Values(BadStatus{"Integer", printerObjects("3017", "40", "integer")},
                      BadStatus{"HexString", printerObjects("07 D9 00", "40", "octet")},
                      BadStatus{"NoComma", printerObjects("2009", "40")},
                      BadStatus{"Empty", printerObjects("", "40")},
                      BadStatus{"Beyond32Bits", printerObjects("4294970313,x", "40")},
                      BadStatus{"NotANumber", printerObjects("sleep,2009", "40")},
                      BadStatus{"TwoSigns", printerObjects("--0,x", "40")},
                      BadStatus{"NotServed", {{kTonerObject, "integer", "40"}}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A switched-off printer: the read gives up within the status GET's time-out
// and one retry, and the poll goes on; once the printer answers again the
// next poll shows it.
TEST_F(SnmpPoll, StoppedAgentFailsWithinAboutTwoSecondsAndThePollGoesOn) {
  const auto model = makeModel();
  // Stopping after construction leaves the model holding the first successful read, toner 85.
  agent.stop();
  QElapsedTimer clock;
  clock.start();
  model->getSNMPStatus();
  // 3000 ms bounds the time-out plus one retry with headroom over the test name's two seconds.
  EXPECT_LT(clock.elapsed(), 3000);
  expectStatus(model->statusInfo(), 3, "连接断开", kNetworkAdvice, 85);

  // The restarted agent serves a level-2 paper status, so only the model's own timer can bring the
  // change. waitFor gives it up to 8000 ms.
  ASSERT_EQ(agent.start(printerObjects("2017,paper low", "30")), "");
  EXPECT_TRUE(waitFor([&] { return model->statusInfo().level == 2; }, std::chrono::milliseconds(8000)));
  expectStatus(model->statusInfo(), 2, "纸量较少", "请添加纸张", 30);
}

}  // namespace
