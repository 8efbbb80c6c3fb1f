// A private headless sway for the Wayland tests: sway from Debian with its headless backend and
// pixman renderer, run as an unprivileged user when the tests run as root (sway refuses root),
// in a runtime folder of its own; the Wayland tools that drive and photograph it (swaymsg,
// wtype, grim) run against it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "display/x_server.h"
#include "host/png_image.h"
#include "support/process_runner.h"

namespace win16 {

// The outputs the session starts with and the one it can add.
constexpr int kSwayFirstWidth = 1024;
constexpr int kSwayFirstHeight = 768;
constexpr int kSwaySecondWidth = 800;
constexpr int kSwaySecondHeight = 600;

// Why the sway tests cannot run here; nullopt when they can.
std::optional<std::string> MissingSwayTools();

class SwaySession {
 public:
  SwaySession();
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  // Empty when sway runs; else why it could not start.
  const std::string& failure() const { return failure_; }
  // The Wayland socket, by its whole path: WAYLAND_DISPLAY for the programs under test.
  const std::string& socket() const { return socket_; }

  struct ToolResult {
    int status = -1;
    std::string out;
  };
  // Runs a Wayland tool (swaymsg, grim, wtype, ...) against this session and waits for it.
  ToolResult Run(const std::vector<std::string>& command) const;
  // swaymsg with these arguments; a failure fails the current test.
  void Swaymsg(const std::vector<std::string>& arguments) const;
  // Starts a client that runs until the session ends. `input` (when not null) receives a
  // descriptor that writes to its standard input.
  pid_t StartClient(const std::vector<std::string>& command, int* input = nullptr);
  // The next line a client started here prints (without the line end), waiting for it up to a
  // deadline; an empty line when none came.
  std::string ReadLine(pid_t client) const;
  // What a client started here printed so far, beyond the lines read.
  std::string ClientOutput(pid_t client) const;
  // Adds the second output, to the right of the first; true once sway has it.
  bool AddOutput();
  // Kills sway at once, as a crash would.
  void Kill();
  // One output as a person sees it ("HEADLESS-1"); an empty image when it cannot be taken.
  RgbImage Screenshot(const std::string& output) const;

 private:
  std::vector<std::string> Environment() const;
  pid_t Spawn(const std::vector<std::string>& command, int in, int out) const;

  pid_t sway_ = -1;
  TempDir runtime_{"sway-runtime"};
  std::string socket_;
  std::string ipc_;
  struct Client {
    pid_t pid;
    int out;
  };
  std::vector<Client> clients_;
  std::string failure_;
};

// A test on its own headless sway, with the program under test connected to it. Where sway or
// its tools cannot run, the test is skipped and says why.
class SwayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  SwaySession& sway() { return *sway_; }
  // Runs the program as a user of this session runs it.
  RunningProgram Start(const std::vector<std::string>& arguments,
                       std::vector<std::pair<std::string, std::optional<std::string>>> more = {});

  ProcessRunner runner;

 private:
  std::unique_ptr<SwaySession> sway_;
};

}  // namespace win16
