// The resource overlay as start-up reads it: which files replace the module's resources, which
// are skipped and why, and when the module keeps its own pictures whole.
#include "startup/resource_overlay.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "kernel/resource_names.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// Reads one of the project's real pictures from the source tree, so 203 gives
// resources/pictures/picture203.bmp. The tests store these under other ids, which lets them tell a
// file's bytes from the module's own.
std::string CommittedPicture(int id) {
  return *ReadFileText(fs::path(BRINDLEMARK_SOURCE_DIR) / "resources" / "pictures" /
                       ("picture" + std::to_string(id) + ".bmp"));
}

// Picture 203 is 640 × 480, so it fits this screen exactly; one row less and it is refused, as a
// later test shows.
constexpr DibSize kScreen{640, 480};

// Not bitmaps, just recognisable bytes with a fixed address. The tests compare data() with these
// arrays, which shows that the module kept its own resource and not merely an equal one.
const BYTE kBuiltIn200[] = {'o', 'w', 'n', '0'};
const BYTE kBuiltIn201[] = {'o', 'w', 'n', '1'};

// The module before any overlay. It has pictures 200 and 201 but not 202 or 204, so a test can
// tell a replaced picture from an added one, and its count "10" differs from the counts the tests
// write.
ModuleDefinition SmallModule() {
  ModuleDefinition module{"TEST", "SCRNSAVE:  Test", 0x030A, {}, {}};
  module.resources.strings = {{1013, "10"}, {1007, "Test"}, {1001, "control.ini"}};
  module.resources.raw = {{ResourceKey{0, "DIB"}, ResourceKey{200, {}}, kBuiltIn200},
                          {ResourceKey{0, "DIB"}, ResourceKey{201, {}}, kBuiltIn201}};
  return module;
}

// Gives the bytes of the first "DIB" resource with this id. An id the module lacks gives an empty
// span, so the tests read empty() as "no such picture". The span owns nothing: the overlay must
// outlive it.
std::span<const BYTE> DibBytes(const ModuleDefinition& module, WORD id) {
  for (const RawResource& raw : module.resources.raw) {
    if (ResourceKeyMatches(raw.type, "DIB") && ResourceKeyMatches(raw.name, MAKEINTRESOURCE(id))) {
      return raw.bytes;
    }
  }
  return {};
}

// The "(none)" for an absent id keeps a missing string apart from one that is present but blank.
std::string Text(const ModuleDefinition& module, UINT id) {
  for (const StringEntry& entry : module.resources.strings) {
    if (entry.id == id) return entry.text;
  }
  return "(none)";
}

// Both parts must stand in the same notice. A file named in one line and the reason given in
// another does not pass.
bool Mentions(const std::vector<std::string>& notices, const std::string& file,
              const std::string& reason) {
  return std::ranges::any_of(notices, [&](const std::string& notice) {
    return notice.find(file) != std::string::npos && notice.find(reason) != std::string::npos;
  });
}

// The count file says 3, which covers ids 200 to 202. Of these 200 is replaced, 202 is added and
// 201 stays built in because its file is bad, so one bad file does not undo the good ones as long
// as picture 200 is usable.
TEST(ResourceOverlay, ReplacesTheModulesResourcesOfTheSameIdAndSkipsBadFilesWithALineEach) {
  TempDir folder("overlay");
  std::string picture = CommittedPicture(203);
  WriteFileText(folder / "DIB-200.bmp", picture);
  // The name is in the other case on purpose: prefix and extension are matched without regard to
  // case.
  WriteFileText(folder / "dib-202.BMP", CommittedPicture(204));
  // The line end must not reach the string, which is expected as "3" below.
  WriteFileText(folder / "STRING-1013.txt", "3\n");
  // A single missing byte is enough for a file to count as truncated.
  WriteFileText(folder / "DIB-201.bmp", picture.substr(0, picture.size() - 1));
  WriteFileText(folder / "DIB-204.bmp", "JFIF, not a bitmap");
  // The picture itself is good and only the name is at fault: an id with a leading zero is not
  // accepted as 205.
  WriteFileText(folder / "DIB-0205.bmp", picture);
  fs::create_directory(folder / "DIB-206.bmp");
  WriteFileText(folder / "sources.txt", "not a resource, not reported\n");

  ResourceOverlay overlay = ReadResourceOverlay(SmallModule(), {folder.path(), true}, kScreen);

  ASSERT_TRUE(overlay.used);
  // Counts the files taken, 200 and 202, and neither the 3 of the count file nor the built-in 201.
  EXPECT_EQ(overlay.pictures, 2);
  std::span<const BYTE> first = DibBytes(overlay.module, 200);
  EXPECT_EQ(std::string(first.begin(), first.end()), picture);
  EXPECT_EQ(DibBytes(overlay.module, 202).size(), CommittedPicture(204).size());
  EXPECT_EQ(DibBytes(overlay.module, 201).data(), kBuiltIn201) << "a bad file keeps the built-in";
  EXPECT_TRUE(DibBytes(overlay.module, 204).empty());
  EXPECT_EQ(Text(overlay.module, 1013), "3");
  EXPECT_EQ(Text(overlay.module, 1007), "Test");
  // One line each for 201, 204, 0205 and 206. A fifth would mean that sources.txt, whose name does
  // not look like a resource, was reported too.
  EXPECT_EQ(overlay.notices.size(), 4u);
  EXPECT_TRUE(Mentions(overlay.notices, "DIB-201.bmp", "truncated"));
  EXPECT_TRUE(Mentions(overlay.notices, "DIB-204.bmp", "not a bitmap file"));
  EXPECT_TRUE(Mentions(overlay.notices, "DIB-0205.bmp", "not a resource file name"));
  EXPECT_TRUE(Mentions(overlay.notices, "DIB-206.bmp", "not a regular file"));
  EXPECT_EQ(PictureSetInUse(overlay), "2 pictures from " + folder.path().string());
}

