#pragma once

// What a test's snmpd agent serves, and its snmpd.conf made of it from the
// template snmpd.conf.in (the try scripts fill the same template in
// scripts/lib/private-network.sh).

#include <filesystem>
#include <string>
#include <vector>

namespace sim::snmp {

inline constexpr char printerSysObjectId[] = ".1.3.6.1.4.1.48117.4.7.1.8";
// net-snmp's own agent identifier: a device of another maker.
inline constexpr char otherVendorSysObjectId[] = ".1.3.6.1.4.1.8072.3.2.10";

struct PassObject {
  std::string oid;    // numeric, with the leading dot
  std::string type;   // as pass scripts name them: integer, string, ...
  std::string value;
};

struct AgentConfig {
  std::string sysObjectId = printerSysObjectId;
  // The community's view leaves sysObjectID out: a GET of it gets noSuchObject.
  bool hideSysObjectId = false;
  std::vector<PassObject> objects;
};

// The snmpd.conf of an agent that keeps its files in `folder` (its state in
// "persist", its pass script "pass.sh") and answers sysDescr with `sysDescr`.
std::string agentConfig(const AgentConfig& config, const std::filesystem::path& folder,
                        const std::string& sysDescr);

// The snmpd modules an agent runs: its system group, its SNMP counters,
// the pass scripts and access control. Nothing else, so that it opens no
// socket but its own endpoint: no SMUX listener (TCP port 199 on every
// address, as root), no netlink watch of the interfaces.
inline constexpr char agentModules[] = "system_mib,snmp_mib,pass,vacm_conf";

}  // namespace sim::snmp
