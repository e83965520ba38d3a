// The channel's log lines in the scanner application, whose flavour is fixed
// before anything else, as the scanner's main does.

#include <gtest/gtest.h>

#include <string>

#include "device/common/flavour.h"
#include "device/tcp/tcp_communicator.h"
#include "run_all_tests.h"
#include "sim/tcp/loopback_server.h"

namespace device::tcp {
namespace {

using sim::tcp::Connection;
using sim::tcp::LoopbackServer;

// Connects, sends and disconnects against a loopback peer. Stdout must hold exactly these three
// lines in the scanner's wording.
TEST(TcpChannelInTheScanner, LogsItsConnectAndCloseLines) {
  std::string received;
  ChannelOptions options;
  // Short timeouts make a hang fail quickly instead of stalling the run.
  options.connectTimeout = std::chrono::milliseconds(300);
  options.ioTimeout = std::chrono::milliseconds(300);
  // The peer reads everything until the channel closes and keeps it for the check at the end.
  LoopbackServer server([&](Connection& peer, int) { received = peer.readUntilClosed(); });
  TCPCommunicator channel("127.0.0.1", server.port(), options);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(channel.connect());
  channel.send("\x1b" "D\nADF\n");
  channel.disconnect();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "TCP Socket attemp to connect ip = 127.0.0.1 and port = " +
                std::to_string(server.port()) +
                "\n"
                "Opening streams. Connected\n"
                "Closing streams.\n");
  // Waits for the peer's handler to finish before `received` is read.
  server.join();
  EXPECT_EQ(received, "\x1b" "D\nADF\n");
}

}  // namespace
}  // namespace device::tcp

int main(int argc, char** argv) {
  // The flavour is set before gtest starts and before any test runs, so each channel sees the
  // scanner's flavour.
  device::setFlavour(device::Flavour::Scanner);
  ::testing::InitGoogleTest(&argc, argv);
  return test_support::runAllTests();
}
