// `cmake --install` of the build, as a packager runs it: into a staging folder (DESTDIR) under a
// prefix, then checked with the tools that read what it installs.
#include <png.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gdi/ico_file.h"
#include "support/command.h"
#include "support/file_text.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// A prefix that exists nowhere, so that a file put outside it stands out.
const fs::path kPrefix = "/opt/brindlemark-install-test";
// These sizes give both the expected icon paths and the images to check. 32, 64, 128 and 256 are
// compared pixel by pixel; 16, 22, 24 and 48 are checked for their dimensions alone.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Reads one name a line from a list in the build folder, so a new program needs no change here. If
// the list cannot be read the result is empty, which the file test rejects before it compares
// anything.
std::vector<std::string> InstalledPrograms() {
  std::istringstream lines(
      ReadFileText(fs::path(BRINDLEMARK_BUILD_DIR) / "installed_programs.txt").value_or(""));
  std::vector<std::string> programs;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) programs.push_back(line);
  }
  return programs;
}

// Paths are relative to the prefix, the SDL host module's included. A set makes the comparison
// independent of the order in which the folder walk meets the files.
std::set<std::string> ExpectedFiles() {
  std::set<std::string> files = {
      "share/man/man6/brindlemark.6",
      "share/man/man6/brindlemark-tessera.6",
      "share/man/man1/brindlemark-pictures.1",
      "share/applications/brindlemark.desktop",
      "share/applications/brindlemark-tessera.desktop",
      "share/applications/screensavers/brindlemark.desktop",
      "share/applications/screensavers/brindlemark-tessera.desktop",
      "share/xscreensaver/config/brindlemark.xml",
      "share/xscreensaver/config/brindlemark-tessera.xml",
      "share/metainfo/org.brindlemark.Brindlemark.metainfo.xml",
      "share/win16/help/tessera.html",
      BRINDLEMARK_SDL_HOST_INSTALLED,
  };
  for (const std::string& program : InstalledPrograms()) files.insert("bin/" + program);
  for (int size : kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    files.insert("share/icons/hicolor/" + folder + "/apps/brindlemark.png");
  }
  return files;
}

// The set's sorted order lets the found and expected lists in a failure message be compared line
// by line.
std::string Lines(const std::set<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += "  " + file + "\n";
  return text;
}

// Pixels are stored row after row without padding, four bytes each in the order red, green, blue,
// alpha.
struct RgbaPng {
  int width = 0;
  int height = 0;
  std::vector<png_byte> bytes;
  // x and y must lie inside the image. With a width of 32, pixel (3, 2) starts at byte (2 * 32 +
  // 3) * 4 = 268.
  const png_byte* At(int x, int y) const { return bytes.data() + (y * width + x) * 4; }
};

// Uses libpng's two-step simplified reader: the first call reads the header, the second decodes
// the pixels. A failure in either gives nullopt.
std::optional<RgbaPng> ReadRgbaPng(const fs::path& file) {
  png_image image{};
  // libpng refuses the structure unless its version is set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return std::nullopt;
  // The first call leaves the file's own format here. Overwriting it makes libpng convert palette
  // or grey images to RGBA, and must come before PNG_IMAGE_SIZE, which computes the buffer size
  // from this field.
  image.format = PNG_FORMAT_RGBA;
  RgbaPng png{int(image.width), int(image.height), std::vector<png_byte>(PNG_IMAGE_SIZE(image))};
  // A row stride of 0 means tightly packed rows, which At() relies on.
  if (png_image_finish_read(&image, nullptr, png.bytes.data(), 0, nullptr) == 0) {
    return std::nullopt;
  }
  return png;
}

// The WIN16_* variables of the README's table of host settings, so that the manual page
// keeps up with them.
std::vector<std::string> ReadmeVariables() {
  std::istringstream lines(
      ReadFileText(fs::path(BRINDLEMARK_SOURCE_DIR) / "README.md").value_or(""));
  std::vector<std::string> variables;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("| `WIN16_")) continue;
    // The name starts at index 3, after the bar, the blank and the backquote. For WIN16_DISPLAY
    // the closing backquote is at 16, so 16 - 3 = 13 characters are taken.
    variables.push_back(line.substr(3, line.find('`', 3) - 3));
  }
  return variables;
}

