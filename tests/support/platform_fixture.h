// A fresh platform for an in-process test: the headless host on a chosen screen, the module
// (the real one or a changed copy), and a temporary profile directory removed at the end.
// The test drives input exactly as a script does, appending lines as it goes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/context.h"
#include "host/headless/headless_host.h"
#include "host/png_image.h"
#include "support/golden.h"
#include "support/temp_dir.h"

namespace win16 {

struct PlatformSetup {
  ScreenFormat screen{640, 480, 8};
  DWORD startTicks = 0;
  std::optional<ModuleDefinition> module;  // the real module when none is given
  int scale = 1;                           // of the look, as a scaled desktop's (Host::Scale)
};

// Starts the platform on construction and stops it on destruction. A script that runs out
// while the platform waits for input throws ScriptEnded.
class TestPlatform {
 public:
  explicit TestPlatform(PlatformSetup setup = {});
  ~TestPlatform();
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  HINSTANCE instance() const { return instance_; }
  HeadlessHost& host() const { return *host_; }
  Surface& screen() const { return host_->Screen(); }

  // Script lines run when the platform next waits for input with an empty queue.
  void Append(std::string_view script) const { host_->Append(script); }
  // Runs the message loop, translating and dispatching, while `script` lasts: true when the
  // script ran out, false when the loop ended with WM_QUIT first.
  bool RunMessageLoop(std::string_view script) const;
  DWORD Ticks() const { return host_->Ticks(); }

  const std::filesystem::path& profileDirectory() const { return profiles_.path(); }
  // A profile file's bytes; nullopt when it does not exist.
  std::optional<std::string> ReadProfile(std::string_view fileName) const;
  void WriteProfile(std::string_view fileName, std::string_view contents) const;

  RgbImage Screenshot() const { return ToRgbImage(host_->Screen()); }
  // Compares the part of the screen that `window` covers with tests/golden/<name>.png.
  ::testing::AssertionResult WindowMatchesGolden(HWND window, std::string_view name,
                                                 GoldenTolerance tolerance = {}) const;

 private:
  TempDir profiles_{"profiles"};
  HeadlessHost* host_;
  HINSTANCE instance_;
};

// The fixture form: every test starts on a fresh default platform; Restart changes the setup.
class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() : platform_(std::in_place) {}
  void Restart(PlatformSetup setup) {
    platform_.reset();
    platform_.emplace(std::move(setup));
  }
  TestPlatform& platform() { return *platform_; }

 private:
  std::optional<TestPlatform> platform_;
};

}  // namespace win16
