// A private X server for the real-display tests: Xvfb on a display number of its own, the X
// tools that drive and photograph it, and polling up to a deadline.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

#include "host/png_image.h"

namespace win16 {

constexpr int kXScreenWidth = 1024;
constexpr int kXScreenHeight = 768;

// Why the real-display tests cannot run here (a program they need is missing); nullopt when
// they can.
std::optional<std::string> MissingXTools();

class XServer {
 public:
  // Starts Xvfb at 1024 × 768 × 24 and waits until it takes connections. Its root window is
  // white, so that whatever a program shows in black stands out.
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty when the server runs; else why it could not start.
  const std::string& failure() const { return failure_; }
  // ":N"
  const std::string& display() const { return display_; }

  struct ToolResult {
    int status = -1;
    std::string out;
  };
  // Runs an X tool (xdotool, xwd, ...) against this server and waits for it.
  ToolResult Run(const std::vector<std::string>& command) const;
  // Starts an X client that runs until the server ends.
  void StartClient(const std::vector<std::string>& command);
  // xdotool with these arguments; a failure fails the current test.
  std::string Xdotool(const std::vector<std::string>& arguments) const;

  // The whole screen as a person sees it; an empty image when it cannot be taken.
  RgbImage Screenshot() const;

 private:
  pid_t Spawn(const std::vector<std::string>& command, int out) const;

  pid_t server_ = -1;
  std::vector<pid_t> clients_;
  std::string display_;
  std::string failure_;
};

// Calls `check` until it returns true or `limit` has passed; returns its last answer.
bool PollUntil(const std::function<bool()>& check,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// A test on its own X server. Where the server or its tools cannot run, the test is skipped
// and says why.
class RealDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  XServer& x() { return *x_; }

 private:
  std::unique_ptr<XServer> x_;
};

}  // namespace win16
