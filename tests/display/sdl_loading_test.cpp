// SDL2 comes into a run only when the run shows the screen through it: the dialog on a desktop
// loads the SDL host module (and SDL with it), saver mode on X and headless runs never do. What
// a running program has loaded is read from its memory map.
#include <signal.h>

#include <fstream>
#include <sstream>

#include "display/program_on_display.h"
#include "display/screen_checks.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// The files of the shared objects mapped into process `pid`, each once.
std::set<std::string> MappedLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t path = line.find('/');
    if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
      files.insert(line.substr(path));
    }
  }
  return files;
}

// The mapped files that are SDL2 or the SDL host module.
std::vector<std::string> SdlLibraries(pid_t pid) {
  std::vector<std::string> sdl;
  for (const std::string& file : MappedLibraries(pid)) {
    const std::string name = fs::path(file).filename().string();
    if (name.starts_with("libSDL2") || name == fs::path(BRINDLEMARK_SDL_HOST).filename()) {
      sdl.push_back(file);
    }
  }
  return sdl;
}

std::string Lines(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += "  " + file + "\n";
  return text;
}

using SdlLoading = ProgramDisplayTest;

TEST_F(SdlLoading, SaverModeOnXLoadsNoSdl) {
  RunningProgram saver = Start({"/s"});
  // Black over the whole screen: start-up is over and the host shows the saver's window.
  ASSERT_TRUE(PollUntil([&] { return AllBlack(x().Screenshot()); }))
      << "the screen never turned black";
  ASSERT_FALSE(MappedLibraries(saver.pid()).empty()) << "the saver's memory map cannot be read";
  EXPECT_EQ(Lines(SdlLibraries(saver.pid())), "");
  EXPECT_EQ(saver.Terminate().status, 128 + SIGTERM);
}

TEST_F(SdlLoading, TheDialogOpensThroughTheSdlHostModule) {
  RunningProgram dialog = Start({"/c"});
  ASSERT_FALSE(WindowsTitled("Quorvellandine").empty()) << "the dialog never opened";
  const std::vector<std::string> sdl = SdlLibraries(dialog.pid());
  EXPECT_NE(std::find(sdl.begin(), sdl.end(), fs::canonical(BRINDLEMARK_SDL_HOST).string()),
            sdl.end())
      << "mapped:\n"
      << Lines(sdl);
  EXPECT_TRUE(std::any_of(sdl.begin(), sdl.end(), [](const std::string& file) {
    return file.find("libSDL2") != std::string::npos;
  })) << Lines(sdl);
}

TEST(SdlLoadingHeadless, AHeadlessRunLoadsNoSdl) {
  ProcessRunner runner;
  // Once the screenshot is written the program runs on, holding, until it is ended.
  const fs::path shot = runner.workDirectory() / "shown.png";
  RunningProgram saver =
      runner.Start({"/s"}, "wait 1500\nshot " + shot.string() + "\nhold 20000\n");
  ASSERT_TRUE(PollUntil([&] { return fs::exists(shot); })) << "the screenshot never came";
  ASSERT_FALSE(MappedLibraries(saver.pid()).empty()) << "the saver's memory map cannot be read";
  EXPECT_EQ(Lines(SdlLibraries(saver.pid())), "");
}

}  // namespace
}  // namespace win16
