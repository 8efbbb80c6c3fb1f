// What start-up reads from the command line and the environment, before the module runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/cpu_path.h"
#include "core/edge_error.h"
#include "core/faults.h"
#include "host/backends.h"
#include "startup/overlay_layout.h"

namespace win16 {

enum class StartupAction { RunModule, ModuleInfo, Help, Version };

struct StartupRequest {
  StartupAction action = StartupAction::RunModule;
  // Every argument after the program name, joined with single blanks.
  std::string commandLine;
  // xscreensaver's display mode: "root" or an X window id; the module then runs in saver mode.
  std::optional<std::string> xWindow;
  // The saver's settings given as options, read for this run in place of the file's values.
  std::vector<ProfileValue> settings;
};

// `settings` are the options the saver takes (--NAME VALUE, or --NAME=VALUE). Any other
// argument that starts with "--", or a setting without a good value, is an error.
EdgeResult<StartupRequest> ParseArguments(const std::vector<std::string>& arguments,
                                          std::span<const SettingOption> settings = {});

// Whether the module will run in saver mode: an X window given, or a saver switch ("/s", "-s",
// "s" in any letter case) as the module's whole command line.
bool RunsSaverMode(const StartupRequest& request);

enum class DisplayKind { Headless, Sdl };

// A fault armed from the start, for tests that run the program: after `succeedFirst` calls of
// the operation succeed, `failTimes` fail (Faults::kEveryCall: every later one).
struct FaultSetting {
  Fault fault;
  int succeedFirst = 0;
  int failTimes = Faults::kEveryCall;
};

struct HostSettings {
  DisplayKind display = DisplayKind::Headless;
  std::optional<ScreenFormat> screen;     // nullopt: the backend's default
  std::optional<int> scale;               // of the look (Host::Scale); nullopt: the backend's
  std::optional<std::string> scriptPath;  // "-" for standard input
  std::filesystem::path profileDirectory;
  // The folders of help files that programs share, searched after the program's own folder:
  // win16/help in each XDG data folder, the user's first.
  std::vector<std::filesystem::path> helpFolders;
  std::uint32_t startTicks = 0;
  std::vector<FaultSetting> faults;
  CpuPath cpuPath = CpuPath::Scalar;
};

// Reads the WIN16_* variables through `lookup` (null for unset); a bad value is an error naming
// the variable.
EdgeResult<HostSettings> ReadHostSettings(EnvironmentLookup lookup);

// The display an instance shows on, as instances of the module meet there: the X display and
// screen (":1.0"), a given X window on it (":1.0/window-0x400001"), or the Wayland display;
// nullopt for a headless run, which is a display of its own.
std::optional<std::string> InstanceDisplay(const StartupRequest& request,
                                           const HostSettings& settings, EnvironmentLookup lookup);

}  // namespace win16
