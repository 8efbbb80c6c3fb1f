#include "startup/options.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

namespace win16 {
namespace {

// xscreensaver's options come with one dash or two.
bool IsXWindowOption(const std::string& argument, const std::string& name) {
  return argument == "-" + name || argument == "--" + name;
}

// Every argument counts, an empty one too: "" and /s give " /s", which is no switch.
std::string Join(const std::vector<std::string>& arguments) {
  std::string joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += arguments[i];
  }
  return joined;
}

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

std::optional<DisplayKind> ParseDisplay(const char* value, EnvironmentLookup lookup) {
  if (value == nullptr) {
    const bool hasDisplay = IsSet(lookup("DISPLAY")) || IsSet(lookup("WAYLAND_DISPLAY"));
    return hasDisplay ? DisplayKind::Sdl : DisplayKind::Headless;
  }
  std::string_view text(value);
  if (text == "headless") return DisplayKind::Headless;
  if (text == "sdl") return DisplayKind::Sdl;
  return std::nullopt;
}

std::optional<std::uint32_t> ParseTicks(std::string_view text) {
  std::uint32_t ticks = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return ticks;
}

// An absolute path from the variable, or nothing: a relative one would put settings wherever
// the program happens to start.
std::optional<std::filesystem::path> AbsoluteFrom(const char* value) {
  if (value == nullptr || *value != '/') return std::nullopt;
  return std::filesystem::path(value);
}

// The home folder: HOME, else the user's entry in the password database.
std::optional<std::filesystem::path> HomeFolder(EnvironmentLookup lookup) {
  if (std::optional<std::filesystem::path> home = AbsoluteFrom(lookup("HOME"))) return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr ? AbsoluteFrom(entry->pw_dir) : std::nullopt;
}

std::optional<std::filesystem::path> DefaultProfileDirectory(EnvironmentLookup lookup) {
  if (std::optional<std::filesystem::path> config = AbsoluteFrom(lookup("XDG_CONFIG_HOME"))) {
    return *config / "win16";
  }
  std::optional<std::filesystem::path> home = HomeFolder(lookup);
  if (!home) return std::nullopt;
  return *home / ".config" / "win16";
}

// ":1" and ":1.0" are the same screen; a host name stays as given.
std::string XScreenName(std::string_view display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos || display.find('.', colon) != std::string_view::npos) {
    return std::string(display);
  }
  return std::string(display) + ".0";
}

std::filesystem::path DefaultHelpDirectory(EnvironmentLookup lookup) {
  const char* data = lookup("XDG_DATA_HOME");
  if (data != nullptr && *data != '\0') return std::filesystem::path(data) / "win16" / "help";
  const char* home = lookup("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "win16" /
         "help";
}

std::optional<int> ParseCount(std::string_view text) {
  int count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || count < 0) {
    return std::nullopt;
  }
  return count;
}

// NAME[:SUCCEED[:FAIL]], one entry or several separated by commas.
std::optional<FaultSetting> ParseFault(std::string_view entry) {
  const std::size_t nameEnd = entry.find(':');
  std::optional<Fault> fault = FaultNamed(entry.substr(0, nameEnd));
  if (!fault) return std::nullopt;
  FaultSetting setting{*fault};
  if (nameEnd == std::string_view::npos) return setting;
  std::string_view counts = entry.substr(nameEnd + 1);
  const std::size_t countsEnd = counts.find(':');
  std::optional<int> succeed = ParseCount(counts.substr(0, countsEnd));
  if (!succeed) return std::nullopt;
  setting.succeedFirst = *succeed;
  if (countsEnd == std::string_view::npos) return setting;
  std::optional<int> fail = ParseCount(counts.substr(countsEnd + 1));
  if (!fail) return std::nullopt;
  setting.failTimes = *fail;
  return setting;
}

std::optional<std::vector<FaultSetting>> ParseFaults(std::string_view text) {
  std::vector<FaultSetting> faults;
  for (;;) {
    const std::size_t end = text.find(',');
    std::optional<FaultSetting> fault = ParseFault(text.substr(0, end));
    if (!fault) return std::nullopt;
    faults.push_back(*fault);
    if (end == std::string_view::npos) return faults;
    text = text.substr(end + 1);
  }
}

}  // namespace

