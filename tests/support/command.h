// Runs another program (cmake, man, desktop-file-validate, an X tool) and waits for it, for
// tests that check what the project's files look like to the tools that read them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace win16 {

struct CommandResult {
  int status = -1;  // the exit status; -1 when the program could not be started or was signalled
  std::string out;
  std::string err;
};

// `command` is found on PATH. `environment` is applied to the test's own environment; a
// nullopt value removes the variable.
CommandResult RunCommand(
    const std::vector<std::string>& command,
    const std::vector<std::pair<std::string, std::optional<std::string>>>& environment = {});

// True when `program` is an executable file in one of PATH's folders.
bool OnPath(const std::string& program);

}  // namespace win16
