/*
 * Turns the argument list and the environment into the two structs start-up works from.
 * ParseArguments sorts arguments into X window options, settings and the module's own command
 * line; ReadHostSettings goes through the variables and stops at the first bad one. The small
 * parsers answer nullopt for text they cannot use, and their callers turn that into an EdgeError
 * that names the source. InstanceDisplay needs both results, so it comes last. Variables are read
 * only through the lookup passed in; the password database is the one other source.
 */
#include "startup/options.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

namespace win16 {
namespace {

// xscreensaver's options come with one dash or two.
bool IsXWindowOption(const std::string& argument, const std::string& name) {
  // Only the whole argument matches. "--window-id=5" therefore does not, and goes on to
  // ParseSetting as a setting name.
  return argument == "-" + name || argument == "--" + name;
}

// Every argument counts, an empty one too: "" and /s give " /s", which is no switch.
std::string Join(const std::vector<std::string>& arguments) {
  std::string joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // The blank depends on the index, not on whether the text is still empty; otherwise a leading
    // empty argument would vanish and leave a valid "/s".
    if (i > 0) joined += ' ';
    joined += arguments[i];
  }
  return joined;
}

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

std::optional<DisplayKind> ParseDisplay(const char* value, EnvironmentLookup lookup) {
  // Only an unset variable leads to the choice by desktop. One that is set but empty matches
  // neither name below and is refused.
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
  // from_chars stops at the first character it cannot use, so without the end test "12ms" would
  // pass as 12. For an unsigned type it takes no minus sign, and 4294967296 comes back as an
  // out-of-range error.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return ticks;
}

// A whole factor from 1 to kLargestScale.
std::optional<int> ParseScale(std::string_view text) {
  int scale = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (error != std::errc() || end != text.data() + text.size() || scale < 1 ||
      scale > kLargestScale) {
    return std::nullopt;
  }
  return scale;
}

// An absolute path from the variable, or nothing: a relative one would put settings wherever
// the program happens to start.
std::optional<std::filesystem::path> AbsoluteFrom(const char* value) {
  // An empty value fails the same test, since its first character is the terminator, so it counts
  // as unset.
  if (value == nullptr || *value != '/') return std::nullopt;
  return std::filesystem::path(value);
}

// The home folder: HOME, else the user's entry in the password database.
std::optional<std::filesystem::path> HomeFolder(EnvironmentLookup lookup) {
  if (std::optional<std::filesystem::path> home = AbsoluteFrom(lookup("HOME"))) return home;
  // Reached when HOME is unset, empty or relative. The entry lies in storage that a later getpwuid
  // call may overwrite, so its folder is copied into a path at once.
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
  // The dot is sought only after the last colon, so dots in a host name do not count: "a.b:1"
  // becomes "a.b:1.0". Text without a colon, the empty one included, is returned unchanged.
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos || display.find('.', colon) != std::string_view::npos) {
    return std::string(display);
  }
  return std::string(display) + ".0";
}

// The XDG data folders, the user's first: $XDG_DATA_HOME (or ~/.local/share), then each
// absolute folder of $XDG_DATA_DIRS (or /usr/local/share and /usr/share).
std::vector<std::filesystem::path> DataFolders(EnvironmentLookup lookup) {
  std::vector<std::filesystem::path> folders;
  if (std::optional<std::filesystem::path> data = AbsoluteFrom(lookup("XDG_DATA_HOME"))) {
    folders.push_back(*data);
  } else if (std::optional<std::filesystem::path> home = HomeFolder(lookup)) {
    folders.push_back(*home / ".local" / "share");
  }
  const char* shared = lookup("XDG_DATA_DIRS");
  std::string_view list = IsSet(shared) ? shared : "/usr/local/share:/usr/share";
  // Takes one entry per round; the last has no colon after it and ends the loop. AbsoluteFrom
  // drops empty and relative entries, so "/a::b:/c" adds /a and /c. Duplicates stay.
  for (;;) {
    const std::size_t end = list.find(':');
    std::string entry(list.substr(0, end));
    if (std::optional<std::filesystem::path> folder = AbsoluteFrom(entry.c_str())) {
      folders.push_back(*folder);
    }
    if (end == std::string_view::npos) return folders;
    list.remove_prefix(end + 1);
  }
}

std::vector<std::filesystem::path> HelpFolders(EnvironmentLookup lookup) {
  std::vector<std::filesystem::path> folders = DataFolders(lookup);
  for (std::filesystem::path& folder : folders) folder = folder / "win16" / "help";
  return folders;
}

std::optional<int> ParseCount(std::string_view text) {
  int count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // A signed type lets from_chars read "-1", so negative counts have to be refused by value.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || count < 0) {
    return std::nullopt;
  }
  return count;
}

