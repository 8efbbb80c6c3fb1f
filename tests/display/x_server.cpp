/*
 * Starts private X servers, runs programs against them and ends them again. StartServer yields the
 * display name, which Run and the client starters then hand to each child as DISPLAY through
 * Spawn, so the display must be known before a tool runs. A server that cannot start leaves a text
 * in failure_ instead of throwing, and SetUpServer turns that text into a skipped test. Clients
 * that were started are remembered, and the destructor ends them before the servers they are
 * connected to.
 */
#include "display/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "display/process_tools.h"
#include "display/xwd_image.h"

// POSIX has the program declare this itself; Spawn builds each child's environment from it.
extern char** environ;

namespace win16 {
namespace {

namespace fs = std::filesystem;

// Also bounds the wait for a client's first line in StartClientReadingLine.
constexpr auto kServerStartLimit = std::chrono::seconds(15);
constexpr const char* kDummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

// A screen that can grow to 1824 × 960, and modes for its one output.
constexpr const char* kDummyConfig = R"(Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 1824 960
  EndSubSection
EndSection
)";

}  // namespace

std::optional<std::string> MissingXTools() {
  for (const char* tool : {"Xvfb", "xdotool", "xwd", "xwininfo", "xlogo"}) {
    if (!OnPath(tool))
      return std::string(tool) + " is not installed (scripts/bootstrap.sh installs it)";
  }
  return std::nullopt;
}

// Xvfb needs no check here, nor does Xephyr's host: SetUpServer asks MissingXTools first, and that
// looks for Xvfb.
std::optional<std::string> MissingServer(XServerKind kind) {
  switch (kind) {
    case XServerKind::Xvfb:
      return std::nullopt;
    case XServerKind::XineramaHeads:
      if (!OnPath("Xephyr")) return "Xephyr is not installed (Debian's xserver-xephyr)";
      return std::nullopt;
    case XServerKind::RandrMonitors:
      // The driver is a module that Xorg loads, not a program on the PATH, so its file is looked
      // for instead.
      if (!OnPath("Xorg") || !fs::exists(kDummyDriver)) {
        return "Xorg's dummy driver is not installed (Debian's xserver-xorg-video-dummy)";
      }
      if (!OnPath("xrandr") || !OnPath("xsetroot")) {
        return "xrandr is not installed (Debian's x11-xserver-utils)";
      }
      return std::nullopt;
  }
  return std::nullopt;
}

// The server picks a free display number itself and writes it to the pipe once it takes
// connections, so tests running side by side never race for a number.
std::string XServer::StartServer(std::vector<std::string> command, const std::string& onDisplay,
                                 pid_t& pid) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "";
  const int readEnd = pipeEnds[0];
  const int writeEnd = pipeEnds[1];
  // Only the read end closes on exec. The write end has to stay open in the server under the same
  // number, since that number goes into its arguments.
  fcntl(readEnd, F_SETFD, FD_CLOEXEC);
  // The option goes right behind the program's name: {"Xvfb", "-screen", ...} becomes {"Xvfb",
  // "-displayfd", "5", "-screen", ...} for a write end of 5.
  command.insert(command.begin() + 1, {"-displayfd", std::to_string(writeEnd)});
  pid = Spawn(command, -1, onDisplay);
  // With this copy closed, a server that dies early ends the pipe, and the read need not last
  // until the limit.
  close(writeEnd);
  const std::string number = Read(readEnd, ReadUntil::LineEnd, kServerStartLimit);
  close(readEnd);
  // Without its line end the number may be cut short, so it counts as a failure. A whole "7\n"
  // gives ":7". `pid` stays set either way, which lets the destructor end a server that started
  // but never answered.
  if (pid <= 0 || number.empty() || number.back() != '\n') return "";
  return ":" + number.substr(0, number.size() - 1);
}

XServer::XServer(XServerKind kind) {
  switch (kind) {
    case XServerKind::Xvfb:
      display_ =
          StartServer({"Xvfb", "-screen", "0",
                       std::to_string(kXScreenWidth) + "x" + std::to_string(kXScreenHeight) + "x24",
                       "-nolisten", "tcp", "-noreset", "-wr"},
                      "", server_);
      break;
    case XServerKind::XineramaHeads:
      StartXineramaHeads();
      break;
    case XServerKind::RandrMonitors:
      StartRandrMonitors();
      break;
  }
  // A more exact reason, such as the one StartRandrMonitors sets while display_ is already filled,
  // is kept.
  if (display_.empty() && failure_.empty()) failure_ = "the X server would not start";
}

void XServer::StartXineramaHeads() {
  // 1824 is 1024 + 800, room for Xephyr's two heads side by side.
  const std::string host = StartServer(
      {"Xvfb", "-screen", "0", "1824x768x24", "-nolisten", "tcp", "-noreset"}, "", hostServer_);
  if (host.empty()) return;
  display_ = StartServer({"Xephyr", "-screen", "1024x768", "-screen", "800x600", "+xinerama",
                          "-nolisten", "tcp", "-noreset", "-wr", "-ac"},
                         host, server_);
}