// The tests share one staging tree and one install result through static members, so a test that
// changes the tree must restore it before it ends.
class InstallTest : public ::testing::Test {
 protected:
  // One installation for every test of the program: it takes a second or two.
  static void SetUpTestSuite() {
    stage_ = new TempDir("install");
    // DESTDIR is put in front of the prefix, so the files land in the staging folder while the
    // prefix that cmake is given stays the final one.
    install_ = new CommandResult(
        RunCommand({"cmake", "--install", BRINDLEMARK_BUILD_DIR, "--prefix", kPrefix.string()},
                   {{"DESTDIR", stage_->path().string()}}));
  }
  static void TearDownTestSuite() {
    delete install_;
    delete stage_;
  }
  // A fatal failure here keeps the test body from running, so a failed installation is reported
  // with cmake's output and not as a series of missing files.
  void SetUp() override { ASSERT_EQ(install_->status, 0) << install_->out << install_->err; }

  static fs::path Installed(const std::string& file) {
    // relative_path() drops the leading slash. Joining an absolute path would discard the staging
    // folder and point at the real /opt; for the same reason `file` must be relative.
    return stage_->path() / kPrefix.relative_path() / file;
  }
  static fs::path Stage() { return stage_->path(); }

 private:
  static TempDir* stage_;
  static CommandResult* install_;
};

TempDir* InstallTest::stage_ = nullptr;
CommandResult* InstallTest::install_ = nullptr;

TEST_F(InstallTest, PutsExactlyItsFilesUnderThePrefixInDestdir) {
  // Without this check an empty list would show up as unexpected files in bin, and the permission
  // loop at the end would check nothing.
  ASSERT_FALSE(InstalledPrograms().empty()) << "the build names no installed program";
  std::set<std::string> found;
  std::set<std::string> outside;
  const fs::path prefix = Stage() / kPrefix.relative_path();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Stage())) {
    // Folders themselves are not compared, so an empty one goes unnoticed.
    if (entry.is_directory()) continue;
    // The prefix has two components, so a file at etc/x in the stage becomes ../../etc/x and is
    // told by its leading "..", while one inside becomes, say, bin/brindlemark.
    const fs::path relative = entry.path().lexically_relative(prefix);
    if (relative.empty() || *relative.begin() == "..") {
      outside.insert(entry.path().lexically_relative(Stage()).string());
    } else {
      found.insert(relative.string());
    }
  }
  EXPECT_TRUE(outside.empty()) << "installed outside the prefix:\n" << Lines(outside);
  const std::set<std::string> expected = ExpectedFiles();
  EXPECT_EQ(found, expected) << "installed:\n" << Lines(found) << "expected:\n" << Lines(expected);
  for (const std::string& program : InstalledPrograms()) {
    // The bit for others is the one that matters, since the people who run an installed program
    // are usually not its owner.
    const fs::perms permissions = fs::status(Installed("bin/" + program)).permissions();
    EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none) << program;
  }
}

