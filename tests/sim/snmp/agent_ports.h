#pragma once

// Ports on 127.0.0.1 for the tests' snmpd agents. Where an agent may listen
// depends on the kernel's settings alone, which differ between machines:
// some hand out client ports from 32768 up, others from 1024.

#include <stdexcept>
#include <vector>

namespace sim::snmp {

// The ports from `first` to `last`, both included.
struct PortRange {
  int first = 0;
  int last = -1;
  bool operator==(const PortRange&) const = default;
};

// What decides an agent's port.
struct PortSettings {
  // The ports the kernel gives to sockets that bind none themselves, such
  // as a query's own (net.ipv4.ip_local_port_range).
  PortRange clients{32768, 60999};
  // The first port a normal user may bind (net.ipv4.ip_unprivileged_port_start).
  int unprivilegedStart = 1024;
  bool root = false;
};

// No port is left for an agent; the text says which setting to change.
struct NoAgentPort : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The ports an agent may take, ascending: none of the clients' range, so
// that no query's own socket takes the port between its check and the
// agent's start; none below 1024 or below the unprivileged start, so that
// an agent run as root takes no port of the system's services and one run
// by a normal user none the kernel refuses it (both come to the same ports).
// Throws NoAgentPort when there is none.
std::vector<PortRange> agentPorts(const PortSettings& settings);

// This process's settings: the kernel's, as its network namespace has them.
PortSettings systemPortSettings();

// A port of `ranges` that nothing on 127.0.0.1 holds at the moment, from a
// place in them that differs from call to call, so that agents started side
// by side seldom try the same one. Throws when every port is taken, or when
// a bind fails for another reason than another socket holding the port (a
// refusal, EACCES or EPERM, is no reason to try another port).
int freeLoopbackUdpPort(const std::vector<PortRange>& ranges);

// 0 when this process can bind 127.0.0.1:`port` over UDP now, else the
// bind's error (EADDRINUSE: another socket holds it).
int loopbackBindError(int port);

// A UDP port on 127.0.0.1 held for as long as the object lives, where
// nothing ever answers: no agent of another test can start there meanwhile.
class SilentLoopbackPort {
 public:
  SilentLoopbackPort();
  ~SilentLoopbackPort();
  SilentLoopbackPort(const SilentLoopbackPort&) = delete;
  SilentLoopbackPort& operator=(const SilentLoopbackPort&) = delete;

  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = -1;
};

}  // namespace sim::snmp
