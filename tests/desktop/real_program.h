#pragma once
// Each real program started as its menu entry starts it, on the test's X
// server, in a private network of one of three kinds:
// - loopback only: nothing answers its discovery, which ends at once;
// - a broadcast interface (192.0.2.1/24 on a private segment) where no
//   device answers: discovery listens its full time (about 4.3 s);
// - the same segment with a printer's SNMP agent at 192.0.2.11, which both
//   programs' discovery finds, and where a test may have the scanner
//   simulator answer scans (port 54321).
// In each the USB bus is an empty simulated one. The first kind is had by
// anyone (a user namespace for a normal user), the others need root.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/net/test_network.h"
#include "sim/scanner/scanner_sim.h"
#include "sim/snmp/snmp_agent.h"
#include "temp_dir.h"

namespace desktop_test {

struct Program {
  const char* name;
  const char* path;
  const char* entry;  // its file under data/desktop
};

struct Language {
  const char* name;
  const char* languages;  // LANGUAGE
  const char* nameKey;    // the entry's name in that language
};

inline void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }
inline void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

inline const Program kMonitor{"StatusMonitor", MONITOR_PROGRAM, "ktr6620lxv-statemonitor.desktop"};
inline const Program kScanner{"Scanner", SCANNER_PROGRAM, "ktr6620lxv-scanner.desktop"};
inline const Language kEnglish{"English", "en_GB:en", "Name"};
inline const Language kChinese{"Chinese", "zh_CN:en", "Name[zh_CN]"};

enum class Network { loopbackOnly, broadcastNoDevice, broadcastWithPrinter };

const char* networkName(Network network);

// The network a program runs in, there from before it starts until after
// it has ended.
class ProgramNetwork {
 public:
  // Why this kind cannot be had here, or nothing.
  static std::optional<std::string> unavailableReason(Network network);

  explicit ProgramNetwork(Network network);
  ~ProgramNetwork();
  ProgramNetwork(const ProgramNetwork&) = delete;
  ProgramNetwork& operator=(const ProgramNetwork&) = delete;

  // The command that runs another one in this network.
  std::vector<std::string> runner() const;
  // The scanner simulator serving `script` at the printer's address, in
  // the printer's namespace; a network with a printer only.
  std::unique_ptr<sim::scanner::ScannerSim> scannerAtPrinter(sim::scanner::Script script) const;

 private:
  std::optional<sim::net::TestNetwork> network_;
  std::string client_;
  std::string printerHost_;
  std::unique_ptr<sim::snmp::SnmpAgent> printer_;
};

// A program started as a launcher starts it, in a process group of its
// own; ended with the group, and every process of it waited for.
class RealProgram {
 public:
  struct Setting {
    const Language* language = &kEnglish;
    std::string startupId;  // DESKTOP_STARTUP_ID; none when empty
    std::vector<std::string> environment;  // more NAME=VALUE
  };

  RealProgram(const Program& program, const ProgramNetwork& network, const Setting& setting);
  ~RealProgram();
  RealProgram(const RealProgram&) = delete;
  RealProgram& operator=(const RealProgram&) = delete;

  // The exit status of the process started, once it has exited; -1 while
  // it runs.
  int exitStatus();

 private:
  test_support::TempDir scratch_;
  pid_t pid_ = -1;
  int status_ = -1;
};

// The entry's name in that language, as the desktop entry gives it.
std::string entryName(const Program& program, const Language& language);

}  // namespace desktop_test
