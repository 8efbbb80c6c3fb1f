// Configuration mode through the program, as a user drives the dialog with keys and mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/golden.h"
#include "support/process_runner.h"

namespace win16 {
namespace {

// Drives the configuration dialog by running the whole program with a command line and a script of
// keystrokes, then reads back control.ini to see what was stored. Stored builds the profile text
// both for the setup before a run and for the comparison after it. The runs here are expected to
// end with status 1 whether the dialog was accepted or cancelled, so only the profile tells the
// two apart. Tables of cases use a new ProcessRunner per case, so that no stored value reaches the
// next one.
const std::string kSection = "[ScreenSaver.Quorvella]\n";

std::string Stored(const std::string& value) {
  return kSection + "Seconds=" + value + "\n";
}

class ConfigurationTest : public ::testing::Test {
 protected:
  RunResult Configure(const std::string& script, std::vector<std::string> arguments = {"/c"}) {
    return runner_.Run(arguments, script);
  }
  std::optional<std::string> Settings() { return runner_.ReadProfile("control.ini"); }

  ProcessRunner runner_;
};

TEST_F(ConfigurationTest, OpensForEveryCommandLineThatIsNoSaverSwitch) {
  // A lone /s is missing from the list, but /s beside an empty argument is in it: that too must
  // open the dialog.
  const std::vector<std::vector<std::string>> commandLines = {
      {"/c"}, {"-C"}, {"c"}, {}, {"/s", ""}, {"", "/s"}, {"/s1"}, {"/c:5"}, {"/x"}};
  for (const auto& arguments : commandLines) {
    ProcessRunner runner;
    RunResult result = runner.Run(arguments, "key RETURN\n");
    EXPECT_EQ(result.status, 1) << result;
    // No profile exists before the run, so 10 is the delay shown when nothing is stored.
    EXPECT_EQ(runner.ReadProfile("control.ini"), Stored("10"))
        << (arguments.empty() ? "(empty)" : arguments[0]);
  }
}

TEST_F(ConfigurationTest, OkRewritesWhatTheDialogShowed) {
  struct Case {
    std::string stored;
    std::string written;
  };
  // Stored numbers follow C notation: 0x1E is 16 + 14 = 30 and 010 is octal 8. A value that is no
  // number, or is empty, gives 30, not the 10 used when nothing is stored.
  const Case cases[] = {
      {"0x1E", "30"}, {"010", "8"}, {"word", "30"}, {"", "30"}, {"65535", "65535"}};
  for (const Case& entry : cases) {
    ProcessRunner runner;
    runner.WriteProfile("control.ini", Stored(entry.stored));
    RunResult result = runner.Run({"/c"}, "key RETURN\n");
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_EQ(runner.ReadProfile("control.ini"), Stored(entry.written)) << entry.stored;
  }
}

TEST_F(ConfigurationTest, TypingReplacesTheShownDelay) {
  struct Case {
    std::string typed;
    std::string written;
  };
  // Typed text is read as decimal, so 00012 gives 12 where a stored 010 gives 8. 65535 is the
  // largest delay kept; 65536 and words give 0.
  const Case cases[] = {
      {"65535", "65535"}, {"65536", "0"}, {"soon", "0"}, {"7", "7"}, {"00012", "12"}};
  for (const Case& entry : cases) {
    ProcessRunner runner;
    RunResult result = runner.Run({"/c"}, "type " + entry.typed + "\nkey RETURN\n");
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_EQ(runner.ReadProfile("control.ini"), Stored(entry.written)) << entry.typed;
  }
}

TEST_F(ConfigurationTest, CancelWritesNothing) {
  // The comment line, the CRLF ends and the hex value would not survive a rewrite in the form
  // Stored expects, so equal bytes show that the file was left alone.
  const std::string before = "; kept as it is\r\n[ScreenSaver.Quorvella]\r\nSeconds=0x1E\r\n";
  const std::vector<std::string> scripts = {
      "type 99\nkey ESCAPE\n",
      "type 99\nkey TAB\nkey TAB\nkey SPACE\n",
      "type 99\nkey alt+F4\n",
  };
  for (const std::string& script : scripts) {
    ProcessRunner runner;
    runner.WriteProfile("control.ini", before);
    RunResult result = runner.Run({"/c"}, script);
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_EQ(runner.ReadProfile("control.ini"), before) << script;
  }
  // With no profile to begin with, cancelling must not create one either.
  ProcessRunner untouched;
  EXPECT_EQ(untouched.Run({"/c"}, "key ESCAPE\n").status, 1);
  EXPECT_EQ(untouched.ReadProfile("control.ini"), std::nullopt);
}

TEST_F(ConfigurationTest, TabReachesOkAndSpacePressesIt) {
  RunResult result = Configure("type 25\nkey TAB\nkey SPACE\n");
  EXPECT_EQ(result.status, 1) << result;
  EXPECT_EQ(Settings(), Stored("25"));
}

TEST_F(ConfigurationTest, ShiftTabGoesBackwards) {
  // From the edit field backwards: Cancel, then OK.
  RunResult result = Configure("type 25\nkey shift+TAB\nkey shift+TAB\nkey SPACE\n");
  EXPECT_EQ(result.status, 1) << result;
  EXPECT_EQ(Settings(), Stored("25"));
}

TEST_F(ConfigurationTest, F1ChangesNothing) {
  RunResult result = Configure("shot before.png\nkey F1\nshot after.png\nkey RETURN\n");
  EXPECT_EQ(result.status, 1) << result;
  const RgbImage before = runner_.Shot("before.png");
  // The two shots must agree in every pixel, so F1 may not open a window or move the focus
  // visibly. The RETURN afterwards shows that the dialog still answers.
  EXPECT_EQ(before.bytes, runner_.Shot("after.png").bytes);
  EXPECT_EQ(Settings(), Stored("10"));
}

TEST_F(ConfigurationTest, TheDialogLooksAsOnTheDesktop) {
  // A stored delay fixes the number shown in the edit field, which is part of the compared
  // picture.
  runner_.WriteProfile("control.ini", Stored("25"));
  RunResult result = Configure("shot dialog.png\nkey ESCAPE\n");
  ASSERT_EQ(result.status, 1) << result;
  EXPECT_TRUE(WindowsMatchGolden(runner_.Shot("dialog.png"), "configuration_dialog"));
}

}  // namespace
}  // namespace win16
