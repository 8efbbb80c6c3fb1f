// Tessera, the second saver on the frame, through its program: the spin control changing the
// number in its dialog, the password set there locking the show, and the show itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/file_text.h"
#include "support/golden.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

// The status of a run whose script ended with the program still open. For the show tests it is the
// expected result, because their scripts take pictures and do not close the saver.
constexpr int kStillRunning = 124;
// The upper and lower half of the spin control beside the number.
const std::string kOnUpperArrow = "moveto 201 0 -4\n";
// The sign of the last number picks the half, -4 above and 4 below. Both strings end with a
// newline, so that further steps can be appended directly.
const std::string kOnLowerArrow = "moveto 201 0 4\n";

// A test's runs share one runner, so what one run writes to control.ini is there for the next, as
// the password test needs. The framework builds a new fixture for each test, so nothing passes
// between tests.
class TesseraTest : public ::testing::Test {
 protected:
  // A missing file reads as empty text, so a search in it fails as an ordinary check instead of
  // touching an empty optional.
  std::string Settings() const { return runner_.ReadProfile("control.ini").value_or(""); }
  // The tiles on the screen: cells of 40 pixels whose middle is not black.
  int TilesShown(const RgbImage& image) {
    int tiles = 0;
    for (int y = 20; y < image.height; y += 40) {
      for (int x = 20; x < image.width; x += 40) {
        // Three bytes a pixel, row after row. On a screen 160 wide the pixel at x 60, y 20 starts
        // at byte (20 * 160 + 60) * 3 = 9780.
        const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
        if (image.bytes[at] != 0 || image.bytes[at + 1] != 0 || image.bytes[at + 2] != 0) ++tiles;
      }
    }
    return tiles;
  }

  // Every run is of tessera, on the default screen unless `screen` says otherwise.
  static RunOptions Tessera(std::optional<std::string> screen = "640x480x8") {
    RunOptions options;
    // Without a program set here the runner starts brindlemark, as the startup tests do.
    options.program = TESSERA_EXE;
    options.screen = std::move(screen);
    return options;
  }

  ProcessRunner runner_;
};

// The number starts as the stored setting held to 1-99, the spin control and typing change it,
// and OK writes it held to the same bounds.
TEST_F(TesseraTest, TheNumberComesFromTheSettingOrTheSpinControlAndOkWritesItWithinItsBounds) {
  struct Case {
    const char* what;
    std::string stored;  // Tenths before the dialog, none when empty
    std::string steps;
    const char* written;
  };
  const Case cases[] = {
      {"a stored number above 99", "500", "", "99"},
      {"a stored text without a number keeps the default", "abc", "", "5"},
      // Leading zeros make it octal: 40 bytes take "0...05" and cut the 7.
      {"a stored text cut to the 39 characters its buffer holds", std::string(38, '0') + "57", "",
       "5"},
      {"a click on the upper half", "", kOnUpperArrow + "click left\n", "6"},
      {"a click on the lower half", "", kOnLowerArrow + "click left\n", "4"},
      {"a right click, a page up", "", kOnUpperArrow + "click right\n", "15"},
      {"a second's hold on the upper half", "",
       kOnUpperArrow + "press left\nwait 1000\nrelease left\n", "23"},
      {"held up, stopped at 99", "95", kOnUpperArrow + "press left\nwait 1000\nrelease left\n",
       "99"},
      {"held down, stopped at 1", "", kOnLowerArrow + "press left\nwait 1000\nrelease left\n", "1"},
      {"Shift-click up jumps to 99", "", kOnUpperArrow + "keydown SHIFT\nclick left\nkeyup SHIFT\n",
       "99"},
      {"Shift-click down jumps to 1", "42",
       kOnLowerArrow + "keydown SHIFT\nclick left\nkeyup SHIFT\n", "1"},
      {"a right click on the lower half, a page down", "42", kOnLowerArrow + "click right\n", "32"},
      {"Shift-right-click up takes the upper preset", "",
       kOnUpperArrow + "keydown SHIFT\nclick right\nkeyup SHIFT\n", "50"},
      {"Shift-right-click down takes the lower preset", "",
       kOnLowerArrow + "keydown SHIFT\nclick right\nkeyup SHIFT\n", "10"},
      {"a click with no number in the field starts from the setting", "42",
       "type x\n" + kOnUpperArrow + "click left\n", "43"},
      {"150 typed is held to 99", "", "type 150\n", "99"},
      {"-5 typed is held to 1", "", "type -5\n", "1"},
  };
  for (const Case& c : cases) {
    runner_.WriteProfile("control.ini", "[ScreenSaver.Tessera]\n" +
                                            (c.stored.empty() ? "" : "Tenths=" + c.stored + "\n"));
    const RunResult result = runner_.Run({"/c"}, "wait 10\n" + c.steps + "key RETURN\n", Tessera());
    EXPECT_EQ(result.status, 1) << c.what << "\n" << result;
    EXPECT_NE(Settings().find(std::string("Tenths=") + c.written + "\n"), std::string::npos)
        << c.what << "\n"
        << Settings();
    EXPECT_NE(Settings().find("Protected=0\n"), std::string::npos) << c.what;
  }
}

