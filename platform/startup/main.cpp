// The program's start: reads the host settings, opens the display, joins the module's
// instances, and runs SaverMain with the module's command line. Its result is the exit status.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/context.h"
#include "host/backends.h"
#include "startup/instance_lock.h"
#include "startup/module_info.h"
#include "startup/options.h"
#include "startup/resource_overlay.h"
#include "win16/windows.h"

namespace win16 {
namespace {

constexpr int kHostErrorStatus = 2;
constexpr int kLargeBlockBytes = 64 * 1024;
constexpr ScreenFormat kHeadlessDefaultScreen{640, 480, 8};

int HostError(const std::string& message) {
  std::cerr << "brindlemark: " << message << '\n';
  return kHostErrorStatus;
}

bool ReadScriptText(const std::string& path, std::string& text, std::string& error) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the script " + path;
    return false;
  }
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return true;
}

std::unique_ptr<Host> MakeHeadless(const HostSettings& settings, std::string& error) {
  Script script;
  if (settings.scriptPath) {
    std::string text;
    if (!ReadScriptText(*settings.scriptPath, text, error)) return nullptr;
    auto parsed = ParseScript(text);
    if (auto* failure = std::get_if<ScriptError>(&parsed)) {
      error = "script " + *settings.scriptPath + ":" + std::to_string(failure->line) + ": " +
              failure->message;
      return nullptr;
    }
    script = std::move(std::get<Script>(parsed));
  }
  return MakeHeadlessHost(settings.screen.value_or(kHeadlessDefaultScreen), settings.startTicks,
                          std::move(script));
}

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

// Saver mode on X goes through xcb, which covers every monitor and takes the input itself;
// SDL serves the dialog, Wayland and a screen in a window of its own size.
std::unique_ptr<Host> MakeHost(const StartupRequest& request, const HostSettings& settings,
                               std::string& error) {
  if (request.xWindow) return MakeXHostInWindow(*request.xWindow, error);
  if (settings.display == DisplayKind::Headless) return MakeHeadless(settings, error);
  if (RunsSaverMode(request) && !settings.screen && IsSet(std::getenv("DISPLAY"))) {
    return MakeXSaverHost(error);
  }
  return MakeSdlHost(settings.screen, error);
}

// A saver that meets a previous instance ends at once without a window; it shows nothing, so
// it takes neither the display nor its input from the instance that runs.
std::unique_ptr<Host> MakeUnseenHost() {
  return MakeHeadlessHost(kHeadlessDefaultScreen, 0, Script{});
}

void SayPreviousInstanceRuns(const std::string& display, InstanceMode mode) {
  std::cerr << "brindlemark: saver mode: another instance already runs on the display " << display
            << (mode == InstanceMode::Saver ? " in saver mode" : " in configuration mode")
            << "; this one ends\n";
}

// The folder the program was started from, where its help files lie beside it.
std::filesystem::path ProgramDirectory() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

const char* LookUpEnvironment(const char* name) {
  return std::getenv(name);
}

// The module with the user's resources in place of its own where the overlay has them. Each
// program has its own overlay folder, named after the program.
ResourceOverlay ModuleWithOverlay(const std::string& program) {
  ResourceOverlay overlay =
      ReadResourceOverlay(TheModule(), OverlayFolder(LookUpEnvironment, program));
  for (const std::string& notice : overlay.notices) std::cerr << "brindlemark: " << notice << '\n';
  return overlay;
}

int Run(const StartupRequest& request, const ModuleDefinition& module) {
  std::string error;
  std::optional<HostSettings> settings = ReadHostSettings(LookUpEnvironment, error);
  if (!settings) return HostError(error);
  UseCpuPath(settings->cpuPath);

  const bool saverMode = RunsSaverMode(request);
  const std::optional<std::string> display = InstanceDisplay(request, *settings, LookUpEnvironment);
  std::optional<InstanceLock> instances;
  if (display) {
    instances.emplace(InstanceLockDirectory(), module.moduleName, *display,
                      saverMode ? InstanceMode::Saver : InstanceMode::Configuration);
  }
  const bool previousRuns = instances && instances->OtherInstanceRuns();
  if (previousRuns && saverMode) SayPreviousInstanceRuns(*display, instances->OtherInstanceMode());
  std::unique_ptr<Host> host =
      previousRuns && saverMode ? MakeUnseenHost() : MakeHost(request, *settings, error);
  if (!host) return HostError(error);

  HINSTANCE instance = StartPlatform(
      std::move(host), module,
      PlatformOptions{settings->profileDirectory, {ProgramDirectory(), settings->helpDirectory}});
  for (const FaultSetting& fault : settings->faults) {
    Ctx().faults.Inject(fault.fault, fault.succeedFirst, fault.failTimes);
  }
  HINSTANCE previous = previousRuns ? Ctx().handles.Allocate(HandleKind::Instance) : 0;
  std::vector<char> commandLine(request.commandLine.begin(), request.commandLine.end());
  commandLine.push_back('\0');
  WORD exitValue = SaverMain(instance, previous, commandLine.data(), SW_SHOWNORMAL);
  StopPlatform();
  return exitValue;
}

}  // namespace
}  // namespace win16

int main(int argc, char** argv) {
  using namespace win16;
  // Large blocks (pictures, bitmaps, resource copies) get pages of their own that go back to
  // the system when freed, rather than staying in the heap once the pictures are made.
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  StartupRequest request = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "";
  switch (request.action) {
    case StartupAction::ModuleInfo: {
      ResourceOverlay overlay = ModuleWithOverlay(program);
      PrintModuleInfo(std::cout, overlay.module, PictureSetInUse(overlay));
      return 0;
    }
    case StartupAction::Help:
      PrintHelp(std::cout);
      return 0;
    case StartupAction::Version:
      PrintVersion(std::cout);
      return 0;
    case StartupAction::RunModule:
      break;
  }
  ResourceOverlay overlay = ModuleWithOverlay(program);
  return Run(request, overlay.module);
}
