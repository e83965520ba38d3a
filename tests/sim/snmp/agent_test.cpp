// The tests' snmpd agents themselves: where on loopback they may listen on
// any machine, what they open there, and their snmpd.conf as each of its
// makers fills the template.

#include <arpa/inet.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shell.h"
#include "sim/snmp/snmp_agent.h"
#include "temp_dir.h"

namespace sim::snmp {
namespace {

// Names the case in test listings instead of dumping its fields.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& tested) {
  return tested.param.name;
}

// ---------------------------------------------------------------------------
// Which ports an agent may take.

PortSettings settings(int clientsFirst, int clientsLast, int unprivilegedStart, bool root) {
  return PortSettings{{clientsFirst, clientsLast}, unprivilegedStart, root};
}

struct PortCase {
  const char* name;
  PortSettings settings;
  std::vector<PortRange> ports;  // none: an error naming the settings to change
  std::vector<std::string> named = {"net.ipv4.ip_local_port_range"};
};

void PrintTo(const PortCase& tested, std::ostream* out) { *out << tested.name; }

class AgentPorts : public ::testing::TestWithParam<PortCase> {};

TEST_P(AgentPorts, LieOutsideTheClientsRangeAndAreNeverPrivileged) {
  const PortCase& c = GetParam();
  if (!c.ports.empty()) {
    EXPECT_EQ(agentPorts(c.settings), c.ports);
    return;
  }
  try {
    agentPorts(c.settings);
    ADD_FAILURE() << "ports were found";
  } catch (const NoAgentPort& none) {
    for (const std::string& setting : c.named) {
      EXPECT_NE(std::string(none.what()).find(setting), std::string::npos) << none.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, AgentPorts,
    ::testing::Values(
        // The kernel's default: both sides of the clients' range.
        PortCase{"DefaultRange", settings(32768, 60999, 1024, false), {{1024, 32767}, {61000, 65535}}},
        PortCase{"DefaultRangeAsRoot", settings(32768, 60999, 1024, true), {{1024, 32767}, {61000, 65535}}},
        // Clients from 1024 up: only the ports above their range.
        PortCase{"ClientsFrom1024To65000", settings(1024, 65000, 1024, false), {{65001, 65535}}},
        PortCase{"ClientsFrom1024To65000AsRoot", settings(1024, 65000, 1024, true), {{65001, 65535}}},
        PortCase{"ClientsFrom1024To1100", settings(1024, 1100, 1024, false), {{1101, 65535}}},
        PortCase{"ClientsFrom2000ToTheLastPort", settings(2000, 65535, 1024, false), {{1024, 1999}}},
        PortCase{"NarrowClientsRangeAsRoot", settings(50000, 50100, 1024, true), {{1024, 49999}, {50101, 65535}}},
        // Every port may be bound by anyone (as in some containers): still
        // none below 1024, for root neither.
        PortCase{"EveryPortUnprivileged", settings(32768, 60999, 0, false), {{1024, 32767}, {61000, 65535}}},
        PortCase{"EveryPortUnprivilegedAsRoot", settings(32768, 60999, 0, true), {{1024, 32767}, {61000, 65535}}},
        PortCase{"UnprivilegedFrom500AsRoot", settings(32768, 60999, 500, true), {{1024, 32767}, {61000, 65535}}},
        // Fewer unprivileged ports: none below their start.
        PortCase{"UnprivilegedFrom4000", settings(32768, 60999, 4000, false), {{4000, 32767}, {61000, 65535}}},
        PortCase{"UnprivilegedFrom4000AsRoot", settings(32768, 60999, 4000, true), {{4000, 32767}, {61000, 65535}}},
        PortCase{"UnprivilegedFromInsideTheClientsRange", settings(40000, 60999, 50000, true), {{61000, 65535}}},
        PortCase{"OnlyTheLastPortUnprivileged", settings(32768, 60999, 65535, false), {{65535, 65535}}},
        // No port left.
        PortCase{"ClientsTakeEveryPortFrom1024", settings(1024, 65535, 1024, false), {}},
        PortCase{"ClientsTakeEveryPortFrom1024AsRoot", settings(1024, 65535, 1024, true), {}},
        PortCase{"ClientsTakeEveryUnprivilegedPortAsRoot", settings(2000, 65535, 2000, true), {},
                 {"net.ipv4.ip_local_port_range", "net.ipv4.ip_unprivileged_port_start"}},
        PortCase{"BelowTheClientsOnlyPrivilegedPorts", settings(1500, 65535, 1500, false), {},
                 {"net.ipv4.ip_local_port_range", "net.ipv4.ip_unprivileged_port_start"}}),
    caseName<PortCase>);

// ---------------------------------------------------------------------------
// A port held by another socket is in use; one the system refuses is not.

// What `attempt` gave, run as a normal user: as root in a child process
// that became nobody first, so that the system refuses it what it refuses
// every normal user, with a temporary folder of its own. Nothing when the
// process cannot become nobody (root of a user namespace that maps no such
// user) or nobody cannot reach that folder.
std::optional<std::string> asNormalUser(const std::function<std::string()>& attempt) {
  if (::geteuid() != 0) return attempt();
  const test_support::TempDir scratch;
  int pipe[2];
  if (::chown(scratch.path().c_str(), 65534, 65534) != 0 || ::pipe(pipe) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    int status = 2;
    if (::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 &&
        ::setresuid(65534, 65534, 65534) == 0 && ::access(scratch.path().c_str(), W_OK | X_OK) == 0 &&
        ::setenv("TMPDIR", scratch.path().c_str(), 1) == 0) {
      const std::string outcome = attempt();
      status = ::write(pipe[1], outcome.data(), outcome.size()) == static_cast<ssize_t>(outcome.size()) ? 0 : 1;
    }
    ::_exit(status);
  }
  ::close(pipe[1]);
  std::string outcome;
  char chunk[512];
  for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;) outcome.append(chunk, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) == 2) return std::nullopt;
  return outcome;
}

// How an attempt ended: "port N", or the error's kind and text.
template <typename Attempt>
std::string outcomeOf(Attempt attempt) {
  try {
    return "port " + std::to_string(attempt());
  } catch (const NoAgentPort& none) {
    return std::string("none left: ") + none.what();
  } catch (const EndpointNotOpened& failure) {
    return std::string("not opened: ") + failure.what();
  } catch (const std::exception& failure) {
    return std::string("failed: ") + failure.what();
  }
}

struct BindCase {
  const char* name;
  // Tried at the port another socket holds, else at a privileged one.
  bool heldPort;
  // Only that port picked, else an agent started there.
  bool pickOnly;
  std::string outcomeStart;
  std::string outcomeHolds;
};

void PrintTo(const BindCase& tested, std::ostream* out) { *out << tested.name; }

class RefusedBind : public ::testing::TestWithParam<BindCase> {};

TEST_P(RefusedBind, IsNoPortInUse) {
  const BindCase& c = GetParam();
  const SilentLoopbackPort held;
  ASSERT_GT(held.port(), 0);
  const int unprivilegedStart = systemPortSettings().unprivilegedStart;
  if (!c.heldPort && unprivilegedStart <= 1) GTEST_SKIP() << "every port is unprivileged here: no bind is refused";
  const int port = c.heldPort ? held.port() : unprivilegedStart - 1;
  const std::optional<std::string> outcome = asNormalUser([&] {
    return c.pickOnly ? outcomeOf([&] { return freeLoopbackUdpPort({{port, port}}); })
                      : outcomeOf([&] {
                          int fixed = port;
                          startLoopbackAgent(AgentConfig{}, fixed);
                          return fixed;
                        });
  });
  if (!outcome) GTEST_SKIP() << "cannot run as a normal user (nobody) here";
  EXPECT_EQ(outcome->rfind(c.outcomeStart, 0), 0u) << *outcome;
  EXPECT_NE(outcome->find(c.outcomeHolds), std::string::npos) << *outcome;
}

INSTANTIATE_TEST_SUITE_P(
    Agent, RefusedBind,
    ::testing::Values(BindCase{"PickOfAHeldPort", true, true, "none left: ", "is in use"},
                      BindCase{"PickOfAPrivilegedPort", false, true, "failed: ", "Permission denied"},
                      BindCase{"AgentOnAHeldPort", true, false, "not opened: ", "Error opening specified endpoint"},
                      BindCase{"AgentOnAPrivilegedPort", false, false, "failed: ", "Permission denied"}),
    caseName<BindCase>);

// ---------------------------------------------------------------------------
// What an agent on loopback opens.

// "127.0.0.1:16161" of a local address as the kernel's IP tables show it
// ("0100007F:3F01": the address's bytes as a number of this machine's byte
// order, four such numbers for IPv6; the port in hex).
std::string addressText(const std::string& shown) {
  const std::size_t colon = shown.find(':');
  const std::string hex = shown.substr(0, colon);
  const std::string port = std::to_string(std::stoi(shown.substr(colon + 1), nullptr, 16));
  char text[INET6_ADDRSTRLEN] = {};
  if (hex.size() == 8) {
    in_addr address{};
    address.s_addr = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return std::string(text) + ":" + port;
  }
  in6_addr address{};
  for (std::size_t word = 0; word < 4 && hex.size() == 32; ++word) {
    const auto value = static_cast<std::uint32_t>(std::stoul(hex.substr(8 * word, 8), nullptr, 16));
    std::memcpy(address.s6_addr + 4 * word, &value, sizeof value);
  }
  ::inet_ntop(AF_INET6, &address, text, sizeof text);
  return "[" + std::string(text) + "]:" + port;
}

// Each socket process `pid` holds, as "udp 127.0.0.1:16161", "tcp
// 0.0.0.0:199", "netlink", "unix" ...: the inodes of its descriptors looked
// up in the socket tables of its network namespace.
std::vector<std::string> socketsOf(pid_t pid) {
  struct Table {
    const char* name;
    std::size_t inodeColumn;
    bool addressed;  // the second column is the local address
  };
  static const Table tables[] = {{"udp", 9, true},     {"tcp", 9, true},      {"udp6", 9, true},
                                 {"tcp6", 9, true},    {"raw", 9, true},      {"raw6", 9, true},
                                 {"udplite", 9, true}, {"udplite6", 9, true}, {"unix", 6, false},
                                 {"netlink", 9, false}, {"packet", 8, false}};
  const std::filesystem::path process = "/proc/" + std::to_string(pid);
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(process / "fd")) {
    std::error_code failed;
    const std::string target = std::filesystem::read_symlink(entry.path(), failed).string();
    if (failed || target.rfind("socket:[", 0) != 0) continue;
    const std::string inode = target.substr(8, target.size() - 9);
    std::string kind = "socket " + inode + " of no table";
    for (const Table& table : tables) {
      std::ifstream lines(process / "net" / table.name);
      std::string line;
      std::getline(lines, line);  // the heading
      while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.size() > table.inodeColumn && words[table.inodeColumn] == inode) {
          kind = std::string(table.name) + (table.addressed ? " " + addressText(words[1]) : "");
        }
      }
    }
    found.push_back(kind);
  }
  return found;
}

