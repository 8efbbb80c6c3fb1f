/*
 * Starts the program as a child process with its own directories, a filtered environment and its
 * output sent to files. ProcessRunner prepares all of that and forks; the RunningProgram it
 * returns owns the process id until the child has been waited for. Finish then turns the wait
 * status and the two files into a RunResult. The ProcessRunner must outlive its programs, because
 * the output files lie in its temporary directory.
 */
#include "support/process_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "support/file_text.h"
#include "support/png_reader.h"

extern char** environ;

namespace win16 {
namespace {

namespace fs = std::filesystem;

// Variables of the test's own environment that would change how the program runs.
bool Inherited(std::string_view entry) {
  return !entry.starts_with("WIN16_") && !entry.starts_with("XDG_RUNTIME_DIR=") &&
         !entry.starts_with("XDG_DATA_HOME=") && !entry.starts_with("BRINDLEMARK_");
}

// Removes the old entry before adding the new one, so a name never appears twice; without a value
// it only removes.
void SetVariable(std::vector<std::string>& environment, const std::string& name,
                 const std::optional<std::string>& value) {
  std::erase_if(environment, [&](const std::string& entry) {
    // The '=' must follow the name directly, so setting WIN16_SCREEN leaves an entry such as
    // WIN16_SCREENS=1 alone.
    return entry.starts_with(name) && entry.size() > name.size() && entry[name.size()] == '=';
  });
  if (value) environment.push_back(name + "=" + *value);
}

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged until
// the child has called execve. The closing null marks the end of the list for execve.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

int OpenOrThrow(const fs::path& file, int flags) {
  // The close-on-exec flag keeps these descriptors out of started programs; the copies that dup2
  // makes as 0, 1 and 2 do not carry it and stay open.
  const int descriptor = open(file.c_str(), flags | O_CLOEXEC, 0644);
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), file.string());
  return descriptor;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void BecomeProgram(const fs::path& directory, int in, int out, int err,
                                char** arguments, char** environment) {
  if (chdir(directory.c_str()) != 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
    _exit(127);
  }
  // The directory has already changed and execve does not search PATH, so a relative program path
  // would be looked up from the working directory. It returns only on failure, which the test then
  // sees as exit status 127.
  execve(arguments[0], arguments, environment);
  _exit(127);
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const RunResult& result) {
  return stream << "exit status " << result.status << "\n--- stdout:\n"
                << result.out << "\n--- stderr:\n"
                << result.err;
}

RunningProgram::RunningProgram(RunningProgram&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      out_(std::move(other.out_)),
      err_(std::move(other.err_)) {}

RunningProgram::~RunningProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // SIGKILL alone would leave a zombie until the test process ends; waiting collects it.
    waitpid(pid_, nullptr, 0);
  }
}

RunResult RunningProgram::Wait() {
  if (pid_ <= 0) throw std::logic_error("the program was already waited for");
  int status = 0;
  // A signal handled by the test process can interrupt the wait, which is then simply repeated.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  return Finish(status);
}

std::optional<RunResult> RunningProgram::WaitFor(std::chrono::milliseconds limit) {
  if (pid_ <= 0) throw std::logic_error("the program was already waited for");
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    // With WNOHANG the result is 0 while the program still runs, which falls through to the
    // deadline check.
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) return Finish(status);
    if (ended < 0 && errno != EINTR)
      throw std::system_error(errno, std::generic_category(), "waitpid");
    // Checked after the poll, so even a limit of zero looks once. On nullopt the process id is
    // kept, and the caller can wait again.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

RunResult RunningProgram::Finish(int status) {
  // The system may reuse the id once the child is collected, so it is forgotten before anything
  // else can signal it.
  pid_ = -1;
  RunResult result;
  // A program that exits with 3 gives 3; one ended by SIGTERM (15) gives 143.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFileText(out_).value_or("");
  result.err = ReadFileText(err_).value_or("");
  return result;
}

void RunningProgram::Signal(int signal) {
  // The check matters because kill with -1 would signal all processes the user may signal.
  if (pid_ > 0) kill(pid_, signal);
}

RunResult RunningProgram::Terminate() {
  if (pid_ > 0) kill(pid_, SIGTERM);
  // Waits without a limit, so a program that ignores SIGTERM blocks the test here. Throws when the
  // result was already collected.
  return Wait();
}

