/*
 * Starts a headless sway in its own runtime folder, waits until it answers, and runs Wayland tools
 * and clients against it as child processes. The constructor finds the Wayland and IPC sockets;
 * each later child gets both through its environment, so nothing may be run before they are known.
 * Short tools are run and reaped in one call, while long-lived clients are kept with the read end
 * of their output until the destructor ends them, before sway itself. A start-up failure is kept
 * as text, which the test fixture turns into a skip.
 */
#include "display/sway_session.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "display/process_tools.h"
#include "support/png_reader.h"

extern char** environ;

namespace win16 {
namespace {

namespace fs = std::filesystem;

constexpr auto kStartLimit = std::chrono::seconds(15);
constexpr auto kToolLimit = std::chrono::seconds(10);
// The unprivileged user sway runs as when the tests run as root; scripts/bootstrap.sh makes it.
constexpr const char* kTestUser = "brindlemark-test";

constexpr const char* kConfig = R"(xwayland disable
default_border none
output HEADLESS-1 resolution 1024x768 position 0 0
output HEADLESS-2 resolution 800x600 position 1024 0
)";

// The first entry of `folder` whose name starts with `prefix` and that is a socket.
std::string SocketIn(const fs::path& folder, std::string_view prefix) {
  std::error_code error;
  // The error code keeps an unopenable folder from throwing: the loop then has no entries. The
  // socket check matters because Wayland servers put a lock file such as wayland-1.lock beside the
  // socket wayland-1, and both match the prefix.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().filename().string().starts_with(prefix) && entry.is_socket(error)) {
      return entry.path().string();
    }
  }
  return "";
}

}  // namespace

std::optional<std::string> MissingSwayTools() {
  for (const char* tool : {"sway", "swaymsg", "swayidle", "wtype", "grim"}) {
    if (!OnPath(tool)) {
      return std::string(tool) + " is not installed (scripts/bootstrap.sh installs it)";
    }
  }
  if (geteuid() == 0 && getpwnam(kTestUser) == nullptr) {
    return std::string("sway refuses to run as root and there is no user ") + kTestUser +
           " (scripts/bootstrap.sh makes it)";
  }
  return std::nullopt;
}

SwaySession::SwaySession() {
  std::ofstream(runtime_ / "config") << kConfig;
  const passwd* user = geteuid() == 0 ? getpwnam(kTestUser) : nullptr;
  if (user != nullptr && chown(runtime_.path().c_str(), user->pw_uid, user->pw_gid) != 0) {
    failure_ = "cannot give the runtime folder to " + std::string(kTestUser);
    return;
  }
  // Sway runs as the folder's new owner, so 0700 still lets it in. The config file keeps the
  // test's own user as owner and must be readable by others.
  chmod(runtime_.path().c_str(), 0700);
  chmod((runtime_ / "config").c_str(), 0644);
  std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime_.path().string(),
                                          "HOME=" + runtime_.path().string(),
                                          "PATH=/usr/bin:/bin",
                                          "WLR_BACKENDS=headless",
                                          "WLR_RENDERER=pixman",
                                          "WLR_LIBINPUT_NO_DEVICES=1"};
  std::vector<std::string> command = {"sway", "-c", (runtime_ / "config").string()};
  sway_ = fork();
  if (sway_ == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // Groups go first and the user last: after setuid gives up root, the other two calls would be
    // refused.
    if (user != nullptr &&
        (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) {
      _exit(127);
    }
    execvpe("sway", NullTerminated(command).data(), NullTerminated(environment).data());
    _exit(127);
  }
  // Sockets can exist before sway answers, so a successful get_outputs ends the wait. Both paths
  // must be set before Run, which passes them on to swaymsg.
  const bool started = PollUntil(
      [&] {
        socket_ = SocketIn(runtime_.path(), "wayland-");
        ipc_ = SocketIn(runtime_.path(), "sway-ipc.");
        return !socket_.empty() && !ipc_.empty() &&
               Run({"swaymsg", "-t", "get_outputs"}).status == 0;
      },
      kStartLimit);
  if (!started) failure_ = "sway did not start (headless backend, pixman renderer)";
}

SwaySession::~SwaySession() {
  for (const Client& client : clients_) {
    EndProcess(client.pid);
    close(client.out);
  }
  Kill();
}

void SwaySession::Kill() {
  // Without this guard, a failed fork or a second call would pass -1 to kill, which signals every
  // process the user may signal.
  if (sway_ <= 0) return;
  kill(sway_, SIGKILL);
  waitpid(sway_, nullptr, 0);
  sway_ = -1;
}

