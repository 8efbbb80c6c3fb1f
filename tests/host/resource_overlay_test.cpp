// The resource overlay as start-up reads it: which files replace the module's resources, which
// are skipped and why, and when the module keeps its own pictures whole.
#include "startup/resource_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "kernel/resource_names.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// The result is dereferenced unchecked, so an id passed here needs a picture<id>.bmp in the source
// tree's resources/pictures folder.
std::string CommittedPicture(int id) {
  return *ReadFileText(fs::path(BRINDLEMARK_SOURCE_DIR) / "resources" / "pictures" /
                       ("picture" + std::to_string(id) + ".bmp"));
}

// These arrays are told apart by address: a test that expects a built-in picture to survive
// compares data() with the array itself, which also shows that the bytes were not copied.
const BYTE kBuiltIn200[] = {'o', 'w', 'n', '0'};
const BYTE kBuiltIn201[] = {'o', 'w', 'n', '1'};

// Holds pictures 200 and 201 but no 202, so that a folder can both replace a picture and add one
// the module lacks. String 1007 has no file in these tests and shows that untouched entries stay.
ModuleDefinition SmallModule() {
  ModuleDefinition module{"TEST", "SCRNSAVE:  Test", 0x030A, {}, {}};
  module.resources.strings = {{1013, "10"}, {1007, "Test"}};
  module.resources.raw = {{ResourceKey{0, "DIB"}, ResourceKey{200, {}}, kBuiltIn200},
                          {ResourceKey{0, "DIB"}, ResourceKey{201, {}}, kBuiltIn201}};
  return module;
}

// Returns a view, not a copy, of the first raw resource whose type and name both match, and an
// empty span if there is none.
std::span<const BYTE> DibBytes(const ModuleDefinition& module, WORD id) {
  for (const RawResource& raw : module.resources.raw) {
    if (ResourceKeyMatches(raw.type, "DIB") && ResourceKeyMatches(raw.name, MAKEINTRESOURCE(id))) {
      return raw.bytes;
    }
  }
  return {};
}

// The fallback "(none)" makes a lost string show up in the failure message as such.
std::string Text(const ModuleDefinition& module, UINT id) {
  for (const StringEntry& entry : module.resources.strings) {
    if (entry.id == id) return entry.text;
  }
  return "(none)";
}

// Both texts must stand in the same notice; the file named in one and the reason given in another
// do not count.
bool Mentions(const std::vector<std::string>& notices, const std::string& file,
              const std::string& reason) {
  return std::ranges::any_of(notices, [&](const std::string& notice) {
    return notice.find(file) != std::string::npos && notice.find(reason) != std::string::npos;
  });
}

TEST(ResourceOverlay, ReplacesTheModulesResourcesOfTheSameIdAndSkipsBadFilesWithALineEach) {
  TempDir folder("overlay");
  std::string picture = CommittedPicture(203);
  WriteFileText(folder / "DIB-200.bmp", picture);
  // Prefix and extension are in the other case here, and 202 is not in SmallModule, so this one
  // file covers case-blind names and an added picture.
  WriteFileText(folder / "dib-202.BMP", CommittedPicture(204));
  WriteFileText(folder / "STRING-1013.txt", "3\n");
  // One byte short of the whole picture, the smallest cut that must be noticed.
  WriteFileText(folder / "DIB-201.bmp", picture.substr(0, picture.size() - 1));
  WriteFileText(folder / "DIB-204.bmp", "JFIF, not a bitmap");
  // The content is a good bitmap; the leading zero in the id alone gets the file refused.
  WriteFileText(folder / "DIB-0205.bmp", picture);
  fs::create_directory(folder / "DIB-206.bmp");
  WriteFileText(folder / "sources.txt", "not a resource, not reported\n");

  ResourceOverlay overlay = ReadResourceOverlay(SmallModule(), {folder.path(), true});

  ASSERT_TRUE(overlay.used);
  // Pictures 200 and 202 count; the string replaced by STRING-1013.txt does not.
  EXPECT_EQ(overlay.pictures, 2);
  std::span<const BYTE> first = DibBytes(overlay.module, 200);
  EXPECT_EQ(std::string(first.begin(), first.end()), picture);
  EXPECT_EQ(DibBytes(overlay.module, 202).size(), CommittedPicture(204).size());
  EXPECT_EQ(DibBytes(overlay.module, 201).data(), kBuiltIn201) << "a bad file keeps the built-in";
  EXPECT_TRUE(DibBytes(overlay.module, 204).empty());
  // The file holds "3\n", so the line end must be dropped on the way into the string table.
  EXPECT_EQ(Text(overlay.module, 1013), "3");
  EXPECT_EQ(Text(overlay.module, 1007), "Test");
  // One line each for 201, 204, 0205 and 206. The exact count also proves that sources.txt is
  // passed over without a line.
  EXPECT_EQ(overlay.notices.size(), 4u);
  EXPECT_TRUE(Mentions(overlay.notices, "DIB-201.bmp", "truncated"));
  EXPECT_TRUE(Mentions(overlay.notices, "DIB-204.bmp", "not a bitmap file"));
  EXPECT_TRUE(Mentions(overlay.notices, "DIB-0205.bmp", "not a resource file name"));
  EXPECT_TRUE(Mentions(overlay.notices, "DIB-206.bmp", "not a regular file"));
  EXPECT_EQ(PictureSetInUse(overlay), "2 pictures from " + folder.path().string());
}