// The installed program finds its own SDL host module from its own folder, wherever the prefix
// lies: without a display named, the module loads and then says so. Without the module the run
// ends at once with the file named.
TEST_F(InstallTest, TheInstalledProgramOpensItsSdlHostModule) {
  ProcessRunner runner;
  RunOptions options;
  options.program = Installed("bin/brindlemark");
  // Both display variables are left without a value, so that a desktop session around the test run
  // cannot supply a display and keep the program from reaching the expected message.
  options.environment = {
      {"WIN16_DISPLAY", "sdl"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  const RunResult opened = runner.Run({"/c"}, std::nullopt, options);
  EXPECT_EQ(opened.status, 2) << opened;
  EXPECT_EQ(opened.err,
            "brindlemark: display: none is named: neither DISPLAY nor WAYLAND_DISPLAY is set\n")
      << opened;

  const fs::path module = Installed(BRINDLEMARK_SDL_HOST_INSTALLED);
  const fs::path aside = module.string() + ".aside";
  // The module is renamed, not deleted, because later tests share the tree. It is put back before
  // the expectations on the second run are checked, and both runs use the same options, so the
  // module is their one difference.
  fs::rename(module, aside);
  const RunResult missing = runner.Run({"/c"}, std::nullopt, options);
  fs::rename(aside, module);
  EXPECT_EQ(missing.status, 2) << missing;
  // The program prints the module's path in normal form, hence lexically_normal(). What follows
  // the prefix comes from the loader, so it is searched for the reason and not compared whole.
  EXPECT_TRUE(missing.err.starts_with("brindlemark: SDL host " +
                                      module.lexically_normal().string() + ": cannot be loaded: "))
      << missing;
  EXPECT_NE(missing.err.find("No such file"), std::string::npos) << missing;
}

// Each page renders without warnings and covers what a user looks for; brindlemark's, which the
// others refer to, every variable of the README's table too.
TEST_F(InstallTest, ManualPagesRenderWithoutWarnings) {
  if (!OnPath("man")) GTEST_SKIP() << "man is not installed (scripts/bootstrap.sh installs man-db)";
  struct Page {
    const char* file;
    std::vector<std::string> topics;
  };
  std::vector<std::string> saverTopics = {"-window-id",       "-root",        "PASSWORD PROTECTION",
                                          "control.ini",      "xscreensaver", "xautolock",
                                          "mate-screensaver", "EXIT STATUS"};
  std::vector<std::string> brindlemarkTopics = saverTopics;
  brindlemarkTopics.push_back("--delay");
  const std::vector<std::string> variables = ReadmeVariables();
  // If the table's layout changed, ReadmeVariables() could return nothing and the page would pass
  // without being checked for a single variable.
  EXPECT_GE(variables.size(), 5u) << "the README's table of host settings was not found";
  brindlemarkTopics.insert(brindlemarkTopics.end(), variables.begin(), variables.end());
  std::vector<std::string> tesseraTopics = saverTopics;
  tesseraTopics.push_back("--tenths");
  const Page pages[] = {
      {"share/man/man6/brindlemark.6", brindlemarkTopics},
      {"share/man/man6/brindlemark-tessera.6", tesseraTopics},
      {"share/man/man1/brindlemark-pictures.1", {"make", "--fill", "sheet", "EXIT STATUS"}},
  };
  for (const Page& entry : pages) {
    // -l renders the given file instead of searching the installed manuals. cat stands in for a
    // pager that would wait for keys, and the fixed width makes line breaks repeatable: a topic
    // with a blank, such as EXIT STATUS, matches only when it is on one line.
    const CommandResult page =
        RunCommand({"man", "--warnings", "-l", Installed(entry.file).string()},
                   {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}});
    EXPECT_EQ(page.status, 0) << entry.file << ": " << page.err;
    // Warnings go to standard error and need not change the exit status, so both are checked.
    EXPECT_EQ(page.err, "") << entry.file << ": man's warnings";
    for (const std::string& topic : entry.topics) {
      EXPECT_NE(page.out.find(topic), std::string::npos)
          << entry.file << " says nothing of " << topic;
    }
  }
}

// Lets the settings dialog write a profile, then looks for the section name it used in the manual
// page. Renaming the section in the program alone makes this fail.
TEST_F(InstallTest, ManualPageNamesTheSectionThatTheDialogWrites) {
  ProcessRunner runner;
  ASSERT_EQ(runner.Run({"/c"}, "wait 100\ntype 7\nkey RETURN\n").status, 1);
  const std::string settings = runner.ReadProfile("control.ini").value_or("");
  // The section header is taken to be the first line of the profile. If nothing was written the
  // string is empty and the next assertion stops the test.
  const std::string section = settings.substr(0, settings.find('\n'));
  ASSERT_TRUE(section.starts_with("[")) << settings;
  const std::string page = ReadFileText(Installed("share/man/man6/brindlemark.6")).value_or("");
  // This searches the page's source, not its rendering: the header must stand alone after a .B
  // macro, so a longer name that begins the same way does not match.
  EXPECT_NE(page.find(".B " + section + "\n"), std::string::npos)
      << "the manual page does not name " << section;
}

TEST_F(InstallTest, DesktopEntriesValidateAndStartTheInstalledProgram) {
  if (!OnPath("desktop-file-validate")) {
    GTEST_SKIP() << "desktop-file-validate is not installed "
                    "(scripts/bootstrap.sh installs desktop-file-utils)";
  }
  // The entries must name the program's final place, so the path is built from the prefix and not
  // from Installed(). A staging path that leaked into Exec would fail below.
  const std::string program = (kPrefix / "bin/brindlemark").string();
  const std::string tessera = (kPrefix / "bin/brindlemark-tessera").string();
  struct Entry {
    const char* file;
    const char* name;
    std::string exec;
  };
  for (const Entry& entry : {
           Entry{"share/applications/brindlemark.desktop", "Brindlemark", program + " /c"},
           Entry{"share/applications/screensavers/brindlemark.desktop", "Brindlemark",
                 program + " -root"},
           Entry{"share/applications/brindlemark-tessera.desktop", "Tessera", tessera + " /c"},
           Entry{"share/applications/screensavers/brindlemark-tessera.desktop", "Tessera",
                 tessera + " -root"},
       }) {
    const fs::path file = Installed(entry.file);
    const CommandResult check = RunCommand({"desktop-file-validate", file.string()});
    EXPECT_EQ(check.status, 0) << entry.file << ":\n" << check.out << check.err;
    // The validator can report warnings and still exit with 0, so its output is searched as well.
    EXPECT_EQ(check.out.find("error:"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("warning:"), std::string::npos) << check.out;
    const std::string text = ReadFileText(file).value_or("");
    // The line ends on both sides pin the whole line: GenericName= or a longer name does not
    // match.
    EXPECT_NE(text.find(std::string("\nName=") + entry.name + "\n"), std::string::npos)
        << entry.file;
    EXPECT_NE(text.find("\nExec=" + entry.exec + "\n"), std::string::npos) << text;
  }
}

// Compares the installed PNG files with the icon in the source tree, decoded by the project's own
// ReadIcoFile.
TEST_F(InstallTest, IconsAreTheModulesIconAtEachSize) {
  const std::optional<std::string> ico =
      ReadFileText(fs::path(BRINDLEMARK_SOURCE_DIR) / "resources/icon100.ico");
  ASSERT_TRUE(ico);
  const std::optional<IconImage> icon =
      ReadIcoFile(std::span(reinterpret_cast<const BYTE*>(ico->data()), ico->size()));
  ASSERT_TRUE(icon);
  for (int size : kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const std::optional<RgbaPng> png =
        ReadRgbaPng(Installed("share/icons/hicolor/" + folder + "/apps/brindlemark.png"));
    ASSERT_TRUE(png) << folder;
    // The dimensions are asserted before any pixel is read, which keeps the coordinates below
    // within the decoded buffer.
    ASSERT_EQ(png->width, size);
    ASSERT_EQ(png->height, size);
    // At whole multiples of 32 every pixel of the icon becomes a sharp square.
    if (size % IconImage::kSize != 0) continue;
    const int scale = size / IconImage::kSize;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Dividing first maps each square of scale by scale pixels to one icon pixel. At size 64
        // the scale is 2, so (5, 3) gives 3 / 2 * 32 + 5 / 2 = 34, as do (4, 2), (5, 2) and (4,
        // 3).
        const int index = y / scale * IconImage::kSize + x / scale;
        const png_byte* pixel = png->At(x, y);
        // Under a transparent pixel the colour bytes do not matter, so alpha alone is compared.
        // Every other kind must be fully opaque in the icon's own colour.
        if (icon->kinds[index] == IconPixel::Transparent) {
          ASSERT_EQ(pixel[3], 0) << folder << " at " << x << "," << y;
          continue;
        }
        const RGBQUAD& color = icon->colors[index];
        ASSERT_EQ(pixel[3], 255) << folder << " at " << x << "," << y;
        // RGBQUAD keeps blue first and the PNG buffer red first, so the channels are compared by
        // name. ASSERT stops at the first wrong pixel instead of reporting up to 65536 of them.
        ASSERT_EQ(pixel[0], color.rgbRed) << folder << " at " << x << "," << y;
        ASSERT_EQ(pixel[1], color.rgbGreen) << folder << " at " << x << "," << y;
        ASSERT_EQ(pixel[2], color.rgbBlue) << folder << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace win16