StartupRequest ParseArguments(const std::vector<std::string>& arguments) {
  StartupRequest request;
  if (arguments.size() == 1) {
    const std::string& only = arguments[0];
    if (only == "--module-info") request.action = StartupAction::ModuleInfo;
    if (only == "--help") request.action = StartupAction::Help;
    if (only == "--version") request.action = StartupAction::Version;
    if (request.action != StartupAction::RunModule) return request;
  }
  std::vector<std::string> moduleArguments;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (IsXWindowOption(argument, "root")) {
      request.xWindow = "root";
    } else if (IsXWindowOption(argument, "window-id") && i + 1 < arguments.size()) {
      request.xWindow = arguments[++i];
    } else {
      moduleArguments.push_back(argument);
    }
  }
  request.commandLine = request.xWindow ? "/s" : Join(moduleArguments);
  return request;
}

bool RunsSaverMode(const StartupRequest& request) {
  if (request.xWindow) return true;
  const std::string& text = request.commandLine;
  if (text.size() == 1) return text[0] == 's' || text[0] == 'S';
  return text.size() == 2 && (text[0] == '/' || text[0] == '-') &&
         (text[1] == 's' || text[1] == 'S');
}

EdgeResult<HostSettings> ReadHostSettings(EnvironmentLookup lookup) {
  HostSettings settings;
  std::optional<DisplayKind> display = ParseDisplay(lookup("WIN16_DISPLAY"), lookup);
  if (!display) {
    return EdgeError{
        "WIN16_DISPLAY", "",
        "must be 'headless' or 'sdl', not " + EdgeError::Quote(lookup("WIN16_DISPLAY"))};
  }
  settings.display = *display;

  if (const char* screen = lookup("WIN16_SCREEN"); screen != nullptr && *screen != '\0') {
    settings.screen = ParseScreenFormat(screen);
    if (!settings.screen) {
      return EdgeError{
          "WIN16_SCREEN", "",
          "must be WxH or WxHxB with B one of 4, 8, 24, 32, not " + EdgeError::Quote(screen)};
    }
  }
  if (const char* script = lookup("WIN16_SCRIPT"); script != nullptr && *script != '\0') {
    settings.scriptPath = script;
  }
  if (const char* profile = lookup("WIN16_PROFILE_DIR"); profile != nullptr && *profile != '\0') {
    settings.profileDirectory = profile;
  } else if (std::optional<std::filesystem::path> directory = DefaultProfileDirectory(lookup)) {
    settings.profileDirectory = *directory;
  } else {
    return EdgeError{"WIN16_PROFILE_DIR", "",
                     "is unset, and neither HOME nor the password database gives a home folder "
                     "for the settings"};
  }
  settings.helpDirectory = DefaultHelpDirectory(lookup);
  if (const char* ticks = lookup("WIN16_TICKS"); ticks != nullptr && *ticks != '\0') {
    std::optional<std::uint32_t> parsed = ParseTicks(ticks);
    if (!parsed) {
      return EdgeError{
          "WIN16_TICKS", "",
          "must be a number of milliseconds from 0 to 4294967295, not " + EdgeError::Quote(ticks)};
    }
    settings.startTicks = *parsed;
  }
  if (const char* faults = lookup("WIN16_FAULTS"); faults != nullptr && *faults != '\0') {
    std::optional<std::vector<FaultSetting>> parsed = ParseFaults(faults);
    if (!parsed) {
      return EdgeError{"WIN16_FAULTS", "",
                       "must be NAME[:SUCCEED[:FAIL]] entries separated by commas, NAME a fault "
                       "such as CreateDialog, not " +
                           EdgeError::Quote(faults)};
    }
    settings.faults = std::move(*parsed);
  }
  EdgeResult<CpuPath> cpuPath = CpuPathSetting(lookup("WIN16_CPU"));
  if (!cpuPath) return cpuPath.error();
  settings.cpuPath = *cpuPath;
  return settings;
}

std::optional<std::string> InstanceDisplay(const StartupRequest& request,
                                           const HostSettings& settings, EnvironmentLookup lookup) {
  if (settings.display == DisplayKind::Headless && !request.xWindow) return std::nullopt;
  // Where both are set the saver shows on Wayland, so instances meet there.
  const char* wayland = lookup("WAYLAND_DISPLAY");
  if (IsSet(wayland) && !request.xWindow) return std::string("wayland:") + wayland;
  const char* x = lookup("DISPLAY");
  if (IsSet(x) || request.xWindow) {
    const std::string screen = XScreenName(IsSet(x) ? x : "");
    if (!request.xWindow) return screen;
    const char* named = lookup("XSCREENSAVER_WINDOW");
    const std::string window =
        *request.xWindow == "root" && IsSet(named) ? named : *request.xWindow;
    return screen + "/window-" + window;
  }
  return std::string("wayland:wayland-0");
}

}  // namespace win16