// NAME[:SUCCEED[:FAIL]], one entry or several separated by commas.
std::optional<FaultSetting> ParseFault(std::string_view entry) {
  // "CreateDialog:2:1" lets two calls succeed and then fails one. "CreateDialog:2" keeps the
  // default failTimes, and the bare name keeps both defaults. A colon with nothing after it is
  // refused, as is a third count, because ParseCount then gets text such as "1:3".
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
    // One bad entry rejects the whole list, so no part of a mistyped setting takes effect.
    if (!fault) return std::nullopt;
    faults.push_back(*fault);
    if (end == std::string_view::npos) return faults;
    text = text.substr(end + 1);
  }
}

// Accepts a minus sign but no plus sign or blanks. The range is left to the caller, which knows
// the setting's limits.
std::optional<int> ParseWholeNumber(std::string_view text) {
  int number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

EdgeError CommandLineError(const std::string& message) {
  return EdgeError{"command line", "", message};
}

// The setting that arguments[i] names, its value after '=' or in the next argument (then
// taken, moving i on).
EdgeResult<ProfileValue> ParseSetting(const std::vector<std::string>& arguments, std::size_t& i,
                                      std::span<const SettingOption> settings) {
  const std::string& argument = arguments[i];
  const std::size_t equals = argument.find('=');
  // The argument must start with "--", so an equals sign is at index 2 or later and the length
  // cannot wrap. For "--delay=5" it is at 7, which gives the 5 characters "delay".
  const std::string name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
  const SettingOption* option = nullptr;
  for (const SettingOption& candidate : settings) {
    // The scan does not stop at a match, so of two entries with one name the later wins.
    if (name == candidate.name) option = &candidate;
  }
  if (option == nullptr) {
    // ParseArguments answers these three only as the sole, exact argument. Here they come with
    // something more, another argument or an "=" part, and the message says so instead of calling
    // them unknown.
    const bool alone = name == "help" || name == "version" || name == "module-info";
    return CommandLineError(alone
                                ? "--" + name + " takes no other arguments"
                                : "unknown option " + EdgeError::Quote(argument) + " (see --help)");
  }
  std::optional<std::string> text;
  if (equals != std::string::npos) {
    text = argument.substr(equals + 1);
  } else if (i + 1 < arguments.size()) {
    // Moves the caller's index, so its loop does not read the value again as an argument. The next
    // argument is taken whatever it looks like, which lets "-5" be a value. `argument` still
    // refers to the option itself.
    text = arguments[++i];
  }
  const std::optional<int> value = text ? ParseWholeNumber(*text) : std::nullopt;
  // A missing value and an unreadable one both end here; only the latter has text to quote in the
  // message.
  if (!value || *value < option->lowest || *value > option->highest) {
    return CommandLineError("--" + name + " needs " + std::string(option->valueName) +
                            ", a whole number from " + std::to_string(option->lowest) + " to " +
                            std::to_string(option->highest) +
                            (text ? ", not " + EdgeError::Quote(*text) : ""));
  }
  // Written back from the number, so "007" is passed on as "7".
  return ProfileValue{option->file, option->section, option->key, std::to_string(*value)};
}

}  // namespace

EdgeResult<StartupRequest> ParseArguments(const std::vector<std::string>& arguments,
                                          std::span<const SettingOption> settings) {
  StartupRequest request;
  if (arguments.size() == 1) {
    const std::string& only = arguments[0];
    if (only == "--module-info") request.action = StartupAction::ModuleInfo;
    if (only == "--help") request.action = StartupAction::Help;
    if (only == "--version") request.action = StartupAction::Version;
    // Any other single argument leaves the action at RunModule and goes through the loop below.
    if (request.action != StartupAction::RunModule) return request;
  }
  std::vector<std::string> moduleArguments;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The X window options are tested before the general "--" case, where ParseSetting would look
    // them up as settings. If several are given, the last one counts.
    if (IsXWindowOption(argument, "root")) {
      request.xWindow = "root";
    } else if (IsXWindowOption(argument, "window-id") && i + 1 < arguments.size()) {
      request.xWindow = arguments[++i];
    } else if (argument == "--window-id") {
      // Reached only when no id follows. The one-dash form in that position is not an error here
      // and goes to the module like any other argument.
      return CommandLineError("--window-id needs an X window id");
    } else if (argument.starts_with("--")) {
      EdgeResult<ProfileValue> setting = ParseSetting(arguments, i, settings);
      if (!setting) return setting.error();
      request.settings.push_back(std::move(*setting));
    } else {
      moduleArguments.push_back(argument);
    }
  }
  // With an X window the collected module arguments are dropped and the module sees just the saver
  // switch.
  request.commandLine = request.xWindow ? "/s" : Join(moduleArguments);
  return request;
}