// The dummy driver's one output shows the left monitor; the right one is a RandR monitor of
// its own beside it.
void XServer::StartRandrMonitors() {
  // The process number and the object's address keep the folders of servers that live at the same
  // time apart.
  configFolder_ =
      (fs::temp_directory_path() / ("xdummy-" + std::to_string(getpid()) + "-" +
                                    std::to_string(reinterpret_cast<std::uintptr_t>(this))))
          .string();
  fs::create_directories(fs::path(configFolder_) / "empty");
  std::ofstream(fs::path(configFolder_) / "xorg.conf") << kDummyConfig;
  display_ = StartServer({"Xorg", "-config", configFolder_ + "/xorg.conf", "-configdir",
                          configFolder_ + "/empty", "-logfile", configFolder_ + "/log", "-nolisten",
                          "tcp", "-noreset", "-novtswitch", "-sharevts"},
                         "", server_);
  // The tools below run on display_, so it has to be set by now.
  if (display_.empty()) return;
  const bool placed =
      Run({"xrandr", "--fb", "1824x768", "--output", "DUMMY0", "--mode", "1024x768", "--pos", "0x0",
           "--primary"})
              .status == 0 &&
      Run({"xrandr", "--setmonitor", "right", "800/200x600/150+1024+0", "none"}).status == 0 &&
      Run({"xsetroot", "-solid", "white"}).status == 0;
  if (!placed) failure_ = "xrandr could not lay out the dummy driver's two monitors";
}

XServer::~XServer() {
  // Xephyr is itself a client of the host Xvfb, so the host goes last.
  for (pid_t client : clients_) EndProcess(client);
  EndProcess(server_);
  EndProcess(hostServer_);
  if (!configFolder_.empty()) {
    std::error_code ignored;
    fs::remove_all(configFolder_, ignored);
  }
}

void XServer::Kill() {
  if (server_ > 0) kill(server_, SIGKILL);
  waitpid(server_, nullptr, 0);
  // Once reaped, the number may be given to another process, so it must not reach the destructor.
  server_ = -1;
}

// `out` becomes the program's standard output; -1 leaves it at /dev/null. Standard error
// always goes to /dev/null: the tools' complaints are not the tests' output.
pid_t XServer::Spawn(const std::vector<std::string>& command, int out,
                     const std::string& display) const {
  std::vector<std::string> arguments = command;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!std::string_view(*entry).starts_with("DISPLAY=")) environment.emplace_back(*entry);
  }
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  // The arrays point into the strings of `arguments` and `environment`, which must stay unchanged
  // until posix_spawnp returns.
  std::vector<char*> argv = NullTerminated(arguments);
  std::vector<char*> envp = NullTerminated(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (out >= 0) {
    // The copy made as descriptor 1 stays open across exec even where `out` itself is marked
    // close-on-exec.
    posix_spawn_file_actions_adddup2(&actions, out, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

XServer::ToolResult XServer::Run(const std::vector<std::string>& command) const {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  const pid_t pid = Spawn(command, pipeEnds[1]);
  close(pipeEnds[1]);
  ToolResult result;
  // Reading comes before waitpid: a tool that fills the pipe, as a screen dump of several
  // megabytes does, would otherwise block and never exit.
  result.out =
      pid > 0 ? Read(pipeEnds[0], ReadUntil::End, std::chrono::seconds(30)) : std::string();
  close(pipeEnds[0]);
  if (pid <= 0) return result;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // As in a shell, death by a signal gives 128 plus its number: 137 for SIGKILL, which is 9. A
  // status of -1 means that nothing was run.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

void XServer::StartClient(const std::vector<std::string>& command) {
  const pid_t pid = Spawn(command, -1);
  if (pid > 0) clients_.push_back(pid);
}

std::pair<pid_t, std::string> XServer::StartClientReadingLine(
    const std::vector<std::string>& command) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {-1, ""};
  const pid_t pid = Spawn(command, pipeEnds[1]);
  close(pipeEnds[1]);
  if (pid > 0) clients_.push_back(pid);
  std::string line = pid > 0 ? Read(pipeEnds[0], ReadUntil::LineEnd, kServerStartLimit) : "";
  // From here on the client's standard output has no reader, so it should print nothing after its
  // first line.
  close(pipeEnds[0]);
  if (line.ends_with('\n')) line.pop_back();
  return {pid, line};
}

void XServer::EndClient(pid_t client) {
  // Taken off the list first, so that the destructor does not end the same process number again.
  std::erase(clients_, client);
  EndProcess(client);
}

std::string XServer::Xdotool(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ToolResult result = Run(command);
  EXPECT_EQ(result.status, 0) << "xdotool failed: " << ::testing::PrintToString(arguments);
  return result.out;
}

RgbImage XServer::Screenshot() const {
  const ToolResult dump = Run({"xwd", "-root", "-silent"});
  std::string error;
  std::optional<RgbImage> image = DecodeXwd(dump.out, error);

  return image ? std::move(*image) : RgbImage{};
}

bool PollUntil(const std::function<bool()>& check, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The check comes before the deadline, so it runs at least once even with a limit of 0, and a
    // check that succeeds late still counts.
    if (check()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// GTEST_SKIP returns from this function only. A derived SetUp that goes on to use x() must ask
// IsSkipped() first, as x_ is still null after the first two skips.
void RealDisplayTest::SetUpServer(XServerKind kind) {
  if (const std::optional<std::string> missing = MissingXTools()) {
    GTEST_SKIP() << "real-display test skipped: " << *missing;
  }
  if (const std::optional<std::string> missing = MissingServer(kind)) {
    GTEST_SKIP() << "real-display test skipped: " << *missing;
  }
  x_ = std::make_unique<XServer>(kind);
  if (!x_->failure().empty()) {
    GTEST_SKIP() << "real-display test skipped: the X server cannot run here: " << x_->failure();
  }
}

}  // namespace win16