// Picture 200 decides for the whole folder. Picture 201 and the count are good here, yet both are
// dropped with it, so the module never shows a mixture that starts with its own first picture.
TEST(ResourceOverlay, WithoutAUsableFirstPictureTheModuleKeepsAllItsOwnResources) {
  TempDir folder("overlay");
  std::string picture = CommittedPicture(203);
  WriteFileText(folder / "DIB-200.bmp", picture.substr(0, 2000));
  WriteFileText(folder / "DIB-201.bmp", picture);
  WriteFileText(folder / "STRING-1013.txt", "2");

  ResourceOverlay overlay = ReadResourceOverlay(SmallModule(), {folder.path(), false}, kScreen);

  EXPECT_FALSE(overlay.used);
  EXPECT_EQ(DibBytes(overlay.module, 200).data(), kBuiltIn200);
  EXPECT_EQ(DibBytes(overlay.module, 201).data(), kBuiltIn201);
  EXPECT_EQ(Text(overlay.module, 1013), "10");
  // One line says what is wrong with the file, the other what follows from it for the folder.
  EXPECT_EQ(overlay.notices.size(), 2u);
  EXPECT_TRUE(Mentions(overlay.notices, "DIB-200.bmp", "truncated"));
  EXPECT_TRUE(Mentions(overlay.notices, folder.path().string(), "built-in pictures are used"));
  EXPECT_EQ(PictureSetInUse(overlay), "built-in");
}

// A whole bitmap file of 8 bits a pixel, two colours, run-length encoded with `data`.
std::string Rle8File(int width, int height, std::vector<BYTE> data) {
  // File header, info header and two palette entries of 4 bytes make 62 bytes, all zero, so each
  // field not set below is 0. The run-length data starts right after them.
  std::string file(14 + 40 + 8, '\0');
  // Copies the low bytes of the value, which needs a little-endian host, the byte order of the
  // file format itself.
  auto put = [&](std::size_t at, DWORD value, std::size_t bytes) {
    std::memcpy(file.data() + at, &value, bytes);
  };
  file[0] = 'B';
  file[1] = 'M';
  // The data is not appended yet, so file.size() is still 62: with the two bytes of kEndOfBitmap
  // the file's size becomes 64. The next line relies on the same for the offset of the data.
  put(2, static_cast<DWORD>(file.size() + data.size()), 4);
  put(10, static_cast<DWORD>(file.size()), 4);
  put(14, 40, 4);
  put(18, static_cast<DWORD>(width), 4);
  // A positive height means rows from the bottom up, the only order run-length data may have.
  put(22, static_cast<DWORD>(height), 4);
  put(26, 1, 2);
  put(28, 8, 2);
  put(30, BI_RLE8, 4);
  put(34, static_cast<DWORD>(data.size()), 4);
  // The number of colours must be given: 0 would mean a full palette of 256 entries, and only 8
  // bytes are there.
  put(46, 2, 4);
  // The second palette entry, at 14 + 40 + 4, is white. The first stays black from the zero fill.
  put(58, 0x00FFFFFF, 4);
  file.append(data.begin(), data.end());
  return file;
}

