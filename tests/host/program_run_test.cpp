// The headless host as the real program meets it: settings from the environment, the script
// checked before the module runs, screenshots on disk, and the end of the script.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/process_runner.h"

namespace win16 {
namespace {

constexpr std::string_view kScriptEnded =
    "the input script ended while the program was still running";

// Counts line ends, so a last line without one is not counted.
int LinesOf(const std::string& text) {
  return static_cast<int>(std::ranges::count(text, '\n'));
}

TEST(ProgramRun, ConfigurationWithoutAScriptEndsWith124AndOneLine) {
  ProcessRunner runner;
  // No script at all, unlike the empty one given further down.
  const RunResult result = runner.Run({}, std::nullopt);
  EXPECT_EQ(result.status, 124) << result;
  EXPECT_NE(result.err.find(kScriptEnded), std::string::npos) << result;
  EXPECT_EQ(LinesOf(result.err), 1) << result;
}

TEST(ProgramRun, AScriptThatDoesNotParseEndsWith2NamingItsLine) {
  ProcessRunner runner;
  // The same script goes in by file and by standard input. The text searched for starts at the
  // colon, which leaves out the name of the source, and the comment line counts towards the 3.
  for (const ScriptVia via : {ScriptVia::File, ScriptVia::StandardInput}) {
    const RunResult result =
        runner.Run({"/c"}, "wait 10\n# fine so far\nbounce 3\n", RunOptions{.scriptVia = via});
    EXPECT_EQ(result.status, 2) << result;
    EXPECT_NE(result.err.find(":3: unknown command 'bounce'"), std::string::npos) << result;
    EXPECT_EQ(LinesOf(result.err), 1) << result;
    // A profile file would show that the module had started before the script was checked.
    EXPECT_FALSE(runner.ReadProfile("control.ini")) << "the module ran";
  }
}

TEST(ProgramRun, ShotsTakeTheScreenFormatAndLandInTheWorkingDirectory) {
  ProcessRunner runner;
  const RunResult result =
      runner.Run({"/c"}, "wait 100\nshot screen.png\n", RunOptions{.screen = "320x200x24"});
  // Taking the shot does not end the program; the script runs out after it, hence 124 again.
  EXPECT_EQ(result.status, 124) << result;
  const RgbImage shot = runner.Shot("screen.png");
  EXPECT_EQ(shot.width, 320);
  EXPECT_EQ(shot.height, 200);
}

TEST(ProgramRun, ABadScreenFormatIsAHostError) {
  ProcessRunner runner;
  const RunResult result = runner.Run({"/c"}, "", RunOptions{.screen = "640x480x16"});
  // An accepted format would have run into the end of the empty script and given 124, so 2 shows
  // that the host stopped earlier.
  EXPECT_EQ(result.status, 2) << result;
  EXPECT_NE(result.err.find("WIN16_SCREEN"), std::string::npos) << result;
}

}  // namespace
}  // namespace win16
