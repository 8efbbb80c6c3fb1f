// The program's start: reads the host settings, opens the display, joins the module's
// instances, and runs SaverMain with the module's command line. Its result is the exit status.
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/edge_error.h"
#include "core/program_name.h"
#include "host/backends.h"
#include "host/headless/script.h"
#include "host/program_folder.h"
#include "startup/instance_lock.h"
#include "startup/module_info.h"
#include "startup/options.h"
#include "startup/resource_overlay.h"
#include "user/input.h"
#include "win16/windows.h"

namespace win16 {
namespace {

constexpr int kHostErrorStatus = 2;
constexpr int kLargeBlockBytes = 64 * 1024;
constexpr ScreenFormat kHeadlessDefaultScreen{640, 480, 8};

int HostError(const EdgeError& error) {
  std::cerr << ProgramName() << ": " << error.Line() << '\n';
  return kHostErrorStatus;
}

EdgeResult<std::string> ReadScriptText(const std::string& path) {
  if (path == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  // Opened without waiting, so a FIFO or a device is refused rather than waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return EdgeError{"script " + path, "", std::strerror(errno)};
  struct stat found;
  if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
    ::close(fd);
    return EdgeError{"script " + path, "", "not a regular file"};
  }
  std::string text;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int reason = errno;
      ::close(fd);
      return EdgeError{"script " + path, "", std::strerror(reason)};
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

EdgeResult<std::unique_ptr<Host>> MakeHeadless(const HostSettings& settings) {
  Script script;
  if (settings.scriptPath) {
    const std::string& path = *settings.scriptPath;
    EdgeResult<std::string> text = ReadScriptText(path);
    if (!text) return text.error();
    EdgeResult<Script> parsed = ParseScript(*text);
    if (!parsed) {
      EdgeError error = parsed.error();
      error.input = path == "-" ? "script on standard input" : "script " + path;
      return error;
    }
    script = std::move(*parsed);
  }
  return MakeHeadlessHost(settings.screen.value_or(kHeadlessDefaultScreen), settings.startTicks,
                          std::move(script), settings.scale.value_or(1));
}

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

// Saver mode goes through a host of its own that covers every monitor and takes the input: on
// Wayland whenever WAYLAND_DISPLAY names one (an X grab under XWayland would hold X clients
// only), else through xcb on X. SDL serves the dialog and a screen in a window of its own size.
EdgeResult<std::unique_ptr<Host>> MakeHost(const StartupRequest& request,
                                           const HostSettings& settings) {
  if (request.xWindow) return MakeXHostInWindow(*request.xWindow, settings.scale);
  if (settings.display == DisplayKind::Headless) return MakeHeadless(settings);
  if (RunsSaverMode(request) && !settings.screen) {
    if (IsSet(std::getenv("WAYLAND_DISPLAY"))) return MakeWaylandSaverHost(settings.scale);
    if (IsSet(std::getenv("DISPLAY"))) return MakeXSaverHost(settings.scale);
  }
  return MakeSdlHost(settings.screen, settings.scale);
}

// A saver that meets a previous instance ends at once without a window; it shows nothing, so
// it takes neither the display nor its input from the instance that runs.
std::unique_ptr<Host> MakeUnseenHost() {
  return MakeHeadlessHost(kHeadlessDefaultScreen, 0, Script{});
}

void SayPreviousInstanceRuns(const std::string& display) {
  std::cerr << ProgramName() << ": saver mode: another instance already runs on the display "
            << display << " in saver mode; this one ends\n";
}

// The record of the module's instances on the display: a selection on X, lock files elsewhere
// (Wayland, which wins where both are set). A lock folder that is not the user's own is named,
// and the instance runs as if alone: a lock that others can keep from starting would be none.
std::unique_ptr<InstanceRecord> JoinInstances(const StartupRequest& request,
                                              const std::string& display,
                                              const std::string& moduleName, InstanceMode mode) {
  if (request.xWindow || !display.starts_with("wayland:")) {
    const std::size_t window = display.find('/');
    return JoinXInstances(moduleName, window == std::string::npos ? "" : display.substr(window),
                          mode);
  }
  const std::filesystem::path folder = InstanceLockDirectory();
  if (EdgeResult<void> usable = PrepareInstanceLockDirectory(folder); !usable) {
    std::cerr << ProgramName() << ": " << usable.error().Line()
              << "; other instances are not looked for\n";
    return nullptr;
  }
  return std::make_unique<InstanceLock>(folder, moduleName, display, mode);
}

// A program asked to end by a signal ends as killed by it, once it has cleaned up: a launcher
// then tells it from an unlock, whose status is 0.
void EndAsKilledBy(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
}

const char* LookUpEnvironment(const char* name) {
  return std::getenv(name);
}

// The module with the user's pictures in place of its own where the overlay has them, each
// within `screen` when given. Each program has its own overlay folder, named after the program.
ResourceOverlay ModuleWithOverlay(const std::string& program, std::optional<DibSize> screen) {
  ResourceOverlay overlay =
      ReadResourceOverlay(TheModule(), OverlayFolder(LookUpEnvironment, program), screen);
  for (const std::string& notice : overlay.notices)
    std::cerr << ProgramName() << ": " << notice << '\n';
  return overlay;
}

int Run(const StartupRequest& request, const std::string& program) {
  const ModuleDefinition& module = TheModule();
  EdgeResult<HostSettings> settings = ReadHostSettings(LookUpEnvironment);
  if (!settings) return HostError(settings.error());
  UseCpuPath(settings->cpuPath);

  const bool saverMode = RunsSaverMode(request);
  const std::optional<std::string> display = InstanceDisplay(request, *settings, LookUpEnvironment);
  const std::unique_ptr<InstanceRecord> instances =
      display ? JoinInstances(request, *display, module.moduleName,
                              saverMode ? InstanceMode::Saver : InstanceMode::Configuration)
              : nullptr;
  const bool previousRuns = instances && instances->OtherInstanceRuns();
  if (previousRuns && saverMode) SayPreviousInstanceRuns(*display);
  EdgeResult<std::unique_ptr<Host>> host = previousRuns && saverMode
                                               ? EdgeResult<std::unique_ptr<Host>>(MakeUnseenHost())
                                               : MakeHost(request, *settings);
  if (!host) return HostError(host.error());
  // The pictures are read once the screen's size is known: none larger is ever shown.
  const Surface& screen = (*host)->Screen();
  ResourceOverlay overlay = ModuleWithOverlay(program, DibSize{screen.width, screen.height});

  // Help files are looked for beside the program, then in the shared help folders.
  std::vector<std::filesystem::path> helpFolders{ProgramFolder()};
  helpFolders.insert(helpFolders.end(), settings->helpFolders.begin(), settings->helpFolders.end());
  HINSTANCE instance = StartPlatform(std::move(*host), overlay.module,
                                     PlatformOptions{.profileDirectory = settings->profileDirectory,
                                                     .profileValues = request.settings,
                                                     .helpFolders = std::move(helpFolders)});
  for (const FaultSetting& fault : settings->faults) {
    Ctx().faults.Inject(fault.fault, fault.succeedFirst, fault.failTimes);
  }
  HINSTANCE previous = previousRuns ? Ctx().handles.Allocate(HandleKind::Instance) : 0;
  std::vector<char> commandLine(request.commandLine.begin(), request.commandLine.end());
  commandLine.push_back('\0');
  WORD exitValue = SaverMain(instance, previous, commandLine.data(), SW_SHOWNORMAL);
  const int signal = TerminatingSignal();
  StopPlatform();
  if (signal != 0) EndAsKilledBy(signal);
  return exitValue;
}

}  // namespace
}  // namespace win16

int main(int argc, char** argv) {
  using namespace win16;
  // Large blocks (pictures, bitmaps, global memory) get pages of their own that go back to
  // the system when freed, rather than staying in the heap once the pictures are made.
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "";
  EdgeResult<StartupRequest> parsed =
      ParseArguments(std::vector<std::string>(argv + 1, argv + argc), TheModule().settingOptions);
  if (!parsed) return HostError(parsed.error());
  const StartupRequest& request = *parsed;
  switch (request.action) {
    case StartupAction::ModuleInfo: {
      ResourceOverlay overlay = ModuleWithOverlay(program, std::nullopt);
      PrintModuleInfo(std::cout, overlay.module, PictureSetInUse(overlay));
      return 0;
    }
    case StartupAction::Help:
      PrintHelp(std::cout, TheModule(), ProgramName());
      return 0;
    case StartupAction::Version:
      PrintVersion(std::cout, ProgramName());
      return 0;
    case StartupAction::RunModule:
      break;
  }
  // Wherever memory runs out outside the platform's own failure paths (a huge script, the
  // host's buffers), the run ends with one line rather than an abort.
  try {
    return Run(request, program);
  } catch (const std::bad_alloc&) {
    return HostError(EdgeError{program, "", "not enough memory"});
  }
}
