// The lock on a real display: the password dialog drawn over the full-screen saver, centred,
// its field masked, and the right password ending the saver.
#include <algorithm>
#include <cstring>
#include <string>

#include "display/program_on_display.h"
#include "password/password_encoding.h"
#include "support/png_reader.h"

namespace win16 {
namespace {

constexpr RgbColor kBlack{0, 0, 0};

struct Area {
  int left, top, width, height;
};

// Where the dialog lies on the headless host's reference: all that is not black.
Area DialogIn(const RgbImage& reference) {
  int left = reference.width, top = reference.height, right = 0, bottom = 0;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      if (reference.At(x, y) == kBlack) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  return Area{left, top, right - left, bottom - top};
}

// Whether `shot` shows at `at` what the reference shows in `area`, pixel for pixel.
bool Shows(const RgbImage& shot, POINT at, const RgbImage& reference, const Area& area) {
  if (shot.width != kXScreenWidth || shot.height != kXScreenHeight) return false;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      if (shot.At(at.x + x, at.y + y) != reference.At(area.left + x, area.top + y)) return false;
    }
  }
  return true;
}

class LockOnDisplay : public ProgramDisplayTest {};

// The reference is the headless host's picture of the same dialog with six characters typed.
TEST_F(LockOnDisplay, TheDialogCentredAndMaskedAndTheRightPasswordCloses) {
  std::string error;
  const std::optional<RgbImage> reference = ReadPng(
      std::filesystem::path(BRINDLEMARK_SOURCE_DIR) / "tests/golden/lock_enter_password.png",
      error);
  ASSERT_TRUE(reference) << error;
  const Area dialog = DialogIn(*reference);
  // Centred by the dialog's own rule: half the screen less half the dialog, toward zero.
  const POINT at{static_cast<SHORT>(kXScreenWidth / 2 - dialog.width / 2),
                 static_cast<SHORT>(kXScreenHeight / 2 - dialog.height / 2)};

  char encoded[16];
  std::strcpy(encoded, "Secret");
  EncodePassword(encoded);
  runner.WriteProfile("control.ini", std::string("[ScreenSaver.Quorvellandine]\n=1\n") +
                                         "[ScreenSaver.Quorvella]\n=" + encoded + "\n");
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

}  // namespace
}  // namespace win16
