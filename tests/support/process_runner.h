// Runs the real `brindlemark` program on the headless host, as a user or a script would, in a
// world of its own: temporary profile, runtime (instance lock) and working directories, so that
// tests running side by side never see each other.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/png_image.h"
#include "support/temp_dir.h"
#include "win16/types.h"

namespace win16 {

enum class ScriptVia { File, StandardInput };

struct RunOptions {
  std::optional<std::string> screen = "640x480x8";  // WIN16_SCREEN; nullopt leaves it unset
  std::optional<DWORD> ticks;                       // WIN16_TICKS
  ScriptVia scriptVia = ScriptVia::File;
  // The program to run; brindlemark when not given.
  std::optional<std::filesystem::path> program;
  // Further variables, applied last; a nullopt value removes the variable.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
};

struct RunResult {
  int status = -1;  // the exit status; 128 + the signal's number when a signal ended it
  std::string out;
  std::string err;
};
// What gtest prints of a result when a check on it fails.
std::ostream& operator<<(std::ostream& stream, const RunResult& result);

// A program started and not yet waited for.
class RunningProgram {
 public:
  RunningProgram(pid_t pid, std::filesystem::path out, std::filesystem::path err)
      : pid_(pid), out_(std::move(out)), err_(std::move(err)) {}
  RunningProgram(RunningProgram&& other) noexcept;
  RunningProgram& operator=(RunningProgram&&) = delete;
  // A program never waited for is ended with SIGKILL.
  ~RunningProgram();

  pid_t pid() const { return pid_; }
  RunResult Wait();
  // The result once the program has ended, waiting at most `limit`; nullopt while it runs on.
  std::optional<RunResult> WaitFor(std::chrono::milliseconds limit);
  // Asks the program to end (SIGTERM) and waits for it.
  RunResult Terminate();
  void Signal(int signal);

 private:
  RunResult Finish(int status);

  pid_t pid_;
  std::filesystem::path out_;
  std::filesystem::path err_;
};

class ProcessRunner {
 public:
  ProcessRunner();

  // The program's working directory: screenshots named without a directory land here.
  const std::filesystem::path& workDirectory() const { return work_.path(); }
  const std::filesystem::path& profileDirectory() const { return profiles_.path(); }
  // XDG_RUNTIME_DIR of every run: where the instance lock lives.
  const std::filesystem::path& runtimeDirectory() const { return runtime_.path(); }
  // XDG_DATA_HOME of every run, so that the user's own pictures never show in a test.
  const std::filesystem::path& dataDirectory() const { return data_.path(); }
  std::optional<std::string> ReadProfile(std::string_view fileName) const;
  void WriteProfile(std::string_view fileName, std::string_view contents) const;
  // The screenshot that a script's "shot NAME" wrote into the working directory; when there is
  // none, an empty image and a failure of the current test.
  RgbImage Shot(std::string_view name) const;

  // `arguments` follow the program name; without a script WIN16_SCRIPT stays unset.
  RunResult Run(const std::vector<std::string>& arguments, const std::optional<std::string>& script,
                const RunOptions& options = {});
  RunningProgram Start(const std::vector<std::string>& arguments,
                       const std::optional<std::string>& script, const RunOptions& options = {});

 private:
  std::vector<std::string> Environment(const std::optional<std::filesystem::path>& scriptFile,
                                       const RunOptions& options) const;

  TempDir work_{"work"};
  TempDir profiles_{"profiles"};
  TempDir runtime_{"runtime"};
  TempDir data_{"data"};
  int runs_ = 0;
};

}  // namespace win16