std::vector<std::string> SwaySession::Environment() const {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    // Inherited values are dropped rather than followed by new ones, since getenv finds the first
    // match and a tool could reach the developer's own desktop.
    if (!text.starts_with("WAYLAND_DISPLAY=") && !text.starts_with("SWAYSOCK=") &&
        !text.starts_with("DISPLAY=")) {
      environment.emplace_back(text);
    }
  }
  environment.push_back("WAYLAND_DISPLAY=" + socket_);
  environment.push_back("SWAYSOCK=" + ipc_);
  return environment;
}

pid_t SwaySession::Spawn(const std::vector<std::string>& command, int in, int out) const {
  std::vector<std::string> arguments = command;
  // Built before the fork, so the child has little left to do but redirect and exec. A failed fork
  // returns -1 to the caller.
  std::vector<std::string> environment = Environment();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  dup2(in >= 0 ? in : null, 0);
  dup2(out >= 0 ? out : null, 1);
  dup2(null, 2);
  execvpe(arguments[0].c_str(), NullTerminated(arguments).data(),
          NullTerminated(environment).data());
  _exit(127);
}

SwaySession::ToolResult SwaySession::Run(const std::vector<std::string>& command) const {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  const pid_t pid = Spawn(command, -1, pipeEnds[1]);
  // The read ends only when no write end is open, so the parent must close its copy. O_CLOEXEC
  // keeps other children from holding one; the dup2 copy on descriptor 1 survives the exec.
  close(pipeEnds[1]);
  ToolResult result;
  result.out = Read(pipeEnds[0], ReadUntil::End, kToolLimit);
  close(pipeEnds[0]);
  int status = 0;
  // The status stays -1 when the fork failed or a signal ended the tool, so callers comparing with
  // 0 see a failure.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  return result;
}

void SwaySession::Swaymsg(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"swaymsg"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ToolResult result = Run(command);
  EXPECT_EQ(result.status, 0) << "swaymsg failed: " << result.out;
}

pid_t SwaySession::StartClient(const std::vector<std::string>& command, int* input) {
  int outEnds[2];
  int inEnds[2] = {-1, -1};
  if (pipe2(outEnds, O_CLOEXEC) != 0) return -1;
  if (input != nullptr && pipe2(inEnds, O_CLOEXEC) != 0) return -1;
  const pid_t pid = Spawn(command, inEnds[0], outEnds[1]);
  close(outEnds[1]);
  if (inEnds[0] >= 0) close(inEnds[0]);
  if (input != nullptr) *input = inEnds[1];
  if (pid > 0) clients_.push_back(Client{pid, outEnds[0]});
  return pid;
}

std::string SwaySession::ReadLine(pid_t client) const {
  std::string line;
  for (const Client& started : clients_) {
    if (started.pid == client) line = Read(started.out, ReadUntil::LineEnd, kStartLimit);
  }
  // An unknown pid, a blank line and no line at all each give an empty string.
  if (line.ends_with('\n')) line.pop_back();
  return line;
}

std::string SwaySession::ClientOutput(pid_t client) const {
  for (const Client& started : clients_) {
    if (started.pid == client) {
      // A running client keeps its output open, so the end may not come; the short limit bounds
      // the wait.
      return Read(started.out, ReadUntil::End, std::chrono::milliseconds(100));
    }
  }
  return "";
}

bool SwaySession::AddOutput() {
  Swaymsg({"create_output"});
  // The config already places HEADLESS-2 at x = 1024, the width of the first output, so it lands
  // directly to its right.
  return PollUntil([&] {
    return Run({"swaymsg", "-t", "get_outputs"}).out.find("HEADLESS-2") != std::string::npos;
  });
}

RgbImage SwaySession::Screenshot(const std::string& output) const {
  const fs::path file = runtime_ / ("shot-" + output + ".png");
  if (Run({"grim", "-o", output, file.string()}).status != 0) return {};
  std::string error;
  std::optional<RgbImage> image = ReadPng(file, error);
  return image ? std::move(*image) : RgbImage{};
}

void SwayTest::SetUp() {
  if (const std::optional<std::string> missing = MissingSwayTools()) {
    // The skip returns from SetUp, so no session is built when a tool is missing.
    GTEST_SKIP() << "sway test skipped: " << *missing;
  }
  sway_ = std::make_unique<SwaySession>();
  if (!sway_->failure().empty()) GTEST_SKIP() << "sway test skipped: " << sway_->failure();
}

RunningProgram SwayTest::Start(
    const std::vector<std::string>& arguments,
    std::vector<std::pair<std::string, std::optional<std::string>>> more) {
  RunOptions options;
  options.screen = std::nullopt;
  options.environment = {
      {"WIN16_DISPLAY", "sdl"}, {"WAYLAND_DISPLAY", sway().socket()}, {"DISPLAY", std::nullopt}};
  options.environment.insert(options.environment.end(), more.begin(), more.end());
  return runner.Start(arguments, std::nullopt, options);
}

}  // namespace win16
