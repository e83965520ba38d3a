/*
 * Runs a real snmpd for a test, either on a loopback port or inside a network namespace host, and
 * queries it with snmpget. The constructor prepares a private folder holding the pass script, the
 * values file and a filled snmpd.conf. It then starts snmpd under setpriv and polls sysDescr until
 * the agent answers with this agent's own text. value serves both that start check and
 * messagesReceived, and setObjects rewrites the values file at any time. loseNextRequest works
 * only for namespace agents, which run with the shim library preloaded; startLoopbackAgent adds
 * port picking and retries on top.
 */
#include "sim/snmp/snmp_agent.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace sim::snmp {
namespace {

using test_support::readFile;

// The programs a command runs are named by their paths: "ip netns exec"
// and setpriv look the next program up in PATH, which for a normal user
// does not hold snmpd's folder.
std::vector<std::string> inNamespace(const std::string& netns, std::vector<std::string> argv) {
  argv.front() = net::findProgram(argv.front());
  // With netns "h1" the result is {ip's path, "netns", "exec", "h1", snmpd's path, ...}; an empty
  // netns gives argv alone, with its program resolved.
  if (netns.empty()) {
    return argv;
  }
  std::vector<std::string> wrapped{net::findProgram("ip"), "netns", "exec", netns};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return wrapped;
}

}  // namespace