TEST(LoopbackAgent, OpensOnlyItsOwnUdpEndpoint) {
  int port = -1;
  const std::unique_ptr<SnmpAgent> agent = startLoopbackAgent(AgentConfig{}, port);
  EXPECT_EQ(socketsOf(agent->pid()), std::vector<std::string>{"udp 127.0.0.1:" + std::to_string(port)});
}

// ---------------------------------------------------------------------------
// The template as each of its makers fills it.

struct RenderCase {
  const char* name;
  std::function<std::string(const std::filesystem::path& folder)> render;
  std::string sysDescr;
};

void PrintTo(const RenderCase& tested, std::ostream* out) { *out << tested.name; }

class AgentTemplate : public ::testing::TestWithParam<RenderCase> {};

TEST_P(AgentTemplate, IsFilledEverywhere) {
  const std::filesystem::path folder = "/run/agent folder";
  const std::string conf = GetParam().render(folder);
  ASSERT_NE(conf, "");
  std::smatch left;
  EXPECT_FALSE(std::regex_search(conf, left, std::regex("@[A-Za-z_]+@"))) << left.str() << " in:\n" << conf;
  EXPECT_NE(conf.find("\nsysDescr " + GetParam().sysDescr + "\n"), std::string::npos) << conf;
  EXPECT_NE(conf.find("\npass .1.3.6.1.4.1.48117.2.7 " + (folder / "pass.sh").string() + "\n"), std::string::npos)
      << conf;
}

