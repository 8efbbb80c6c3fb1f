// The program's start as the host interface gives it: identity, instances, host errors.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "support/process_runner.h"

namespace win16 {
namespace {

// Starts the two saver programs as separate processes and judges them from outside, by exit
// status, output text, screenshots and the control.ini they leave. Each test fills a RunOptions
// with program, screen, environment or script route, and hands it to a ProcessRunner with the
// arguments and an input script. The statuses tell the endings apart: 2 for a start that is
// refused, 124 for a script that ends while the program still runs, 0 or 1 for a run that ends by
// itself.
TEST(Startup, ModuleInfoGivesTheIdentity) {
  struct Case {
    const char* program;
    const char* name;
    const char* description;
  };
  for (const Case& saver : {Case{BRINDLEMARK_EXE, "VARNEL1", "SCRNSAVE:  Brindlemark"},
                            Case{TESSERA_EXE, "TESSERA", "SCRNSAVE:  Tessera"}}) {
    ProcessRunner runner;
    RunOptions options;
    options.program = saver.program;
    RunResult result = runner.Run({"--module-info"}, std::nullopt, options);
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, std::string("Module name: ") + saver.name +
                              "\nDescription: " + saver.description +
                              "\n"
                              "Expected platform version: 3.10\n"
                              "Exports:\n"
                              "  1 SCREENSAVERPROC\n"
                              "  2 SCREENSAVERCONFIGUREDIALOG\n"
                              "  3 ARROWCONTROLPROC\n"
                              "Pictures: built-in\n");
  }
}

// Each saver names itself, its option and its manual page.
TEST(Startup, HelpAndVersionSayWhatTheyAre) {
  struct Case {
    const char* program;
    const char* name;
    const char* option;
  };
  for (const Case& saver : {Case{BRINDLEMARK_EXE, "brindlemark", "  --delay SECONDS "},
                            Case{TESSERA_EXE, "tessera", "  --tenths TENTHS "}}) {
    ProcessRunner runner;
    RunOptions options;
    options.program = saver.program;
    RunResult help = runner.Run({"--help"}, std::nullopt, options);
    EXPECT_EQ(help.status, 0);
    // The space after the name keeps a longer name from matching, as the line end does in the
    // manual page check below.
    EXPECT_NE(help.out.find(std::string("Usage: ") + saver.name + " "), std::string::npos) << help;
    EXPECT_NE(help.out.find(saver.option), std::string::npos) << help;
    EXPECT_NE(help.out.find(std::string("man 6 ") + saver.name + "\n"), std::string::npos) << help;
    RunResult version = runner.Run({"--version"}, std::nullopt, options);
    EXPECT_EQ(version.status, 0);
    // A search backwards from position 0 can match only at the very start, so the result is 0 when
    // the output begins with the name and npos otherwise.
    EXPECT_EQ(version.out.rfind(std::string(saver.name) + " 1.", 0), 0u) << version;
  }
}

// An option start-up does not take is one line and status 2, before any dialog could open.
TEST(Startup, OptionsItDoesNotTakeEndTheRun) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
    // Cases that name no program run brindlemark. The field stays last so that they can leave it
    // out.
    const char* program = BRINDLEMARK_EXE;
  };
  // 0 and 65536 lie just outside the range 1 to 65535. The line end after 65535 in the case
  // without a value shows that the message stops there, with no "not '...'" part.
  const Case cases[] = {
      {{"--dleay", "5"}, "unknown option '--dleay' (see --help)"},
      {{"--tenths", "100"},
       "--tenths needs TENTHS, a whole number from 1 to 99, not '100'",
       TESSERA_EXE},
      {{"/c", "--window-id"}, "--window-id needs an X window id"},
      {{"--delay", "0", "/s"}, "--delay needs SECONDS, a whole number from 1 to 65535, not '0'"},
      {{"--delay", "65536"}, "not '65536'"},
      {{"--delay=5s"}, "not '5s'"},
      {{"--delay"}, "--delay needs SECONDS, a whole number from 1 to 65535\n"},
      {{"--help", "/c"}, "--help takes no other arguments"},
  };
  for (const Case& entry : cases) {
    ProcessRunner runner;
    RunOptions options;
    options.program = entry.program;
    // If a configuration dialog did open, this Return would press OK and end the run with 1, so it
    // could not pass for the 2 expected.
    RunResult result = runner.Run(entry.arguments, "key RETURN\n", options);
    EXPECT_EQ(result.status, 2) << result;
    EXPECT_TRUE(result.err.starts_with(std::filesystem::path(entry.program).filename().string() +
                                       ": command line: "))
        << result;
    EXPECT_NE(result.err.find(entry.message), std::string::npos) << result;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result;
  }
}

