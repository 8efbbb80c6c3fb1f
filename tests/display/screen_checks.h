// What the real-display tests look for in a screenshot: black, and the module's pictures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display/module_pictures.h"
#include "host/png_image.h"
#include "host/x/x_monitors.h"
#include "win16/types.h"

namespace win16 {

constexpr RgbColor kBlack{0, 0, 0};

int Distance(RgbColor a, RgbColor b);

// Whether the shot is all black, within `area` when one is given (sampled every 4 pixels).
bool AllBlack(const RgbImage& shot, std::optional<XArea> area = std::nullopt);

// Every picture is shown through the first one's colours: each pixel takes the nearest of them.
RgbColor ThroughFirstPalette(RgbColor colour, const Picture& first);

// Whether `shot` shows `picture` at `at`, black all round within `around`. The screen's 8-bit
// system palette holds 236 of the first picture's colours besides its own 20, so a little
// difference passes.
bool ShowsPicture(const RgbImage& shot, const Picture& picture, const Picture& first, POINT at,
                  const XArea& around);

// Whether `shot` shows any of `pictures` at `at`.
bool ShowsAnyPicture(const RgbImage& shot, const std::vector<Picture>& pictures, POINT at,
                     const XArea& around);

// The headless host's picture of the enter-password dialog with six characters typed, at the
// look's scale of 1 or 2; nullopt, and a failure of the current test, when it cannot be read.
std::optional<RgbImage> PasswordDialogReference(int scale = 1);

// Where the dialog lies on the reference: all that is not black.
XArea DialogIn(const RgbImage& reference);

// Where a dialog of that size lies centred on a screen, by the dialog's own rule: half the
// screen less half the dialog, toward zero.
POINT CentredOn(const XArea& dialog, int screenWidth, int screenHeight);

// Whether `shot` shows at `at` what the reference shows in `area`, pixel for pixel.
bool Shows(const RgbImage& shot, POINT at, const RgbImage& reference, const XArea& area);

// A control.ini that protects the saver with `password`.
std::string ProtectedProfile(const char* password);

}  // namespace win16