bool RunsSaverMode(const StartupRequest& request) {
  if (request.xWindow) return true;
  const std::string& text = request.commandLine;
  // The length must fit exactly, so " /s" from a leading empty argument is not a switch.
  if (text.size() == 1) return text[0] == 's' || text[0] == 'S';
  return text.size() == 2 && (text[0] == '/' || text[0] == '-') &&
         (text[1] == 's' || text[1] == 'S');
}

EdgeResult<HostSettings> ReadHostSettings(EnvironmentLookup lookup) {
  HostSettings settings;
  std::optional<DisplayKind> display = ParseDisplay(lookup("WIN16_DISPLAY"), lookup);
  if (!display) {
    // ParseDisplay refuses only a variable that is set, so there is a value to quote here.
    return EdgeError{
        "WIN16_DISPLAY", "",
        "must be 'headless' or 'sdl', not " + EdgeError::Quote(lookup("WIN16_DISPLAY"))};
  }
  settings.display = *display;

  // Empty counts as unset for this variable and those below down to WIN16_FAULTS; the field then
  // keeps its default or, for the profile folder, the standard place is used.
  if (const char* screen = lookup("WIN16_SCREEN"); screen != nullptr && *screen != '\0') {
    settings.screen = ParseScreenFormat(screen);
    if (!settings.screen) {
      return EdgeError{
          "WIN16_SCREEN", "",
          "must be WxH or WxHxB with B one of 4, 8, 24, 32, not " + EdgeError::Quote(screen)};
    }
  }
  if (const char* scale = lookup("WIN16_SCALE"); scale != nullptr && *scale != '\0') {
    settings.scale = ParseScale(scale);
    if (!settings.scale) {
      return EdgeError{"WIN16_SCALE", "",
                       "must be a whole factor from 1 to " + std::to_string(kLargestScale) +
                           ", not " + EdgeError::Quote(scale)};
    }
  }
  if (const char* script = lookup("WIN16_SCRIPT"); script != nullptr && *script != '\0') {
    settings.scriptPath = script;
  }
  // A folder named here is taken as given, even a relative one; the absolute-path rule applies
  // only to the defaults.
  if (const char* profile = lookup("WIN16_PROFILE_DIR"); profile != nullptr && *profile != '\0') {
    settings.profileDirectory = profile;
  } else if (std::optional<std::filesystem::path> directory = DefaultProfileDirectory(lookup)) {
    settings.profileDirectory = *directory;
  } else {
    return EdgeError{"WIN16_PROFILE_DIR", "",
                     "is unset, and neither HOME nor the password database gives a home folder "
                     "for the settings"};
  }
  settings.helpFolders = HelpFolders(lookup);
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
  // The value is passed on as looked up, null included, and an error from the call is returned
  // unchanged.
  EdgeResult<CpuPath> cpuPath = CpuPathSetting(lookup("WIN16_CPU"));
  if (!cpuPath) return cpuPath.error();
  settings.cpuPath = *cpuPath;
  return settings;
}

std::optional<std::string> InstanceDisplay(const StartupRequest& request,
                                           const HostSettings& settings, EnvironmentLookup lookup) {
  // A given X window gets a name even when the display setting is headless.
  if (settings.display == DisplayKind::Headless && !request.xWindow) return std::nullopt;
  // Where both are set the saver shows on Wayland, so instances meet there.
  const char* wayland = lookup("WAYLAND_DISPLAY");
  // A given X window belongs to an X display, so it skips the Wayland name.
  if (IsSet(wayland) && !request.xWindow) return std::string("wayland:") + wayland;
  const char* x = lookup("DISPLAY");
  if (IsSet(x) || request.xWindow) {
    const std::string screen = XScreenName(IsSet(x) ? x : "");
    if (!request.xWindow) return screen;
    // "-root" with this variable set to 0x400001 gives the same name as "-window-id 0x400001", so
    // both meet as one instance: ":1.0/window-0x400001" on display ":1". Without the variable the
    // name ends in "window-root".
    const char* named = lookup("XSCREENSAVER_WINDOW");
    const std::string window =
        *request.xWindow == "root" && IsSet(named) ? named : *request.xWindow;
    return screen + "/window-" + window;
  }
  // Neither display variable is set, as when WIN16_DISPLAY asks for sdl by itself; wayland-0 is
  // the socket name Wayland clients try by default.
  return std::string("wayland:wayland-0");
}

}  // namespace win16
