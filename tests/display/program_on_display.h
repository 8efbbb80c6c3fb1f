// The real `brindlemark` on a private X server, as a user runs it on a desktop.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "display/x_server.h"
#include "support/process_runner.h"

namespace win16 {

class ProgramDisplayTest : public RealDisplayTest {
 protected:
  // Runs the program (brindlemark unless another is named) on the SDL host with its own
  // profile and runtime directories.
  RunningProgram Start(const std::vector<std::string>& arguments,
                       std::optional<std::filesystem::path> program = std::nullopt);

  // The ids of the X windows whose title is exactly `title`, once there is one.
  std::vector<std::string> WindowsTitled(const std::string& title);

  ProcessRunner runner;
};

constexpr auto kProgramEndLimit = std::chrono::seconds(10);

}  // namespace win16
