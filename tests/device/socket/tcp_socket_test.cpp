// TCPSocket under Qt's event loop against a peer of the test on loopback:
// what it logs for each state, receive and send, in order.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/socket/tcp_server.h"
#include "device/socket/tcp_socket.h"
#include "device/usb/stdout_capture.h"
#include "event_loop.h"
#include "run_all_tests.h"
#include "sim/tcp/loopback_server.h"

namespace device::socket {
namespace {

using namespace std::chrono_literals;
using test_support::spinFor;

// Each test gets a server listening on loopback, an optional accepted peer, and a capture of
// stdout whose lines are what the socket logged.
class TcpSocketTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.listen().isSuccess()); }
  void TearDown() override {
    // A test that already called peerCloses has reset `peer`, so it is not closed twice.
    if (peer) peer->close();
    server.close();
  }

  // TCPSocket takes its port as text. The server's real port is known only after listen, because
  // it is built with port 0.
  std::string port() const { return std::to_string(server.port()); }

  // The test's end of the connection (the kernel accepts it whether or not
  // the event loop has run).
  void acceptPeer() {
    // A fatal assertion inside a helper returns only from the helper, not from the test.
    peer = server.accept(2);
    ASSERT_TRUE(peer);
  }
  void peerSends(const std::string& bytes) {
    // MSG_NOSIGNAL makes a send to a closed connection return an error instead of raising SIGPIPE.
    // The whole string must go in one call.
    ASSERT_EQ(::send(*peer->fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // Loops because recv may return fewer bytes than asked. It stops early on EOF or error and
  // returns only what arrived, so a short read shows up in the comparison.
  std::string peerReads(std::size_t count) {
    std::string got(count, '\0');
    std::size_t have = 0;
    while (have < count) {
      const ssize_t n = ::recv(*peer->fd(), got.data() + have, count - have, 0);
      if (n <= 0) break;
      have += static_cast<std::size_t>(n);
    }
    got.resize(have);
    return got;
  }
  void peerCloses() {
    peer->close();
    peer.reset();
  }

  // Searches the whole capture, so a line logged at any earlier point counts.
  bool logged(const std::string& line) const {
    const auto lines = log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Runs the event loop until the line is logged or the time is up.
  bool spinUntilLogged(const std::string& line, std::chrono::milliseconds limit = 5s) {
    return test_support::spinUntil([&] { return logged(line); }, limit);
  }

  TCPServer server{"127.0.0.1", 0};
  std::optional<TCPClient> peer;
  StdoutCapture log;
};

TEST_F(TcpSocketTest, ConnectsSendsAndReceivesUntilThePeerCloses) {
  TCPSocket socket("127.0.0.1", port());
  socket.start();
  acceptPeer();
  ASSERT_TRUE(spinUntilLogged("socket is ready"));

  // The socket appends CRLF: 12 characters plus 2 gives 14 bytes, hence peerReads(14) and "did
  // send, data: 14 bytes".
  socket.send("CheckwifiAP?");
  ASSERT_TRUE(spinUntilLogged("send data(CheckwifiAP?) successfully"));
  EXPECT_EQ(peerReads(14), "CheckwifiAP?\r\n");

  // startReceive returns an empty string at once; what arrives is seen only through the log.
  EXPECT_EQ(socket.startReceive(), "");
  // "8014," is 5 bytes and the three CJK characters are 3 bytes each in UTF-8, so 14 bytes in all,
  // which matches "did receive, data: 14 bytes".
  peerSends("8014,打印机");
  ASSERT_TRUE(spinUntilLogged("received message = 8014,打印机"));
  peerSends("\xFF");  // not UTF-8: no text, but the receive goes on
  ASSERT_TRUE(spinUntilLogged("did receive, data: 1 bytes"));
  peerSends("again");
  ASSERT_TRUE(spinUntilLogged("received message = again"));
  // The peer's close ends the receive, and then the socket stops.
  peerCloses();
  ASSERT_TRUE(spinUntilLogged("was cancelled"));
  // Spinning a while longer lets any late lines in, so the exact list below also catches extra
  // ones.
  spinFor(200ms);

  // "did stop" is logged twice: once at EOF and once after the cancellation.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"will start",
                                                   "is setting up",
                                                   "socket is ready",
                                                   "did send, data: 14 bytes",
                                                   "send data(CheckwifiAP?) successfully",
                                                   "did receive, data: 14 bytes",
                                                   "received message = 8014,打印机",
                                                   "did receive, data: 1 bytes",
                                                   "received message = ",
                                                   "did receive, data: 5 bytes",
                                                   "received message = again",
                                                   "receive is done",
                                                   "received data is empty",
                                                   "did receive, EOF",
                                                   "did stop",
                                                   "was cancelled",
                                                   "did stop"}));
}

