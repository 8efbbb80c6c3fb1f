// The lock on a real display: the password dialog drawn over the full-screen saver, centred,
// its field masked, and the right password ending the saver.
#include <filesystem>
#include <fstream>
#include <string>

#include "display/program_on_display.h"
#include "display/screen_checks.h"

namespace win16 {
namespace {

class LockOnDisplay : public ProgramDisplayTest {
 protected:
  // Starts the protected saver and types six characters after a key: the dialog shows centred
  // as the headless host draws it at the look's `scale`, and the right password ends the saver.
  void ExpectTheDialogThenUnlock(int scale) {
    const std::optional<RgbImage> reference = PasswordDialogReference(scale);
    ASSERT_TRUE(reference);
    const XArea dialog = DialogIn(*reference);
    const POINT at = CentredOn(dialog, kXScreenWidth, kXScreenHeight);
    runner.WriteProfile("control.ini", ProtectedProfile("Secret"));
    x().Xdotool({"mousemove", "400", "300"});
    RunningProgram saver = Start({"/s"});
    ASSERT_TRUE(PollUntil([&] {
      const RgbImage shot = x().Screenshot();
      return shot.width == kXScreenWidth && shot.At(0, 0) == kBlack;
    })) << "the saver never covered the screen";

    x().Xdotool({"key", "space"});
    x().Xdotool({"type", "secret"});
    EXPECT_TRUE(PollUntil([&] { return Shows(x().Screenshot(), at, *reference, dialog); }))
        << "the dialog with six stars in its field never showed at " << at.x << ", " << at.y;

    x().Xdotool({"key", "Return"});
    const std::optional<RunResult> ended = saver.WaitFor(kProgramEndLimit);
    ASSERT_TRUE(ended) << "the right password did not end the saver";
    EXPECT_EQ(ended->status, 0) << *ended;
  }
};

// The reference is the headless host's picture of the same dialog with six characters typed.
TEST_F(LockOnDisplay, TheDialogCentredAndMaskedAndTheRightPasswordCloses) {
  ExpectTheDialogThenUnlock(1);
}

// On a desktop scaled for a dense screen the dialog over the show is drawn at that scale.
TEST_F(LockOnDisplay, OnADesktopOfXftDpi192TheDialogIsTwiceAsLarge) {
  const std::filesystem::path resources = runner.workDirectory() / "resources";
  std::ofstream(resources) << "Xft.dpi: 192\n";
  ASSERT_EQ(x().Run({"xrdb", "-merge", resources.string()}).status, 0);
  ExpectTheDialogThenUnlock(2);
}

}  // namespace
}  // namespace win16