// Each case spoils one thing, a script line or an environment setting, and the single error line
// must name it by line number, variable or display.
TEST(Startup, HostErrorsEndTheRunBeforeTheModuleRuns) {
  struct Case {
    std::string script;
    RunOptions options;
    std::string message;
  };
  RunOptions badScreen;
  badScreen.screen = "640x480x7";
  RunOptions badTicks;
  badTicks.environment = {{"WIN16_TICKS", "soon"}};
  RunOptions badCpu;
  badCpu.environment = {{"WIN16_CPU", "sse9"}};
  RunOptions noScale;
  noScale.environment = {{"WIN16_SCALE", "0"}};
  RunOptions tooLarge;
  tooLarge.environment = {{"WIN16_SCALE", "9"}};
  RunOptions noDisplay;
  noDisplay.environment = {{"WIN16_DISPLAY", "sdl"}, {"DISPLAY", ":54321"}};
  const Case cases[] = {
      {"wait 10\n\n# fine\njump 3\n", {}, ":4:"},  {"wait ten\n", {}, ":1:"},
      {"key RETURN\n", badScreen, "WIN16_SCREEN"}, {"key RETURN\n", badTicks, "WIN16_TICKS"},
      {"key RETURN\n", badCpu, "WIN16_CPU"},       {"key RETURN\n", noDisplay, ":54321"},
      {"key RETURN\n", noScale, "WIN16_SCALE"},    {"key RETURN\n", tooLarge, "WIN16_SCALE"},
  };
  for (const Case& entry : cases) {
    ProcessRunner runner;
    RunResult result = runner.Run({"/c"}, entry.script, entry.options);
    EXPECT_EQ(result.status, 2) << result;
    EXPECT_NE(result.err.find(entry.message), std::string::npos) << result;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result;
    // Return in an open dialog would have written the settings, so a missing control.ini shows
    // that the run never got that far.
    EXPECT_EQ(runner.ReadProfile("control.ini"), std::nullopt);
  }
}

// A bad line of a megabyte with a terminal escape in it: the message quotes 80 characters of it,
// the escape spelled out.
TEST(Startup, AnErrorQuotesLittleOfTheInputAndEscapesControlCharacters) {
  ProcessRunner runner;
  const std::string word = "\x1b[2J" + std::string(1 << 20, 'x');
  RunResult result = runner.Run({"/c"}, "wait 10\n" + word + "\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
  EXPECT_NE(result.err.find("'\\x1B[2Jxxx"), std::string::npos) << result.err;
  // The 80 quoted characters grow by at most three, since the escape becomes the four characters
  // \x1B. That leaves over 100 for the rest of the message, while an uncut quote would take a
  // megabyte.
  EXPECT_LT(result.err.size(), 200u) << result.err.size() << " bytes";
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
}

// A script that is a folder, or a FIFO that nobody writes, is refused at once.
TEST(Startup, AScriptThatIsNotARegularFileIsRefused) {
  ProcessRunner runner;
  const std::filesystem::path fifo = runner.workDirectory() / "fifo";
  // Opening a FIFO for reading normally blocks until a writer comes, so a program that opened it
  // without checking its type would hang here. Mode 0600 lets the owner read it, so permissions
  // are not what refuses it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {runner.workDirectory().string(), fifo.string()}) {
    RunOptions options;
    options.environment = {{"WIN16_SCRIPT", path}};
    RunResult result = runner.Run({"/c"}, std::nullopt, options);
    EXPECT_EQ(result.status, 2) << result;
    EXPECT_EQ(result.err, "brindlemark: script " + path + ": not a regular file\n");
  }
}

// Nothing in these scripts closes the dialog or the show, so the end of input must end the run
// instead of leaving it waiting. Having no script at all counts as one that has run out.
TEST(Startup, AScriptThatRunsOutWhileTheProgramRunsEndsIt) {
  ProcessRunner runner;
  RunResult result = runner.Run({"/c"}, "wait 10\n");
  EXPECT_EQ(result.status, 124) << result;
  EXPECT_FALSE(result.err.empty());
  RunResult noScript = runner.Run({"/s"}, std::nullopt);
  EXPECT_EQ(noScript.status, 124) << noScript;
}

TEST(Startup, TheScriptMayComeOnStandardInput) {
  ProcessRunner runner;
  RunOptions options;
  options.scriptVia = ScriptVia::StandardInput;
  RunResult result = runner.Run({"/c"}, "type 42\nkey RETURN\n", options);
  EXPECT_EQ(result.status, 1) << result;
  // The typed 42 replaces the number the dialog opens with; if it were added to it, the file would
  // hold more digits.
  EXPECT_EQ(runner.ReadProfile("control.ini"), "[ScreenSaver.Quorvella]\nSeconds=42\n");
}

// Each headless run is a display of its own: a configuration dialog that runs meanwhile is no
// previous instance of the saver.
TEST(Startup, HeadlessRunsAreDisplaysOfTheirOwn) {
  // Both programs share this runner and so its work directory, which leaves the display as what
  // keeps them apart.
  ProcessRunner runner;
  RunningProgram configuration = runner.Start({"/c"}, "hold 20000\nkey ESCAPE\n");
  RunResult saver = runner.Run({"/s"}, "wait 1000\nshot saver.png\nkey SPACE\n");
  EXPECT_EQ(saver.status, 0) << saver;
  // Status 0 alone would not prove a show, because a saver that quits without showing anything can
  // return it too. The screenshot does.
  EXPECT_TRUE(std::filesystem::exists(runner.workDirectory() / "saver.png"));
  EXPECT_EQ(saver.err, "");
  configuration.Terminate();
}

}  // namespace
}  // namespace win16