ProcessRunner::ProcessRunner() = default;

std::optional<std::string> ProcessRunner::ReadProfile(std::string_view fileName) const {
  return ReadFileText(profiles_ / fileName);
}

void ProcessRunner::WriteProfile(std::string_view fileName, std::string_view contents) const {
  WriteFileText(profiles_ / fileName, contents);
}

RgbImage ProcessRunner::Shot(std::string_view name) const {
  std::string error;
  std::optional<RgbImage> image = ReadPng(work_.path() / name, error);
  EXPECT_TRUE(image) << error;
  return image.value_or(RgbImage{});
}

// Later settings replace earlier ones: first the filtered environment of the test, then the
// runner's directories and options, and last the caller's own variables, which can therefore
// override or remove any of the others.
std::vector<std::string> ProcessRunner::Environment(const std::optional<fs::path>& scriptFile,
                                                    const RunOptions& options) const {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    if (Inherited(*entry)) environment.emplace_back(*entry);
  }
  SetVariable(environment, "WIN16_DISPLAY", "headless");
  SetVariable(environment, "WIN16_SCREEN", options.screen);
  SetVariable(environment, "WIN16_PROFILE_DIR", profiles_.path().string());
  SetVariable(environment, "XDG_RUNTIME_DIR", runtime_.path().string());
  SetVariable(environment, "XDG_DATA_HOME", data_.path().string());
  if (options.ticks) SetVariable(environment, "WIN16_TICKS", std::to_string(*options.ticks));
  if (scriptFile) {
    const bool viaStdin = options.scriptVia == ScriptVia::StandardInput;
    // A "-" stands for standard input, which Start connects to the same script file.
    SetVariable(environment, "WIN16_SCRIPT", viaStdin ? "-" : scriptFile->string());
  }
  for (const auto& [name, value] : options.environment) SetVariable(environment, name, value);
  return environment;
}

RunResult ProcessRunner::Run(const std::vector<std::string>& arguments,
                             const std::optional<std::string>& script, const RunOptions& options) {
  return Start(arguments, script, options).Wait();
}

// The program's output goes to files, not pipes, so that a started program never blocks on
// output nobody reads yet.
RunningProgram ProcessRunner::Start(const std::vector<std::string>& arguments,
                                    const std::optional<std::string>& script,
                                    const RunOptions& options) {
  // The number keeps the files of several runs apart within one runtime directory.
  const std::string run = "run-" + std::to_string(++runs_);
  const fs::path out = runtime_ / (run + ".out");
  const fs::path err = runtime_ / (run + ".err");
  std::optional<fs::path> scriptFile;
  if (script) {
    scriptFile = runtime_ / (run + ".script");
    WriteFileText(*scriptFile, *script);
  }
  const bool scriptOnStdin = script && options.scriptVia == ScriptVia::StandardInput;

  std::vector<std::string> argumentStrings{options.program.value_or(BRINDLEMARK_EXE).string()};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environmentStrings = Environment(scriptFile, options);
  // Built before the fork, because allocating memory in the child is not async-signal-safe.
  std::vector<char*> argv = NullTerminated(argumentStrings);
  std::vector<char*> envp = NullTerminated(environmentStrings);

  // Without a script on standard input the program reads end of file at once and never takes input
  // meant for the test.
  const int in = OpenOrThrow(scriptOnStdin ? *scriptFile : fs::path("/dev/null"), O_RDONLY);
  const int outFile = OpenOrThrow(out, O_WRONLY | O_CREAT | O_TRUNC);
  const int errFile = OpenOrThrow(err, O_WRONLY | O_CREAT | O_TRUNC);
  const pid_t pid = fork();
  if (pid == 0) BecomeProgram(work_.path(), in, outFile, errFile, argv.data(), envp.data());
  // Saved now, since the close calls may change errno before it is reported.
  const int forkError = errno;
  // The child has its own copies, so the parent closes these whether or not the fork succeeded.
  close(in);
  close(outFile);
  close(errFile);
  if (pid < 0) throw std::system_error(forkError, std::generic_category(), "fork");
  return RunningProgram(pid, out, err);
}

}  // namespace win16
