// The tests' snmpd agents themselves: what they open, and their snmpd.conf
// as each of its makers fills the template.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shell.h"
#include "sim/snmp/snmp_agent.h"

namespace sim::snmp {
namespace {

// Names the case in test listings instead of dumping its fields.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& tested) {
  return tested.param.name;
}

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