AgentConfig hidden() {
  AgentConfig config;
  config.hideSysObjectId = true;
  return config;
}

INSTANTIATE_TEST_SUITE_P(
    Makers, AgentTemplate,
    ::testing::Values(
        RenderCase{"TestsAgent",
                   [](const std::filesystem::path& folder) {
                     return agentConfig(AgentConfig{}, folder, "KTR6620LXV test agent ab12");
                   },
                   "KTR6620LXV test agent ab12"},
        RenderCase{"TestsAgentWithoutSysObjectId",
                   [](const std::filesystem::path& folder) {
                     return agentConfig(hidden(), folder, "KTR6620LXV test agent cd34");
                   },
                   "KTR6620LXV test agent cd34"},
        // scripts/lib/private-network.sh, which the try scripts source.
        RenderCase{"TryScriptsAgent",
                   [](const std::filesystem::path& folder) {
                     const test_support::Run run = test_support::run(
                         "cd " + test_support::quoted(PROJECT_SOURCE_DIR) +
                         " && bash -c '. scripts/lib/private-network.sh && net_agent_conf p1 \"$0\"' " +
                         test_support::quoted(folder.string()));
                     return run.status == 0 ? run.output : "";
                   },
                   "KTR6620LXV test agent p1"}),
    caseName<RenderCase>);

}  // namespace
}  // namespace sim::snmp