TEST_F(TesseraTest, TheDialogLooksLikeItsReferenceAndCancelWritesNothing) {
  // The picture is taken before the click, so it shows the untouched default. The click then gives
  // Escape a change to throw away.
  const RunResult result = runner_.Run(
      {"/c"}, "wait 10\nshot dialog.png\n" + kOnUpperArrow + "click left\nkey ESCAPE\n", Tessera());
  EXPECT_EQ(result.status, 1) << result;
  EXPECT_TRUE(MatchesGolden(runner_.Shot("dialog.png"), "tessera_dialog"));
  EXPECT_EQ(runner_.ReadProfile("control.ini"), std::nullopt);
}

TEST_F(TesseraTest, APasswordSetInTheDialogLocksTheShowInAnyLetterCase) {
  const RunResult set =
      runner_.Run({"/c"},
                  "wait 10\nmoveto 203\nclick left\ntype Tiles\nkey TAB\ntype Tiles\nkey RETURN\n"
                  "moveto 202\nclick left\nkey RETURN\n",
                  Tessera());
  EXPECT_EQ(set.status, 1) << set;
  EXPECT_NE(Settings().find("Protected=1\n"), std::string::npos) << Settings();
  EXPECT_NE(Settings().find("Password="), std::string::npos) << Settings();
  EXPECT_EQ(Settings().find("Tiles"), std::string::npos) << "the password is stored encoded";
  const RunResult reopened = runner_.Run({"/c"}, "wait 10\nkey RETURN\n", Tessera());
  EXPECT_EQ(reopened.status, 1) << reopened;
  EXPECT_NE(Settings().find("Protected=1\n"), std::string::npos) << "the box shows the flag stored";

  const RunResult wrong =
      runner_.Run({"/s"},
                  "wait 50\nkey SPACE\nwait 10\nshot asked.png\ntype tile\nkey RETURN\nwait 10\n"
                  "shot notice.png\nkey RETURN\nwait 10\nshot back.png\n",
                  Tessera());
  EXPECT_EQ(wrong.status, kStillRunning) << wrong;
  EXPECT_GT(TilesShown(runner_.Shot("notice.png")), 0) << "the notice shows over the show";

  const RunResult right =
      runner_.Run({"/s"}, "wait 50\nkey SPACE\ntype tILES\nkey RETURN\n", Tessera());
  EXPECT_EQ(right.status, 0) << right;
}