SnmpAgent::SnmpAgent(const AgentConfig& config, const std::string& endpoint,
                     const std::string& probeAddress, const std::string& netns)
    : netns_(netns), probeAddress_(probeAddress) {
  const std::filesystem::path source = SNMP_TEST_DATA_DIR;
  const std::filesystem::path& folder = folder_.path();
  std::filesystem::create_directory(folder / "persist");
  std::filesystem::copy_file(source / "pass.sh", folder / "pass.sh");
  setObjects(config.objects);
  // Names this agent alone, so that its start is never taken for another
  // agent's answer on the same port.
  const std::string descr = "KTR6620LXV test agent " + folder.filename().string();
  std::ofstream(folder / "snmpd.conf") << agentConfig(config, folder, descr);

  std::vector<std::string> extra;
  if (!netns.empty()) {
    // Only namespace agents get the shim and the lose-next path, which is why loseNextRequest
    // rejects an empty netns_.
    extra.push_back(std::string("LD_PRELOAD=") + SNMP_BROADCAST_SHIM);
    extra.push_back("SNMP_SHIM_LOSE_NEXT=" + loseNextFile().string());
  }
  // The agent dies with the test process, even when that is killed.
  std::vector<std::string> command{"setpriv", "--pdeathsig", "KILL", "--"};
  const std::vector<std::string> agent =
      inNamespace(netns, {"snmpd", "-f", "-C", "-c", (folder / "snmpd.conf").string(), "-I", agentModules, "-Lf",
                          (folder / "snmpd.log").string(), endpoint});
  command.insert(command.end(), agent.begin(), agent.end());
  process_ = std::make_unique<ChildProcess>(command, extra);

  // Each round gives snmpget 0.05 s and then sleeps 20 ms, repeating until the 5 s deadline has
  // passed.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const std::optional<std::string> answer = value(".1.3.6.1.2.1.1.1.0", "0.05");
    if (answer && answer->find(descr) != std::string::npos) {
      break;
    }
    // A dead process ends the wait at once. Its log decides between EndpointNotOpened, which
    // startLoopbackAgent treats as a port worth retrying, and a plain runtime_error.
    if (!process_->running()) {
      const std::string log = readFile(folder / "snmpd.log");
      const std::string failure = "snmpd did not start at " + endpoint + ": " + log;
      if (log.find("Error opening specified endpoint") != std::string::npos) {
        throw EndpointNotOpened(failure);
      }
      throw std::runtime_error(failure);
    }
    if (std::chrono::steady_clock::now() > end) {
      throw std::runtime_error("snmpd did not answer at " + endpoint + ": " + readFile(folder / "snmpd.log"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

SnmpAgent::~SnmpAgent() = default;

std::filesystem::path SnmpAgent::loseNextFile() const { return folder_.path() / "lose-next"; }

void SnmpAgent::loseNextRequest() {
  if (netns_.empty()) {
    throw std::logic_error("only an agent in a namespace of its own runs with the shim that loses requests");
  }
  // Creating the empty file is enough; the shim learns its path through SNMP_SHIM_LOSE_NEXT.
  std::ofstream(loseNextFile()).flush();
}

// True whenever the file is absent, so it is also true before any call of loseNextRequest.
bool SnmpAgent::lostARequest() const { return !std::filesystem::exists(loseNextFile()); }

void SnmpAgent::switchOff() { process_->pause(); }

void SnmpAgent::switchOn() { process_->resume(); }

void SnmpAgent::setObjects(const std::vector<PassObject>& objects) {
  // Written aside and renamed into place: a request never sees half a table.
  const std::filesystem::path next = folder_.path() / "values.next";
  {
    std::ofstream values(next);
    for (const PassObject& object : objects) {
      values << object.oid << ' ' << object.type << ' ' << object.value << '\n';
    }
  }
  std::filesystem::rename(next, folder_.path() / "values");
}

std::optional<std::string> SnmpAgent::value(const std::string& oid, const std::string& timeout) const {
  std::string command = "MIBS= ";
  // -r 0 makes a single attempt with the given timeout in seconds, and -Oqv prints the bare value,
  // which callers search or parse.
  for (const std::string& word : inNamespace(netns_, {"snmpget", "-v2c", "-c", "ploxen", "-Oqv", "-t", timeout, "-r",
                                                      "0", probeAddress_, oid})) {
    command += word + " ";
  }
  FILE* output = ::popen((command + "2>/dev/null").c_str(), "r");
  if (output == nullptr) {
    return std::nullopt;
  }
  std::string text;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, output) != nullptr) {
    text += chunk;
  }
  // A failed popen or a non-zero exit of snmpget, such as after a timeout, gives nullopt; stderr
  // is discarded.
  return ::pclose(output) == 0 ? std::optional(text) : std::nullopt;
}

long SnmpAgent::messagesReceived() const {
  const std::optional<std::string> count = value(".1.3.6.1.2.1.11.1.0", "1");
  if (!count) {
    return -1;
  }
  char* end = nullptr;
  const long received = std::strtol(count->c_str(), &end, 10);
  // strtol skips leading blanks and stops at the newline. Output that starts with no digits leaves
  // end at the start and gives -1, the same as a failed query.
  return end != count->c_str() ? received : -1;
}

std::unique_ptr<SnmpAgent> startAgentOn(net::TestNetwork& network, const std::string& segment,
                                        const std::string& cidr, const std::string& role,
                                        const AgentConfig& config) {
  const std::string host = network.addHost(role);
  network.attach(host, segment, "eth0", cidr);
  const std::string address = cidr.substr(0, cidr.find('/'));
  return std::make_unique<SnmpAgent>(config, "udp:161", address, host);
}

std::unique_ptr<SnmpAgent> startLoopbackAgent(const AgentConfig& config, int& port) {
  // A non-negative port is used as given and never retried. A negative one asks for a free port,
  // which is written back to the caller's variable.
  const bool fixed = port >= 0;
  const std::vector<PortRange> ports = fixed ? std::vector<PortRange>{} : agentPorts(systemPortSettings());
  for (int attempt = 0;; ++attempt) {
    if (!fixed) {
      port = freeLoopbackUdpPort(ports);
    }
    const std::string address = "127.0.0.1:" + std::to_string(port);
    try {
      // When snmpd reports it could not open the endpoint, a fresh bind of the same port tells a
      // refusal, which ends the search, from a port taken in the meantime, which moves on.
      return std::make_unique<SnmpAgent>(config, "udp:" + address, address);
    } catch (const EndpointNotOpened& failure) {
      // A refusal is no port in use: another port would be refused too.
      if (const int error = loopbackBindError(port); error == EACCES || error == EPERM) {
        // By this point snmpd has exited, so the fresh bind's error concerns the port itself and
        // not snmpd holding it.
        throw std::runtime_error("the system refuses a bind of 127.0.0.1:" + std::to_string(port) + " (" +
                                 std::strerror(error) + "): " + failure.what());
      }
      // Another process took the port since it was found free.
      if (fixed || attempt == 20) {
        // Attempts run from 0 to 20, so at most 21 ports are tried before the last failure is
        // rethrown.
        throw;
      }
    }
  }
}

}  // namespace sim::snmp
