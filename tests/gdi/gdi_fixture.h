// A platform on a small in-memory screen that records what GDI presents, with helpers to open
// display contexts over chosen visible rectangles and to read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "gdi/display_dc.h"
#include "win16/windows.h"

namespace win16 {

class RecordingHost final : public Host {
 public:
  RecordingHost(int width, int height, int bitsPerPixel, int scale)
      : screen_(width, height, bitsPerPixel), scale_(scale) {}
  Surface& Screen() override { return screen_; }
  int Scale() const override { return scale_; }
  DWORD Ticks() override { return 0; }
  std::optional<HostEvent> NextEvent(std::optional<DWORD>) override { return std::nullopt; }
  void Present(const RECT& changed) override { presented.push_back(changed); }
  void MoveCursor(POINT) override {}
  void ShowPointer(bool) override {}
  void TopLevelWindowsChanged(std::span<const TopLevelWindow>) override {}
  bool ShowHelp(const HelpRequest&) override { return true; }
  void Beep() override {}

  std::vector<RECT> presented;

 private:
  Surface screen_;
  int scale_;
};

class GdiFixture : public ::testing::Test {
 protected:
  void TearDown() override { StopPlatform(); }

  // A fresh platform on a width × height screen of `bitsPerPixel`, all pixels 0 and nothing
  // presented yet; `scale` is the host's (Host::Scale).
  void Start(int width, int height, int bitsPerPixel, int scale = 1);
  RecordingHost& Host() { return *host_; }
  Surface& Screen() { return host_->Screen(); }

  // A display context whose logical (0, 0) is at `origin` and that draws only in `visible`.
  HDC OpenScreen(POINT origin, std::vector<RECT> visible);
  // A display context over the whole screen.
  HDC OpenScreen();

  // The colour a person sees at screen point (x, y).
  COLORREF ScreenColor(int x, int y) const;
  // The screen points whose colour is `color`, as a count.
  int CountScreen(COLORREF color) const;
  // The screen as rows of characters: '.' black, '#' white, 'r' red, 'b' blue, '?' other.
  std::string Picture() const;

 private:
  RecordingHost* host_ = nullptr;
};

}  // namespace win16
