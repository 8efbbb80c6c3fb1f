/*
 * Starts a child process with a changed copy of the test's environment, waits for it to end, and
 * hands back its exit status and everything it printed. Output goes through two files in a
 * temporary folder, which are read only after the child has ended. The argument and environment
 * strings are copied into local vectors, because the pointer arrays made for the spawn call point
 * into them.
 */
#include "support/command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/file_text.h"
#include "support/temp_dir.h"

extern char** environ;

namespace win16 {
namespace {

std::vector<std::string> ChangedEnvironment(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  for (const auto& change : changes) {
    const std::string& name = change.first;
    // The '=' must follow the name directly, so changing PATH drops "PATH=/bin" but keeps
    // "PATHS=x". The size test keeps the index inside the entry.
    std::erase_if(environment, [&](const std::string& entry) {
      return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
    });
    // The old entry is already gone, so a set variable appears once; without a value the change
    // ends as a removal.
    if (change.second) environment.push_back(name + "=" + *change.second);
  }
  return environment;
}

// The pointers borrow from `strings`, which must outlive them and stay unchanged while they are in
// use.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

CommandResult RunCommand(
    const std::vector<std::string>& command,
    const std::vector<std::pair<std::string, std::optional<std::string>>>& environment) {
  TempDir output("command");
  const std::filesystem::path out = output / "out";
  const std::filesystem::path err = output / "err";
  std::vector<std::string> arguments = command;
  std::vector<std::string> variables = ChangedEnvironment(environment);
  std::vector<char*> argv = NullTerminated(arguments);
  std::vector<char*> envp = NullTerminated(variables);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // With files instead of pipes the child cannot block on a full pipe, so it is fine to wait first
  // and read afterwards.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  CommandResult result;
  // posix_spawnp returns an error number; no child exists then, so there is nothing to wait for
  // and status stays -1.
  if (spawned != 0) {
    result.err = "cannot start " + command[0];
    return result;
  }
  int status = 0;
  // A signal arriving in the test process can interrupt the wait, which is then simply repeated.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFileText(out).value_or("");
  result.err = ReadFileText(err).value_or("");
  return result;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    // An empty entry, as in "/bin::/usr/bin", is skipped and not taken as the current folder.
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace win16
