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

// The X servers the tests run on. Each root window is white, so that whatever a program shows
// in black stands out.
enum class XServerKind {
  Xvfb,           // one monitor of 1024 × 768
  XineramaHeads,  // Xephyr (inside an Xvfb) with two Xinerama heads, 1024 × 768 and 800 × 600
                  // to its right, that RandR reports as one output
  RandrMonitors,  // Xorg's dummy driver with two RandR monitors, 1024 × 768 (primary) and
                  // 800 × 600 to its right; its screen can grow up to 1824 × 960
};

// Why a test cannot have a server of `kind` here; nullopt when it can.
std::optional<std::string> MissingServer(XServerKind kind);

class XServer {
 public:
  // Starts the server and waits until it takes connections.
  explicit XServer(XServerKind kind = XServerKind::Xvfb);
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
  // Starts an X client and gives its process and the first line it prints (without the line
  // end); an empty line when it printed none in time.
  std::pair<pid_t, std::string> StartClientReadingLine(const std::vector<std::string>& command);
  // Ends a client started here.
  void EndClient(pid_t client);
  // Kills the server at once, as a crash would.
  void Kill();
  // xdotool with these arguments; a failure fails the current test.
  std::string Xdotool(const std::vector<std::string>& arguments) const;

  // The whole screen as a person sees it; an empty image when it cannot be taken.
  RgbImage Screenshot() const;

 private:
  pid_t Spawn(const std::vector<std::string>& command, int out, const std::string& display) const;
  pid_t Spawn(const std::vector<std::string>& command, int out) const {
    return Spawn(command, out, display_);
  }
  // Starts a server with -displayfd added to `command`; its display, or "" on failure.
  std::string StartServer(std::vector<std::string> command, const std::string& onDisplay,
                          pid_t& pid);
  void StartXineramaHeads();
  void StartRandrMonitors();

  pid_t server_ = -1;
  pid_t hostServer_ = -1;  // the Xvfb that Xephyr shows in
  std::string configFolder_;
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
  void SetUp() override { SetUpServer(XServerKind::Xvfb); }
  // Starts the server of `kind` in place of the Xvfb; the test is skipped when it cannot run.
  void SetUpServer(XServerKind kind);
  XServer& x() { return *x_; }

 private:
  std::unique_ptr<XServer> x_;
};

}  // namespace win16