// Protection with no password stored would let any entry close the show: OK says so and the
// dialog stays open (Return takes the notice away, Escape then cancels), the flag unwritten.
// A password of one letter is enough.
TEST_F(TesseraTest, ProtectionWithoutAStoredPasswordIsRefusedWithANotice) {
  const RunResult refused = runner_.Run(
      {"/c"},
      "wait 10\nmoveto 202\nclick left\nkey RETURN\nshot notice.png\nkey RETURN\nkey ESCAPE\n",
      Tessera());
  EXPECT_EQ(refused.status, 1) << refused;
  EXPECT_TRUE(MatchesGolden(runner_.Shot("notice.png"), "tessera_no_password"));
  EXPECT_EQ(Settings().find("Protected=1"), std::string::npos) << Settings();

  const RunResult allowed =
      runner_.Run({"/c"},
                  "wait 10\nmoveto 203\nclick left\ntype T\nkey TAB\ntype T\nkey RETURN\n"
                  "moveto 202\nclick left\nkey RETURN\n",
                  Tessera());
  EXPECT_EQ(allowed.status, 1) << allowed;
  EXPECT_NE(Settings().find("Protected=1\n"), std::string::npos) << Settings();
}

// With help found no message box comes, so two Escapes close both dialogs.
TEST_F(TesseraTest, HelpOnTheChangePasswordDialogFindsTheHelpPageBesideTheProgram) {
  // Control 109 is the help button of the inner dialog. A message box would use up one of the two
  // Escapes and leave the configuration dialog open at the end of the script, giving 124 instead
  // of 1.
  const RunResult result = runner_.Run(
      {"/c"}, "wait 10\nmoveto 203\nclick left\nmoveto 109\nclick left\nkey ESCAPE\nkey ESCAPE\n",
      Tessera());
  EXPECT_EQ(result.status, 1) << result;
}

TEST_F(TesseraTest, TilesComeEveryTenthsUntilTheScreenIsFullThenStartAgain) {
  runner_.WriteProfile("control.ini", "[ScreenSaver.Tessera]\nTenths=2\n");
  // Tenths=2 is one tile every 200 milliseconds. At 1000 there are five; at 2400 there are twelve,
  // which fill the 4 by 3 cells; the thirteenth step, at 2600, starts over with a single tile.
  const RunResult result = runner_.Run(
      {"/s"}, "wait 1000\nshot five.png\nwait 1400\nshot full.png\nwait 200\nshot again.png\n",
      Tessera("160x120x8"));  // 4 x 3 cells
  EXPECT_EQ(result.status, kStillRunning) << result;
  EXPECT_EQ(TilesShown(runner_.Shot("five.png")), 5);
  EXPECT_EQ(TilesShown(runner_.Shot("full.png")), 12);
  EXPECT_EQ(TilesShown(runner_.Shot("again.png")), 1);
}

// What the platform cannot make leaves out what needs it. The frame's help filter and the
// configuration dialog take the first two procedure instances.
TEST_F(TesseraTest, WhatCannotBeMadeLeavesOutWhatNeedsIt) {
  struct Case {
    const char* what;
    const char* faults;
    const char* mode;
    std::string script;
    int status;
  };
  const Case cases[] = {
      {"no instance for the change-password dialog: Set Password opens nothing", "ProcInstance:2",
       "/c", "wait 10\nmoveto 203\nclick left\nkey ESCAPE\n", 1},
      {"no spin control class: no dialog", "RegisterClass", "/c", "wait 10\n", 1},
      {"no timer: no show", "SetTimer", "/s", "wait 1000\n", 0},
  };
  for (const Case& c : cases) {
    RunOptions options = Tessera();
    options.environment.emplace_back("WIN16_FAULTS", c.faults);
    const RunResult result = runner_.Run({c.mode}, c.script, options);
    EXPECT_EQ(result.status, c.status) << c.what << "\n" << result;
  }
}

// Without its palette the tiles take the nearest colours the screen has: none turns black.
TEST_F(TesseraTest, WithoutItsPaletteEveryTileStillShows) {
  RunOptions options = Tessera();
  options.environment.emplace_back("WIN16_FAULTS", "CreatePalette");
  const RunResult result = runner_.Run({"/s"}, "wait 60000\nshot show.png\n", options);
  EXPECT_EQ(result.status, kStillRunning) << result;
  EXPECT_EQ(TilesShown(runner_.Shot("show.png")), 120);
}