// The escape 0 followed by 1 ends the bitmap. Alone it is complete data for a picture of any size,
// since pixels that no run reaches may be left out.
const std::vector<BYTE> kEndOfBitmap = {0, 1};

// The folder and the picture files must be the user's own and writable by nobody else, none a
// link: a file another account can write could put its own picture (a fake desktop) in front
// of the lock. One line names what is not so, and the module keeps all its own pictures.
TEST(ResourceOverlay, AFolderOrPictureOthersMayWriteOrALinkIsRefusedWithALine) {
  struct Case {
    const char* name;
    // Breaks one thing in a folder that is otherwise good, so the refusal can only come from that.
    // Only the link case uses `elsewhere`.
    std::function<void(const fs::path& folder, const fs::path& elsewhere)> spoil;
    const char* named;  // the file the line names, relative to the folder ("" the folder)
    const char* reason;
  };
  using fs::perms;
  const Case cases[] = {
      {"folder writable by its group",
       [](const fs::path& folder, const fs::path&) { fs::permissions(folder, perms(0770)); }, "",
       "others than its owner may write it (mode 0770)"},
      {"folder writable by all",
       [](const fs::path& folder, const fs::path&) { fs::permissions(folder, perms(0777)); }, "",
       "(mode 0777)"},
      {"picture writable by its group",
       [](const fs::path& folder, const fs::path&) {
         fs::permissions(folder / "DIB-201.bmp", perms(0664));
       },
       "DIB-201.bmp", "others than its owner may write it (mode 0664)"},
      {"count writable by all",
       [](const fs::path& folder, const fs::path&) {
         fs::permissions(folder / "STRING-1013.txt", perms(0666));
       },
       "STRING-1013.txt", "(mode 0666)"},
      {"picture a link",
       [](const fs::path& folder, const fs::path& elsewhere) {
         // The picture is moved and not copied, so the link leads to the same good file and only
         // being a link is at fault. A rename works within one file system, so both temporary
         // folders must be on the same one.
         fs::rename(folder / "DIB-201.bmp", elsewhere / "picture.bmp");
         fs::create_symlink(elsewhere / "picture.bmp", folder / "DIB-201.bmp");
       },
       "DIB-201.bmp", "a symbolic link"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    TempDir parent("overlay");
    TempDir elsewhere("elsewhere");
    fs::path folder = parent / "pictures";
    fs::create_directory(folder);
    // Set outright so that the umask does not decide: with a umask of 002 the new folder would be
    // 0775 and be refused before the case has changed anything.
    fs::permissions(folder, fs::perms(0700));
    WriteFileText(folder / "DIB-200.bmp", CommittedPicture(203));
    WriteFileText(folder / "DIB-201.bmp", CommittedPicture(204));
    WriteFileText(folder / "STRING-1013.txt", "2");
    entry.spoil(folder, elsewhere.path());

    ResourceOverlay overlay = ReadResourceOverlay(SmallModule(), {folder, true}, kScreen);

    EXPECT_FALSE(overlay.used);
    // Picture 200 is good in each case and is still not taken. Unlike a truncated file, a file
    // with wrong permissions or a link costs the whole folder.
    EXPECT_EQ(DibBytes(overlay.module, 200).data(), kBuiltIn200);
    EXPECT_EQ(Text(overlay.module, 1013), "10");
    ASSERT_EQ(overlay.notices.size(), 1u);
    // The folder is named without joining, as joining an empty name would add a slash at the end.
    std::string named = *entry.named == '\0' ? folder.string() : (folder / entry.named).string();
    // A line about the folder begins with the setting that named it, because the location is
    // passed as named. A line about a file begins with the file's path.
    EXPECT_TRUE(overlay.notices[0].starts_with((*entry.named == '\0' ? "WIN16_RESOURCES " : "") +
                                               named + ": "))
        << overlay.notices[0];
    EXPECT_TRUE(Mentions(overlay.notices, named, entry.reason)) << overlay.notices[0];
    EXPECT_TRUE(Mentions(overlay.notices, named, "the built-in pictures are used"));
  }

  // The folder itself a link: what counts is the folder it leads to.
  TempDir parent("overlay");
  fs::create_directory(parent / "real");
  WriteFileText(parent / "real" / "DIB-200.bmp", CommittedPicture(203));
  // The target is relative and is resolved from the folder that holds the link, not from the
  // working directory.
  fs::create_directory_symlink("real", parent / "link");
  // With a slash at the end the system follows the link by itself, without one a check may see the
  // link. Both spellings must give the same result.
  for (const fs::path& named : {parent / "link", parent / "link/"}) {
    ResourceOverlay overlay = ReadResourceOverlay(SmallModule(), {named, false}, kScreen);
    EXPECT_TRUE(overlay.used) << named;
    EXPECT_EQ(overlay.notices, std::vector<std::string>{});
  }
  // Only the folder behind the link changes, and the refusal must still name the link, the path
  // that was given.
  fs::permissions(parent / "real", fs::perms::group_write, fs::perm_options::add);
  ResourceOverlay writable = ReadResourceOverlay(SmallModule(), {parent / "link", false}, kScreen);
  EXPECT_FALSE(writable.used);
  EXPECT_TRUE(
      Mentions(writable.notices, (parent / "link").string(), "the built-in pictures are used"));
}

// Another account's folder or picture, made here by giving it to nobody's user.
TEST(ResourceOverlay, AFolderOrPictureOfAnotherAccountIsRefusedWithALine) {
  // Only root may give files away, which is also why the expected line below can say uid 0 for
  // this user.
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another account needs root";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "there is no user nobody to give a file to";
  for (const char* owned : {"", "DIB-200.bmp"}) {
    SCOPED_TRACE(owned);
    TempDir folder("overlay");
    WriteFileText(folder / "DIB-200.bmp", CommittedPicture(203));
    ASSERT_EQ(::chown((folder / owned).c_str(), nobody->pw_uid, nobody->pw_gid), 0);

    ResourceOverlay overlay = ReadResourceOverlay(SmallModule(), {folder.path(), false}, kScreen);

    EXPECT_FALSE(overlay.used);
    EXPECT_EQ(DibBytes(overlay.module, 200).data(), kBuiltIn200);
    ASSERT_EQ(overlay.notices.size(), 1u);
    std::string named = *owned == '\0' ? folder.path().string() : (folder / owned).string();
    EXPECT_EQ(overlay.notices[0], named + ": belongs to uid " + std::to_string(nobody->pw_uid) +
                                      ", not to this user (uid 0); the built-in pictures are used");
  }
}

// The overlay carries the pictures and their count, and nothing else: a string file could
// otherwise rename the password's section or point the settings at another file. Every file
// left out is named.
TEST(ResourceOverlay, OnlyThePicturesAndTheirCountAreTakenAndEveryFileLeftOutIsNamed) {
  TempDir folder("overlay");
  WriteFileText(folder / "DIB-200.bmp", CommittedPicture(203));
  WriteFileText(folder / "DIB-201.bmp", CommittedPicture(204));
  WriteFileText(folder / "DIB-202.bmp", CommittedPicture(205));
  WriteFileText(folder / "DIB-100.bmp", CommittedPicture(205));
  WriteFileText(folder / "DIB-220.bmp", CommittedPicture(205));
  // Two pictures means 200 and 201, so the good file for 202 is left out.
  WriteFileText(folder / "STRING-1013.txt", "2\n");
  WriteFileText(folder / "STRING-1007.txt", "Nothing");
  WriteFileText(folder / "STRING-1001.txt", "../../.bashrc");

  ResourceOverlay overlay = ReadResourceOverlay(SmallModule(), {folder.path(), true}, kScreen);

  ASSERT_TRUE(overlay.used);
  EXPECT_EQ(overlay.pictures, 2);
  EXPECT_EQ(Text(overlay.module, 1013), "2");
  EXPECT_EQ(Text(overlay.module, 1007), "Test");
  EXPECT_EQ(Text(overlay.module, 1001), "control.ini");
  EXPECT_TRUE(DibBytes(overlay.module, 100).empty());
  EXPECT_TRUE(DibBytes(overlay.module, 220).empty());
  EXPECT_EQ(overlay.notices.size(), 5u);
  for (const char* string : {"STRING-1007.txt", "STRING-1001.txt"}) {
    EXPECT_TRUE(Mentions(overlay.notices, string,
                         ": not used: of the strings only the count of pictures, "
                         "STRING-1013.txt, is read"));
  }
  for (const char* outside : {"DIB-100.bmp", "DIB-220.bmp"}) {
    EXPECT_TRUE(Mentions(overlay.notices, outside,
                         ": not used: the pictures are DIB-200.bmp to DIB-219.bmp"));
  }
  EXPECT_TRUE(
      Mentions(overlay.notices, "DIB-202.bmp", ": not used: string 1013 counts 2 pictures"));
}

// A picture is shown centred and unscaled, so nothing of it beyond the screen is ever seen: a
// picture larger than the screen is skipped, which bounds what the pictures take by the
// screen's size. Run-length data is decoded to its end first; a picture that conversion would
// drop is named now.
TEST(ResourceOverlay, PicturesLargerThanTheScreenOrWithBadRunLengthDataAreSkippedWithALine) {
  struct Case {
    const char* name;
    std::string file;
    DibSize screen;
    const char* problem;  // nullptr: used
  };
  // A run holds at most 255 pixels, so a row of 640 takes three: 255 + 255 + 130. The pair 0, 0
  // then ends the row, and 480 such rows fill the screen exactly.
  std::vector<BYTE> rows;
  for (int y = 0; y < 480; ++y) rows.insert(rows.end(), {255, 1, 255, 0, 130, 1, 0, 0});
  rows.insert(rows.end(), kEndOfBitmap.begin(), kEndOfBitmap.end());
  // The 16384 × 16384 file is 64 bytes long but would decode to 268,435,456 pixels, so its size
  // has to be refused from the header. A run of 17 overflows a row of 16, and the data 4, 1, 0, 0
  // ends its row but not the bitmap.
  const Case cases[] = {
      {"screen-sized run lengths", Rle8File(640, 480, rows), kScreen, nullptr},
      {"huge run lengths in a few bytes", Rle8File(16384, 16384, kEndOfBitmap), kScreen,
       "16384 × 16384 pixels, larger than the screen (640 × 480)"},
      {"one pixel too wide", Rle8File(641, 480, kEndOfBitmap), kScreen,
       "641 × 480 pixels, larger than the screen (640 × 480)"},
      {"a run past the row", Rle8File(16, 16, {17, 1, 0, 1}), kScreen, "bad run-length data"},
      {"no end", Rle8File(16, 16, {4, 1, 0, 0}), kScreen, "bad run-length data"},
      {"uncompressed, one row too tall",
       CommittedPicture(203),
       {640, 479},
       "640 × 480 pixels, larger than the screen (640 × 479)"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    TempDir folder("overlay");
    // A good first picture keeps the overlay in use, so a bad 201 costs only itself and leaves one
    // picture.
    WriteFileText(folder / "DIB-200.bmp", Rle8File(16, 16, kEndOfBitmap));
    WriteFileText(folder / "DIB-201.bmp", entry.file);
    DibSize screen = entry.screen;

    ResourceOverlay overlay = ReadResourceOverlay(SmallModule(), {folder.path(), true}, screen);

    ASSERT_TRUE(overlay.used);
    EXPECT_EQ(overlay.pictures, entry.problem ? 1 : 2);
    if (entry.problem == nullptr) {
      // The message is built only when the check fails, and then there is a first notice to print.
      EXPECT_TRUE(overlay.notices.empty()) << overlay.notices.front();
      continue;
    }
    ASSERT_EQ(overlay.notices.size(), 1u);
    EXPECT_TRUE(
        Mentions(overlay.notices, (folder / "DIB-201.bmp").string() + ": skipped: ", entry.problem))
        << overlay.notices[0];
  }
}

TEST(ResourceOverlay, AMissingDefaultFolderIsQuietAndAMissingNamedOneIsSaid) {
  TempDir parent("overlay");
  // The same absent folder both times. Only a folder somebody asked for by name is worth a line.
  for (bool named : {false, true}) {
    ResourceOverlay overlay =
        ReadResourceOverlay(SmallModule(), {parent / "absent", named}, kScreen);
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
  // The named folder is used as it stands, while the two data folders get the program's name and
  // "pictures" added.
  const Case cases[] = {
      {"/mine", "/data", "/home/u", "/mine", true},
      {"", "/data", "/home/u", "/data/brindlemark/pictures", false},
      {nullptr, nullptr, "/home/u", "/home/u/.local/share/brindlemark/pictures", false},
  };
  for (const Case& entry : cases) {
    // A static needs no capture, and a lambda without captures can become a plain function
    // pointer. It is set before each call, because the lambda reads its row through it.
    static const Case* current;
    current = &entry;
    OverlayLocation location = OverlayFolder(
        [](const char* name) -> const char* {
          std::string_view asked(name);
          if (asked == "WIN16_RESOURCES") return current->resources;
          if (asked == "XDG_DATA_HOME") return current->dataHome;
          // A variable the rows do not cover reads as unset, whatever the real environment holds.
          return asked == "HOME" ? current->home : nullptr;
        },
        "brindlemark");
    EXPECT_EQ(location.folder, entry.folder);
    EXPECT_EQ(location.named, entry.named);
  }
}

}  // namespace
}  // namespace win16
