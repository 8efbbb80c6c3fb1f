// The module's own resource script, compiled by the build, reaches the resource store exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "brindlemark_resources.h"
#include "support/file_text.h"
#include "support/platform_fixture.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

// Compares the resources built into the module with expected values kept apart from the script:
// this table for the strings, a local table for the dialog, and the files on disk for the icon and
// pictures. The first tests read ModuleResources() directly; the last loads the same strings
// through LoadString on a platform fixture. A deliberate change to a text in the script therefore
// has to be made here as well.
const StringEntry kStrings[] = {
    {1, "Quorvellandine"},
    {1001, "control.ini"},
    {1002, "ScreenSaver.Quorvellandine"},
    {1003, "Password"},
    {1004, "The values for New Password and Retype New Password do not match.\n\nTry again."},
    {1005, "Change Password"},
    {1006,
     "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then "
     "try again."},
    {1007, "ScreenSaver.Quorvellandine"},
    {1008,
     "Not enough memory to start Help.\n\nQuit one or more applications to increase available "
     "memory, and then try again."},
    {1009, "control.hlp"},
    {1010, "Seconds"},
    {1011, "Control Panel\\Screen Saver.Quorvellandine"},
    {1012, "Images"},
    {1013, "10"},
};

TEST(ModuleResources, StringTableIsExactlyTheModulesTexts) {
  const auto& strings = ModuleResources().strings;
  // Equal counts are asserted first because the loop indexes both tables together. Order matters
  // too: the same strings in another order would fail.
  ASSERT_EQ(strings.size(), std::size(kStrings));
  for (std::size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(strings[i].id, kStrings[i].id);
    EXPECT_EQ(strings[i].text, kStrings[i].text) << kStrings[i].id;
  }
}

TEST(ModuleResources, ConfigurationDialogIsExactlyTemplate2003) {
  const auto& dialogs = ModuleResources().dialogs;
  ASSERT_EQ(dialogs.size(), 1u);
  const DialogTemplate& dialog = dialogs[0];
  EXPECT_EQ(dialog.id, 2003);
  EXPECT_EQ(dialog.style, 0x90C800C4u);
  EXPECT_EQ(std::tuple(dialog.x, dialog.y, dialog.width, dialog.height),
            std::tuple(34, 32, 175, 62));
  EXPECT_EQ(dialog.caption, "Quorvellandine");
  EXPECT_EQ(dialog.fontPoints, 8);
  EXPECT_EQ(dialog.fontFace, "MS Sans Serif");
  // The controls are matched by position, not by id, since two of the static texts share the id
  // -1.
  struct Control {
    SHORT id;
    const char* className;
    const char* text;
    SHORT x, y, width, height;
    DWORD style;
  } expected[] = {
      {-1, "static", "Delay between Images:", 13, 15, 76, 8, 0x50020000},
      {1001, "edit", "", 93, 13, 24, 12, 0x50810080},
      {-1, "static", "seconds", 121, 15, 28, 8, 0x50020000},
      {1, "button", "OK", 19, 40, 56, 15, 0x50030001},
      {2, "button", "Cancel", 97, 40, 56, 15, 0x50010000},
  };
  ASSERT_EQ(dialog.items.size(), std::size(expected));
  for (std::size_t i = 0; i < dialog.items.size(); ++i) {
    const DialogItem& item = dialog.items[i];
    const Control& want = expected[i];
    EXPECT_EQ(std::tuple(item.id, item.className, item.text, item.x, item.y, item.width,
                         item.height, item.style),
              std::tuple(want.id, std::string(want.className), std::string(want.text), want.x,
                         want.y, want.width, want.height, want.style))
        << "control " << i + 1;
  }
}

// Every file resource holds its file's bytes, and every such file the module ships is in it.
TEST(ModuleResources, IconAndPicturesAreTheFilesBytes) {
  std::filesystem::path resources = std::filesystem::path(BRINDLEMARK_SOURCE_DIR) / "resources";
  // A resource type is given either by number, as {14, ""}, or by name, as {0, "DIB"}; both parts
  // are compared in the search below.
  struct File {
    ResourceKey type;
    WORD id;
    std::filesystem::path path;
  };
  std::vector<File> files = {{{14, ""}, 100, resources / "icon100.ico"}};
  for (WORD id = 200; id <= 209; ++id) {
    files.push_back(
        {{0, "DIB"}, id, resources / "pictures" / ("picture" + std::to_string(id) + ".bmp")});
  }
  // Counts the files found both on disk and in the module, for the comparison with the module's
  // total at the end.
  std::size_t present = 0;
  for (const File& file : files) {
    std::optional<std::string> bytes = ReadFileText(file.path);
    const RawResource* found = nullptr;
    for (const RawResource& raw : ModuleResources().raw) {
      if (raw.type.id == file.type.id && raw.type.name == file.type.name &&
          raw.name.id == file.id) {
        found = &raw;
      }
    }
    // File and resource must be both there or both missing. A picture absent from disk is accepted
    // as long as the module has none either.
    EXPECT_EQ(found != nullptr, bytes.has_value()) << file.path;
    if (!found || !bytes) continue;
    ++present;
    EXPECT_EQ(std::string(found->bytes.begin(), found->bytes.end()), *bytes) << file.path;
  }
  // With each expected file matched once, a larger total means the module holds a resource that is
  // not expected here, or the same one twice.
  EXPECT_EQ(ModuleResources().raw.size(), present);
}

using ModuleStoreTest = PlatformTest;

TEST_F(ModuleStoreTest, EveryStringLoadsWholeThroughTheInstance) {
  for (const StringEntry& entry : kStrings) {
    // The buffer is larger than the longest text with its terminator, so nothing is cut and the
    // returned length, which leaves out the terminator, can equal the text's size.
    char buffer[256];
    EXPECT_EQ(LoadString(platform().instance(), entry.id, buffer, sizeof buffer),
              static_cast<int>(entry.text.size()));
    EXPECT_EQ(std::string(buffer), entry.text);
  }
}

}  // namespace
}  // namespace win16