// --tenths takes the stored pace's place for the run, and the file stays as it was.
TEST_F(TesseraTest, TheTenthsOptionSetsThePaceAndLeavesTheFileAlone) {
  runner_.WriteProfile("control.ini", "[ScreenSaver.Tessera]\nTenths=9\n");
  const RunResult result =
      runner_.Run({"--tenths=2", "/s"}, "wait 1000\nshot five.png\n", Tessera("160x120x8"));
  EXPECT_EQ(result.status, kStillRunning) << result;
  EXPECT_EQ(TilesShown(runner_.Shot("five.png")), 5);
  EXPECT_EQ(Settings(), "[ScreenSaver.Tessera]\nTenths=9\n");
}

// A saver on the platform speaks as itself: its host errors and script lines are its own.
TEST_F(TesseraTest, ItsErrorLinesNameIt) {
  RunResult badScreen = runner_.Run({"/s"}, "key SPACE\n", Tessera("640x480x7"));
  EXPECT_EQ(badScreen.status, 2) << badScreen;
  // The beginning alone is checked, so the wording of the screen error stays free; the line for
  // the ended script is compared in full below.
  EXPECT_TRUE(badScreen.err.starts_with("tessera: ")) << badScreen;
  RunResult scriptEnded = runner_.Run({"/s"}, "wait 10\n", Tessera());
  EXPECT_EQ(scriptEnded.status, 124) << scriptEnded;
  EXPECT_EQ(scriptEnded.err,
            "tessera: the input script ended while the program was still running\n");
}

// A minute shows every colour of the tiles.
TEST_F(TesseraTest, TheShowLooksLikeItsReference) {
  const RunResult result = runner_.Run({"/s"}, "wait 60000\nshot show.png\n", Tessera());
  EXPECT_EQ(result.status, kStillRunning) << result;
  const RgbImage shot = runner_.Shot("show.png");
  EXPECT_EQ(TilesShown(shot), 120) << "one every half second by default";
  EXPECT_TRUE(MatchesGolden(shot, "tessera_show"));
  RunOptions later = Tessera();
  later.ticks = 12345;
  runner_.Run({"/s"}, "wait 60000\nshot later.png\n", later);
  EXPECT_NE(runner_.Shot("later.png").bytes, shot.bytes) << "the start's tick count seeds the show";
}

// A copy of the program in a folder without its help page: help is found in the XDG data
// folders, and where it is not there the module's own message box says so, which then takes the
// first Escape.
TEST_F(TesseraTest, HelpIsFoundThroughTheDataFoldersOrTheModuleSaysItCannotStart) {
  TempDir folder("help");
  const std::filesystem::path program = folder / "brindlemark-tessera";
  std::filesystem::copy_file(TESSERA_EXE, program);
  RunOptions options = Tessera();
  options.program = program;
  options.environment = {
      {"XDG_DATA_HOME", (folder / "home").string()},
      {"XDG_DATA_DIRS", (folder / "local").string() + ":" + (folder / "system").string()}};
  const std::string help = "wait 10\nmoveto 203\nclick left\nmoveto 109\nclick left\n";

  const RunResult missing =
      runner_.Run({"/c"}, help + "shot failed.png\nkey ESCAPE\nkey ESCAPE\n", options);
  EXPECT_EQ(missing.status, kStillRunning) << "the configuration dialog is still open\n" << missing;
  EXPECT_TRUE(MatchesGolden(runner_.Shot("failed.png"), "tessera_help_failed"));

  std::filesystem::create_directories(folder / "system/win16/help");
  WriteFileText(folder / "system/win16/help/tessera.html", "<p>help</p>");
  const RunResult found = runner_.Run({"/c"}, help + "key ESCAPE\nkey ESCAPE\n", options);
  EXPECT_EQ(found.status, 1) << found;
}

}  // namespace
}  // namespace win16
