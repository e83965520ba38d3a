/*
 * Fills the snmpd.conf template from the test data folder by plain text substitution of its @NAME@
 * placeholders. The access lines, sysObjectID, sysDescr and the agent's folder paths all come from
 * the arguments.
 */
#include "sim/snmp/agent_config.h"

#include <stdexcept>

#include "temp_dir.h"

namespace sim::snmp {
namespace {

void replaceAll(std::string& text, const std::string& key, const std::string& value) {
  // The search resumes past the inserted value, so a value that itself holds the key is not
  // replaced again: key "@A@" with value "x@A@" gives one replacement, not an endless loop.
  for (std::size_t at = text.find(key); at != std::string::npos;
       at = text.find(key, at + value.size())) {
    text.replace(at, key.size(), value);
  }
}

std::string accessLines(const AgentConfig& config) {
  if (!config.hideSysObjectId) {
    return "rocommunity ploxen default";
  }
  return "view visible included .1\n"
         "view visible excluded .1.3.6.1.2.1.1.2\n"
         "rocommunity ploxen default -V visible";
}

}  // namespace

std::string agentConfig(const AgentConfig& config, const std::filesystem::path& folder,
                        const std::string& sysDescr) {
  const std::filesystem::path source = std::filesystem::path(SNMP_TEST_DATA_DIR) / "snmpd.conf.in";
  std::string conf = test_support::readFile(source);
  if (conf.empty()) throw std::runtime_error("cannot read " + source.string());
  replaceAll(conf, "@PERSISTENT_DIR@", (folder / "persist").string());
  replaceAll(conf, "@ACCESS@", accessLines(config));
  replaceAll(conf, "@SYS_OBJECT_ID@", config.sysObjectId);
  replaceAll(conf, "@SYS_DESCR@", sysDescr);
  replaceAll(conf, "@PASS_SCRIPT@", (folder / "pass.sh").string());
  return conf;
}

}  // namespace sim::snmp
