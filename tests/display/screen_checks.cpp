/*
 * Compares screenshots with what should be on the screen, in two ways. For the module's pictures,
 * each sampled pixel is looked up, moved to the first picture's colours and allowed a small
 * difference. For the password dialog, its box is found on a reference image, its centred place
 * worked out, and the two compared exactly. A shot too small for the area gives false before a
 * pixel is read, so callers can simply poll again.
 */
#include "display/screen_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "password/password_encoding.h"
#include "support/png_reader.h"

namespace win16 {

// The largest difference in one channel: (10, 20, 30) and (12, 50, 30) are 30 apart.
int Distance(RgbColor a, RgbColor b) {
  return std::max(
      {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

bool AllBlack(const RgbImage& shot, std::optional<XArea> area) {
  const XArea within = area.value_or(XArea{0, 0, shot.width, shot.height});
  // An empty shot would pass the loops below without a sample, so width 0 counts as not black.
  if (shot.width < within.x + within.width || shot.height < within.y + within.height ||
      shot.width == 0) {
    return false;
  }
  for (int y = within.y; y < within.y + within.height; y += 4) {
    for (int x = within.x; x < within.x + within.width; x += 4) {
      if (shot.At(x, y) != kBlack) return false;
    }
  }
  return true;
}

RgbColor ThroughFirstPalette(RgbColor colour, const Picture& first) {
  RgbColor nearest = first.colours[0];
  int best = 1 << 30;
  for (const RgbColor& candidate : first.colours) {
    const int dr = colour.red - candidate.red, dg = colour.green - candidate.green,
              db = colour.blue - candidate.blue;
    const int distance = dr * dr + dg * dg + db * db;
    // Of equally near colours the first in the palette wins.
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

bool ShowsPicture(const RgbImage& shot, const Picture& picture, const Picture& first, POINT at,
                  const XArea& around) {
  if (shot.width < around.x + around.width || shot.height < around.y + around.height) return false;
  // Only the lines just outside the picture are checked, so it must lie at least one pixel inside
  // `around`.
  for (int x = around.x; x < around.x + around.width; x += 8) {
    if (shot.At(x, at.y - 1) != kBlack || shot.At(x, at.y + picture.height) != kBlack) return false;
  }
  for (int y = around.y; y < around.y + around.height; y += 8) {
    if (shot.At(at.x - 1, y) != kBlack || shot.At(at.x + picture.width, y) != kBlack) return false;
  }
  int samples = 0;
  int close = 0;
  for (int y = 0; y < picture.height; y += 6) {
    for (int x = 0; x < picture.width; x += 6) {
      const RgbColor expected = ThroughFirstPalette(picture.colours[picture.IndexAt(x, y)], first);
      ++samples;
      close += Distance(shot.At(at.x + x, at.y + y), expected) <= 24;
    }
  }
  // A 640 × 480 picture gives 107 × 80 = 8560 samples, of which 7704 must be close.
  return close >= samples * 9 / 10;
}

bool ShowsAnyPicture(const RgbImage& shot, const std::vector<Picture>& pictures, POINT at,
                     const XArea& around) {
  return std::any_of(pictures.begin(), pictures.end(), [&](const Picture& picture) {
    return ShowsPicture(shot, picture, pictures.front(), at, around);
  });
}

std::optional<RgbImage> PasswordDialogReference(int scale) {
  std::string error;
  const std::string name = scale == 1 ? "lock_enter_password" : "lock_enter_password_scale2";
  std::optional<RgbImage> reference = ReadPng(
      std::filesystem::path(BRINDLEMARK_SOURCE_DIR) / "tests/golden" / (name + ".png"), error);
  EXPECT_TRUE(reference) << error;
  return reference;
}

XArea DialogIn(const RgbImage& reference) {
  // The box starts inside out, so the first pixel that is not black sets all four sides; right and
  // bottom lie one past the last.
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
  return XArea{left, top, right - left, bottom - top};
}

// Halving each size apart matters for odd ones: 1024 and 301 give 512 - 150 = 362, not 361.
POINT CentredOn(const XArea& dialog, int screenWidth, int screenHeight) {
  return POINT{static_cast<SHORT>(screenWidth / 2 - dialog.width / 2),
               static_cast<SHORT>(screenHeight / 2 - dialog.height / 2)};
}

bool Shows(const RgbImage& shot, POINT at, const RgbImage& reference, const XArea& area) {
  if (shot.width < at.x + area.width || shot.height < at.y + area.height) return false;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      if (shot.At(at.x + x, at.y + y) != reference.At(area.x + x, area.y + y)) return false;
    }
  }
  return true;
}

std::string ProtectedProfile(const char* password) {
  char encoded[16];
  // Cuts the password at 15 characters and fills the rest with zeros; the encoding then works in
  // place.
  std::strncpy(encoded, password, sizeof encoded - 1);
  encoded[sizeof encoded - 1] = '\0';
  EncodePassword(encoded);
  return std::string("[ScreenSaver.Quorvellandine]\n=1\n") +
         "[ScreenSaver.Quorvella]\n=" + encoded + "\n";
}

}  // namespace win16
