/*
 * Starts the program on the test's X display and finds its windows there through xdotool.
 */
#include "display/program_on_display.h"

#include <sstream>

namespace win16 {

RunningProgram ProgramDisplayTest::Start(const std::vector<std::string>& arguments,
                                         std::optional<std::filesystem::path> program) {
  RunOptions options;
  options.program = std::move(program);
  options.screen = std::nullopt;
  options.environment = {
      {"WIN16_DISPLAY", "sdl"}, {"DISPLAY", x().display()}, {"WAYLAND_DISPLAY", std::nullopt}};
  return runner.Start(arguments, std::nullopt, options);
}

std::vector<std::string> ProgramDisplayTest::WindowsTitled(const std::string& title) {
  std::vector<std::string> ids;
  PollUntil([&] {
    // xdotool reads the title as a regular expression.
    std::istringstream found(x().Run({"xdotool", "search", "--name", "^" + title + "$"}).out);
    // Polling stops at the first search that finds something, so no id is added twice by a later
    // round.
    for (std::string id; std::getline(found, id);) ids.push_back(id);
    return !ids.empty();
  });
  return ids;
}

}  // namespace win16
