#include "sim/snmp/agent_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numeric>
#include <random>
#include <string>

namespace sim::snmp {
namespace {

constexpr int kLastPort = 65535;
// Below it the ports belong to the system's services, whatever the kernel
// lets a normal user bind.
constexpr int kFirstUserPort = 1024;

// 127.0.0.1 at `port` (0: any port the system gives).
sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

std::string rangeText(const PortRange& range) {
  return std::to_string(range.first) + "-" + std::to_string(range.last);
}

}  // namespace

std::vector<PortRange> agentPorts(const PortSettings& settings) {
  // For example, an unprivileged start of 4000 makes this 4000, while one of 0 or 500 leaves 1024,
  // so root and normal users get the same ports.
  const int lowest = std::max(kFirstUserPort, settings.unprivilegedStart);
  std::vector<PortRange> ranges;
  // Clips each candidate to [lowest, 65535] and drops it when nothing is left, as with add(1024,
  // 1023) when the clients start at 1024.
  const auto add = [&](int first, int last) {
    first = std::max(first, lowest);
    last = std::min(last, kLastPort);
    if (first <= last) ranges.push_back({first, last});
  };
  if (settings.clients.first > settings.clients.last) {
    add(lowest, kLastPort);  // no client range at all
  } else {
    add(lowest, settings.clients.first - 1);
    add(settings.clients.last + 1, kLastPort);
  }
  if (!ranges.empty()) return ranges;

  std::string why = "no UDP port is left for a test's snmpd agent on 127.0.0.1: the kernel hands ports " +
                    rangeText(settings.clients) + " to clients (net.ipv4.ip_local_port_range), and an agent " +
                    (settings.root ? "run as root takes no privileged port" : "takes no port") + " below " +
                    std::to_string(lowest);
  if (lowest > kFirstUserPort) why += " (net.ipv4.ip_unprivileged_port_start)";
  // An unprivileged start above 65535 leaves no port that could be freed, so no advice is given.
  if (lowest <= kLastPort) {
    why += "; leave some ports from " + std::to_string(lowest) + " up out of the clients' range";
  }
  // The kernel's own default range leaves such ports on both sides.
  if (lowest < 32768) why += ", for example with sysctl -w net.ipv4.ip_local_port_range=\"32768 60999\"";
  throw NoAgentPort(why);
}

PortSettings systemPortSettings() {
  PortSettings settings;
  // Only the clients' range must be readable. The unprivileged start is read without a check, and
  // when its file cannot be opened the extraction leaves the default of 1024 in place.
  std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
  if (!(range >> settings.clients.first >> settings.clients.last)) {
    throw std::runtime_error("cannot read the clients' port range (/proc/sys/net/ipv4/ip_local_port_range)");
  }
  // Kernels before 4.11 have no such setting: 1024 is theirs.
  std::ifstream("/proc/sys/net/ipv4/ip_unprivileged_port_start") >> settings.unprivilegedStart;
  settings.root = ::geteuid() == 0;
  return settings;
}

int loopbackBindError(int port) {
  const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return errno;
  const sockaddr_in address = loopback(port);
  const int error = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
  ::close(socket);
  return error;
}

int freeLoopbackUdpPort(const std::vector<PortRange>& ranges) {
  // For example, the default ranges 1024-32767 and 61000-65535 count 31744 + 4536 = 36280 ports.
  const int count = std::accumulate(ranges.begin(), ranges.end(), 0, [](int sum, const PortRange& range) {
    return sum + std::max(0, range.last - range.first + 1);
  });
  if (count == 0) throw NoAgentPort("no ports given to pick an agent's port from");
  std::random_device seed;
  const int start = std::uniform_int_distribution<int>(0, count - 1)(seed);
  // Every port once, from the start on and round.
  for (int step = 0; step < count; ++step) {
    // Maps the flat index into the ranges. With the default ranges, index 31744 passes all 31744
    // ports of the first range and lands at 61000.
    int index = (start + step) % count;
    int port = -1;
    for (const PortRange& range : ranges) {
      const int size = std::max(0, range.last - range.first + 1);
      if (index < size) {
        port = range.first + index;
        break;
      }
      index -= size;
    }
    const int error = loopbackBindError(port);
    if (error == 0) return port;
    // Only EADDRINUSE moves on to the next port; any other error ends the search with that error's
    // text.
    if (error != EADDRINUSE) {
      throw std::runtime_error("an agent cannot listen at 127.0.0.1:" + std::to_string(port) + ": " +
                               std::strerror(error));
    }
  }
  std::string ports;
  for (const PortRange& range : ranges) ports += (ports.empty() ? "" : ", ") + rangeText(range);
  throw NoAgentPort("every UDP port an agent may take on 127.0.0.1 is in use: " + ports);
}

// Binding port 0 lets the kernel pick the port, which getsockname then reads back; on any failure
// port_ stays -1. The socket is never read, so a request sent there gets no answer.
SilentLoopbackPort::SilentLoopbackPort() : socket_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

SilentLoopbackPort::~SilentLoopbackPort() {
  if (socket_ >= 0) {
    ::close(socket_);
  }
}

}  // namespace sim::snmp
