// Which display an instance runs on, as start-up tells instances apart, and which runs are
// saver mode.
#include <gtest/gtest.h>

#include <map>

#include "startup/options.h"

namespace win16 {
namespace {

// Holds the variables that Look answers from. Tests replace the whole map, so nothing set for one
// case carries over to the next.
std::map<std::string, std::string> environment;

// Like getenv, gives null for an unset variable and an empty string for one set to nothing. The
// pointer is good only until environment is next changed.
const char* Look(const char* name) {
  const auto found = environment.find(name);
  return found == environment.end() ? nullptr : found->second.c_str();
}

std::optional<std::string> DisplayOf(const std::vector<std::string>& arguments,
                                     std::map<std::string, std::string> variables) {
  // Has to come first: both ReadHostSettings and InstanceDisplay are handed Look, which reads this
  // map.
  environment = std::move(variables);
  const EdgeResult<HostSettings> settings = ReadHostSettings(Look);
  EXPECT_TRUE(settings) << (settings ? "" : settings.error().Line());
  return InstanceDisplay(*ParseArguments(arguments), *settings, Look);
}

TEST(InstanceDisplay, NamesTheXScreenTheWindowOrTheWaylandDisplay) {
  struct Case {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> variables;
    std::optional<std::string> display;
  };
  // A display without a screen number gets screen 0, so :1 and :1.0 name the same one. X windows
  // are told apart by a suffix, and XSCREENSAVER_WINDOW replaces root in it. With both displays
  // set, -root stays on X.
  const Case cases[] = {
      {{"/s"}, {{"DISPLAY", ":1"}}, ":1.0"},
      {{"/c"}, {{"DISPLAY", ":1.0"}}, ":1.0"},
      {{"/s"}, {{"DISPLAY", "host:3.1"}}, "host:3.1"},
      {{"-window-id", "0x400001"}, {{"DISPLAY", ":1"}}, ":1.0/window-0x400001"},
      {{"-root"}, {{"DISPLAY", ":1"}}, ":1.0/window-root"},
      {{"-root"}, {{"DISPLAY", ":1"}, {"XSCREENSAVER_WINDOW", "0x600002"}}, ":1.0/window-0x600002"},
      {{"/s"}, {{"WAYLAND_DISPLAY", "wayland-1"}}, "wayland:wayland-1"},
      // Under XWayland both are set: the saver shows on Wayland, and the dialog meets it there.
      {{"/s"}, {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, "wayland:wayland-1"},
      {{"/c"}, {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, "wayland:wayland-1"},
      {{"-root"}, {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, ":1.0/window-root"},
      {{"/s"}, {{"DISPLAY", ":1"}, {"WIN16_DISPLAY", "headless"}}, std::nullopt},
      {{"/s"}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayOf(c.arguments, c.variables), c.display)
        << ::testing::PrintToString(c.arguments);
  }
}

TEST(RunsSaverMode, TheSaverSwitchesAndTheXWindowsOnly) {
  for (const char* text : {"/s", "-S", "s", "S"}) {
    EXPECT_TRUE(RunsSaverMode(*ParseArguments({text}))) << text;
  }
  // The switch has to be the one letter and nothing more: a trailing space, a digit or a doubled
  // letter is not saver mode.
  for (const char* text : {"/c", "/s ", "/s1", "ss", "", "/p"}) {
    EXPECT_FALSE(RunsSaverMode(*ParseArguments({text}))) << text;
  }
  EXPECT_TRUE(RunsSaverMode(*ParseArguments({"-window-id", "12"})));
}

// Help files are looked for in win16/help of each XDG data folder, the user's first; folders
// that are not absolute are left out, as the base directory rules say.
TEST(HelpFolders, AreTheXdgDataFoldersInOrder) {
  struct Case {
    std::map<std::string, std::string> variables;
    std::vector<std::filesystem::path> folders;
  };
  // Second case: rel is dropped and the other folders keep their order. Third: a relative
  // XDG_DATA_HOME falls back to .local/share under HOME, and an empty XDG_DATA_DIRS gives the same
  // two folders as an unset one.
  const Case cases[] = {
      {{{"HOME", "/home/u"}},
       {"/home/u/.local/share/win16/help", "/usr/local/share/win16/help", "/usr/share/win16/help"}},
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/data"}, {"XDG_DATA_DIRS", "/opt/s/share:rel:/b"}},
       {"/data/win16/help", "/opt/s/share/win16/help", "/b/win16/help"}},
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "relative"}, {"XDG_DATA_DIRS", ""}},
       {"/home/u/.local/share/win16/help", "/usr/local/share/win16/help", "/usr/share/win16/help"}},
  };
  for (const Case& c : cases) {
    environment = c.variables;
    const EdgeResult<HostSettings> settings = ReadHostSettings(Look);
    // Stops here on failure, since the settings are dereferenced next.
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->helpFolders, c.folders) << ::testing::PrintToString(c.variables);
  }
}

}  // namespace
}  // namespace win16