// Picture 200 decides for the whole folder: with it cut to 2000 bytes, the good picture 201 and
// the good string 1013 must be left out too, so that the two sets are never mixed.
TEST(ResourceOverlay, WithoutAUsableFirstPictureTheModuleKeepsAllItsOwnResources) {
  TempDir folder("overlay");
  std::string picture = CommittedPicture(203);
  WriteFileText(folder / "DIB-200.bmp", picture.substr(0, 2000));
  WriteFileText(folder / "DIB-201.bmp", picture);
  WriteFileText(folder / "STRING-1013.txt", "2");

  ResourceOverlay overlay = ReadResourceOverlay(SmallModule(), {folder.path(), false});

  EXPECT_FALSE(overlay.used);
  EXPECT_EQ(DibBytes(overlay.module, 200).data(), kBuiltIn200);
  EXPECT_EQ(DibBytes(overlay.module, 201).data(), kBuiltIn201);
  EXPECT_EQ(Text(overlay.module, 1013), "10");
  // One notice gives the fault of the file, the other names the folder and says what is used in
  // its place.
  EXPECT_EQ(overlay.notices.size(), 2u);
  EXPECT_TRUE(Mentions(overlay.notices, "DIB-200.bmp", "truncated"));
  EXPECT_TRUE(Mentions(overlay.notices, folder.path().string(), "built-in pictures are used"));
  EXPECT_EQ(PictureSetInUse(overlay), "built-in");
}

TEST(ResourceOverlay, AMissingDefaultFolderIsQuietAndAMissingNamedOneIsSaid) {
  TempDir parent("overlay");
  // The same absent path is read both ways, so the flag alone makes the difference between no
  // notice and one.
  for (bool named : {false, true}) {
    ResourceOverlay overlay = ReadResourceOverlay(SmallModule(), {parent / "absent", named});
    EXPECT_FALSE(overlay.used);
    EXPECT_EQ(overlay.notices.size(), named ? 1u : 0u);
  }
}

TEST(ResourceOverlay, TheFolderComesFromTheSettingElseTheProgramsDataFolder) {
  struct Case {
    const char* resources;
    const char* dataHome;
    const char* home;
    fs::path folder;
    bool named;
  };
  // The rows go down the order of choice: the setting itself, then the data folder, then the
  // folder below the home directory. Only the first sets named, and only there is the path taken
  // as it stands, with no program name appended.
  const Case cases[] = {
      {"/mine", "/data", "/home/u", "/mine", true},
      {"", "/data", "/home/u", "/data/brindlemark/pictures", false},
      {nullptr, nullptr, "/home/u", "/home/u/.local/share/brindlemark/pictures", false},
  };
  for (const Case& entry : cases) {
    // Being static, this pointer can be read in the lambda without a capture, which keeps the
    // lambda convertible to a plain function pointer. It must be set before OverlayFolder is
    // called.
    static const Case* current;
    current = &entry;
    OverlayLocation location = OverlayFolder(
        [](const char* name) -> const char* {
          // Wrapping the name in a string_view makes == compare characters; on two char pointers
          // it would compare addresses.
          std::string_view asked(name);
          if (asked == "WIN16_RESOURCES") return current->resources;
          if (asked == "XDG_DATA_HOME") return current->dataHome;
          return asked == "HOME" ? current->home : nullptr;
        },
        "brindlemark");
    EXPECT_EQ(location.folder, entry.folder);
    EXPECT_EQ(location.named, entry.named);
  }
}

}  // namespace
}  // namespace win16