// Data and the close reach the socket before any receive is asked for. The data must still be
// logged before the end.
TEST_F(TcpSocketTest, DataThatCameWithThePeersCloseIsReceivedBeforeTheEnd) {
  TCPSocket socket("127.0.0.1", port());
  socket.start();
  acceptPeer();
  ASSERT_TRUE(spinUntilLogged("socket is ready"));
  peerSends("last words");
  peerCloses();
  spinFor(200ms);  // the close has come before the receive is asked for
  socket.startReceive();
  ASSERT_TRUE(spinUntilLogged("did receive, EOF"));
  const auto lines = log.lines();
  const auto message = std::find(lines.begin(), lines.end(), "received message = last words");
  const auto end = std::find(lines.begin(), lines.end(), "receive is done");
  // If the message line is missing, `message` is lines.end(), which is not before a found end
  // line, so the check fails.
  EXPECT_TRUE(message < end) << "the data first, then the end";
}

TEST_F(TcpSocketTest, RefusedConnectionFailsAndStopsOnce) {
  // A loopback port nothing listens on, so the connect is refused.
  TCPSocket socket("127.0.0.1", std::to_string(sim::tcp::closedLoopbackPort()));
  socket.start();
  ASSERT_TRUE(spinUntilLogged("was cancelled"));
  spinFor(200ms);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"will start", "is setting up", "did fail, error: Connection refused",
                                                   "did stop", "was cancelled", "did stop"}));
}

TEST_F(TcpSocketTest, SendWithoutAConnectionFailsLaterAndStops) {
  TCPSocket socket("127.0.0.1", port());
  socket.send("CheckwifiAP?");
  // The error is reported later from the event loop, never inside send.
  EXPECT_TRUE(log.lines().empty()) << "reported during the call";
  ASSERT_TRUE(spinUntilLogged("was cancelled"));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"did send, error: Socket is not connected", "did stop",
                                                   "was cancelled", "did stop"}));
}

TEST_F(TcpSocketTest, LineSentWhileConnectingGoesOnceConnected) {
  TCPSocket socket("127.0.0.1", port());
  socket.start();
  // The line is sent before the peer is accepted. It goes out once connected: 13 characters plus
  // CRLF gives 15 bytes.
  socket.send("CheckwifiSTA?");
  acceptPeer();
  ASSERT_TRUE(spinUntilLogged("send data(CheckwifiSTA?) successfully"));
  EXPECT_EQ(peerReads(15), "CheckwifiSTA?\r\n");
}

TEST_F(TcpSocketTest, StopBeforeTheConnectionIsUpCancelsIt) {
  TCPSocket socket("127.0.0.1", port());
  socket.start();
  socket.stop();
  ASSERT_TRUE(spinUntilLogged("was cancelled"));
  spinFor(200ms);
  // After 200 ms more, the cancelled connection still never became ready.
  EXPECT_FALSE(logged("socket is ready"));
}

TEST(TcpSocketPort, MustBeAPortNumber) {
  // Rejected ports: empty, zero, above 65535, trailing letters, a sign, a leading space, or a
  // name. 65535 is accepted.
  for (const char* bad : {"", "0", "65536", "9100a", "-1", " 9100", "http"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(TCPSocket("127.0.0.1", bad), std::invalid_argument);
  }
  EXPECT_NO_THROW(TCPSocket("127.0.0.1", "65535"));
  // A host name is accepted as given.
  EXPECT_NO_THROW(TCPSocket("printer.local", "9101"));
}

}  // namespace
}  // namespace device::socket

int main(int argc, char** argv) {
  // TCPSocket runs under Qt's event loop, which needs the application object before any test runs.
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return test_support::runAllTests();
}
