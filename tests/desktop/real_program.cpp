/*
 * Builds the simulated network a program under test runs in, and starts that program inside it the
 * way its menu entry would, through umockdev-run. ProgramNetwork leaves the loopback-only kind
 * without a TestNetwork. The other kinds get a segment with a client host, and the printer kind
 * adds a printer host running an SNMP agent. runner() turns that choice into a command prefix.
 * RealProgram forks and sets the child's environment, then execs the prefix, umockdev-run and the
 * program in a process group of its own. Its destructor ends that group and reaps every process in
 * it.
 */
#include "real_program.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "desktop_entry.h"

namespace desktop_test {

using namespace std::chrono_literals;

namespace {

const char* const kPrinterAddress = "192.0.2.11";

}  // namespace

const char* networkName(Network network) {
  switch (network) {
    case Network::loopbackOnly:
      return "LoopbackOnly";
    case Network::broadcastNoDevice:
      return "BroadcastNoDevice";
    case Network::broadcastWithPrinter:
      return "BroadcastWithPrinter";
  }
  return "?";
}

// The loopback-only kind is never refused here; every other kind is refused for whatever reason
// TestNetwork gives.
std::optional<std::string> ProgramNetwork::unavailableReason(Network network) {
  if (network == Network::loopbackOnly) {
    return std::nullopt;  // the runner says so itself (exit status 77)
  }
  return sim::net::TestNetwork::unavailableReason();
}

// For loopback-only, network_ and client_ stay empty, and runner() relies on client_ being empty
// to choose PRIVATE_NETWORK.
ProgramNetwork::ProgramNetwork(Network network) {
  if (network == Network::loopbackOnly) {
    return;
  }
  network_.emplace();
  const std::string segment = network_->addSegment();
  client_ = network_->addHost("cli");
  network_->attach(client_, segment, "eth0", "192.0.2.1/24");
  if (network == Network::broadcastWithPrinter) {
    printerHost_ = network_->addHost("printer");
    network_->attach(printerHost_, segment, "eth0", std::string(kPrinterAddress) + "/24");
    printer_ = std::make_unique<sim::snmp::SnmpAgent>(sim::snmp::AgentConfig{}, "udp:161", kPrinterAddress, printerHost_);
  }
}

// The agent is released before the network it is attached to.
ProgramNetwork::~ProgramNetwork() {
  printer_.reset();
  network_.reset();
}

// The simulator is built inside runInNamespace on the printer host, so it is made in that host's
// namespace rather than the test's; printerHost_ is empty unless the network has a printer.
std::unique_ptr<sim::scanner::ScannerSim> ProgramNetwork::scannerAtPrinter(sim::scanner::Script script) const {
  std::unique_ptr<sim::scanner::ScannerSim> scanner;
  sim::net::runInNamespace(printerHost_, [&] {
    scanner = std::make_unique<sim::scanner::ScannerSim>(std::move(script), kPrinterAddress);
  });
  return scanner;
}

// With a client host the prefix is "ip netns exec <client host>", so the command that follows runs
// on the client's side of the segment.
std::vector<std::string> ProgramNetwork::runner() const {
  if (client_.empty()) {
    return {PRIVATE_NETWORK};
  }
  return {"ip", "netns", "exec", client_};
}

RealProgram::RealProgram(const Program& program, const ProgramNetwork& network, const Setting& setting) {
  std::vector<std::string> command = network.runner();
  command.insert(command.end(), {UMOCKDEV_RUN, "--", program.path});
  // argv points into the strings of `command`, which must stay alive and unchanged until execvp.
  std::vector<char*> argv;
  for (std::string& word : command) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  // Orphans of the group (the program under umockdev-run) become ours to
  // wait for.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  // Both the child and the parent call setpgid, so the group exists before either one goes on,
  // whichever runs first.
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    if (setting.startupId.empty()) {
      ::unsetenv("DESKTOP_STARTUP_ID");
    } else {
      ::setenv("DESKTOP_STARTUP_ID", setting.startupId.c_str(), 1);
    }
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("LANGUAGE", setting.language->languages, 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    // umockdev-run's testbed, left behind when it is ended.
    ::setenv("TMPDIR", scratch_.str().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A variable is split at its first '=': "A=b=c" sets A to "b=c".
    for (const std::string& variable : setting.environment) {
      const std::size_t equals = variable.find('=');
      ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::setpgid(pid_, pid_);
}

// Terminates the group and then reaps it every 20 ms. After 20 s it sends SIGKILL on each pass.
// The loop ends only when waitpid finds no process left in the group, including orphans handed to
// us as subreaper.
RealProgram::~RealProgram() {
  ::kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  for (;;) {
    // Only the group's: the network's agents are children of ours too.
    const pid_t ended = ::waitpid(-pid_, nullptr, WNOHANG);
    if (ended < 0) {
      break;  // none left
    }
    if (ended == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(-pid_, SIGKILL);
      }
      std::this_thread::sleep_for(20ms);
    }
  }
}

int RealProgram::exitStatus() {
  if (status_ < 0) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The status is cached once the process is reaped. A death by signal gives 128 plus its
      // number, so SIGTERM (15) gives 143.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  return status_;
}

std::string entryName(const Program& program, const Language& language) {
  // Reads the program's entry file and returns the key for the language, such as "Name[zh_CN]" for
  // Chinese.
  return desktopEntry(std::string(DESKTOP_ENTRIES) + "/" + program.entry)[language.nameKey];
}

}  // namespace desktop_test
