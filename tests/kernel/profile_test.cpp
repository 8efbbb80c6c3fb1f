// Profile files: reading, the byte-for-byte edits of a write, and replacing the file safely
// against a second writer and a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/profile_file.h"
#include "support/file_text.h"
#include "support/platform_fixture.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

constexpr const char* kFile = "test.ini";

// The helpers work on one file in the fixture's profile directory, so a test can set raw bytes, go
// through the API and compare raw bytes again.
class ProfileTest : public PlatformTest {
 protected:
  void Write(std::string_view contents) { platform().WriteProfile(kFile, contents); }
  std::string Contents() { return platform().ReadProfile(kFile).value_or("<no file>"); }

  // The buffer starts full of '#', so text that was not terminated where the returned count says
  // makes the check fail. Size 0 is tested by a direct call, because nothing is written then.
  std::string Get(LPCSTR section, LPCSTR key, int size = 256) {
    std::string buffer(size, '#');
    int copied = GetPrivateProfileString(section, key, "<default>", buffer.data(), size, kFile);
    EXPECT_EQ(copied, static_cast<int>(std::string(buffer.c_str()).size()));
    return buffer.c_str();
  }
};

// A value given for the run (a saver's command-line setting) is what reads find, in any letter
// case; other keys, files and sections read from the file, and a write still goes to it.
TEST_F(ProfileTest, ValuesGivenForTheRunStandInForTheFilesOnReads) {
  Write("[Show]\nSeconds=3\nOther=4\n");
  // The fields are file, section, key and value. All of the first three must match: the same key
  // in other.ini, or in a section "Shows", does not get the 7.
  Ctx().options.profileValues = {{kFile, "show", "seconds", "7"}};
  EXPECT_EQ(Get("SHOW", "Seconds"), "7");
  EXPECT_EQ(GetPrivateProfileInt("Show", "SECONDS", 0, kFile), 7u);
  EXPECT_EQ(Get("Show", "Other"), "4");
  EXPECT_EQ(GetPrivateProfileInt("Show", "Seconds", 0, "other.ini"), 0u);
  EXPECT_EQ(Get("Shows", "Seconds"), "<default>");
  EXPECT_EQ(Contents(), "[Show]\nSeconds=3\nOther=4\n");
  EXPECT_TRUE(WritePrivateProfileString("Show", "Seconds", "9", kFile));
  EXPECT_EQ(Contents(), "[Show]\nSeconds=9\nOther=4\n");
  EXPECT_EQ(Get("Show", "Seconds"), "7");
}

// The first match wins, for keys and for sections alike: the second SECONDS is not read, and
// neither is Later, which stands in a second [alpha]. Bytes C9 and E9 are the two cases of one
// Latin-1 letter, so case folding must reach beyond ASCII.
TEST_F(ProfileTest, FindsValuesIgnoringLetterCaseBlanksAndLineEnds) {
  Write(
      "; Seconds=comment\r\n"
      "loose=before any section\r\n"
      "[Alpha]\r\n"
      "  Seconds = 25  \r\n"
      "SECONDS=second of the name is never read\r\n"
      "=nameless\r\n"
      "Equation=a=b\r\n"
      "Empty=\r\n"
      "[ \xc9lan ]\n"
      "Cl\xe9=latin\n"
      "[alpha]\n"
      "Later=in a second section of the same name\n"
      "[Last]\n"
      "NoLineEnd=end");
  // A value runs from the first '=', so Equation gives "a=b". An empty key is a real name that
  // finds "=nameless", and a key present without a value gives "" and not the default.
  struct Case {
    LPCSTR section, key, expected;
  } cases[] = {
      {"alpha", "seconds", "25"},       {"ALPHA", "", "nameless"},
      {"Alpha", "equation", "a=b"},     {"Alpha", "empty", ""},
      {"\xe9lan", "CL\xc9", "latin"},   {"last", "nolineend", "end"},
      {"Alpha", "later", "<default>"},  {"Alpha", "loose", "<default>"},
      {"Beta", "Seconds", "<default>"}, {"Alpha", "; Seconds", "<default>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << " / " << c.key;
  }
}

// The size includes the terminator: 5 leaves room for four digits, 11 fits all ten, and 1 gives an
// empty string. Defaults are cut in the same way, and size 0 leaves the buffer untouched.
TEST_F(ProfileTest, CutsValuesAndDefaultsToTheBuffer) {
  Write("[S]\nKey=0123456789\n");
  EXPECT_EQ(Get("S", "Key", 5), "0123");
  EXPECT_EQ(Get("S", "Key", 11), "0123456789");
  EXPECT_EQ(Get("S", "Key", 1), "");
  EXPECT_EQ(Get("S", "Absent", 4), "<de");
  char untouched = 'x';
  EXPECT_EQ(GetPrivateProfileString("S", "Key", "", &untouched, 0, kFile), 0);
  EXPECT_EQ(untouched, 'x');
}

TEST_F(ProfileTest, NoFileGivesTheDefault) {
  EXPECT_EQ(Get("S", "Key"), "<default>");
  EXPECT_EQ(GetPrivateProfileInt("S", "Key", 10, kFile), 10);
}

TEST_F(ProfileTest, NullKeyListsTheSectionsKeys) {
  Write("[S]\nfirst=1\n; not a key\n=nameless\nSecond = 2\n[T]\nthird=3\n");
  char buffer[32];
  // The names come back with their own terminators, 6 bytes for "first" and 7 for "Second", which
  // makes 13. The NUL that closes the list is not counted, hence the 14 bytes compared.
  ASSERT_EQ(GetPrivateProfileString("s", nullptr, "", buffer, sizeof buffer, kFile), 13);
  EXPECT_EQ(std::string(buffer, 14), std::string("first\0Second\0\0", 14));

  // A list that is cut still ends in two NULs, so 9 bytes hold 7 of the list: "first", its
  // terminator and the S of "Second".
  ASSERT_EQ(GetPrivateProfileString("S", nullptr, "", buffer, 9, kFile), 7);
  EXPECT_EQ(std::string(buffer, 9), std::string("first\0S\0\0", 9));

  // A missing section gives an empty list here; the default "x" is not used.
  ASSERT_EQ(GetPrivateProfileString("Absent", nullptr, "x", buffer, sizeof buffer, kFile), 0);
  EXPECT_EQ(buffer[0], '\0');
}

// Results wrap to 16 bits: -1 becomes 65535 and 70000 becomes 70000 - 65536 = 4464. Reading stops
// at the first character that is not a digit, so 0x1E gives 0. The default 99 is for an absent
// key, not for a value without a number.
TEST_F(ProfileTest, IntIsTheLeadingDecimalNumberIn16Bits) {
  Write("[S]\na=25\nb=  7 apples\nc=apples\nd=\ne=-1\nf=70000\ng=0x1E\nh=+12\n");
  struct Case {
    LPCSTR key;
    UINT expected;
  } cases[] = {{"a", 25},   {"b", 7}, {"c", 0},  {"d", 0},      {"e", 65535},
               {"f", 4464}, {"g", 0}, {"h", 12}, {"absent", 99}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileInt("S", c.key, 99, kFile), c.expected) << c.key;
  }
}

// Every edit changes its own line only; the rest of the file, comments, junk, line ends and a
// missing last line end included, stays byte for byte.
TEST_F(ProfileTest, WritesChangeOnlyTheirOwnLines) {
  const std::string original =
      "; settings\r\n"
      "[Desktop]\r\n"
      "Pattern=(None)\r\n"
      "\r\n"
      "[ScreenSaver.Quorvella]\r\n"
      "Seconds = 5 \r\n"
      "junk \x01\x7f\xff line\r\n"
      "\r\n"
      "[Tail]\r\n"
      "last=no line end";
  // A replaced value keeps the key's spelling and the blanks around '=', but loses the blank after
  // the old value. A new key goes after the section's last line that is not blank, and a new
  // section is set off by a blank line. Added lines take the file's CRLF ends, and an unfinished
  // last line is ended first. Deleting a section takes its trailing blank line too.
  struct Case {
    const char* what;
    LPCSTR section, key, value;
    std::string expected;
  } cases[] = {
      {"replace", "screensaver.quorvella", "SECONDS", "30",
       "; settings\r\n[Desktop]\r\nPattern=(None)\r\n\r\n[ScreenSaver.Quorvella]\r\n"
       "Seconds = 30\r\njunk \x01\x7f\xff line\r\n\r\n[Tail]\r\nlast=no line end"},
      {"add key", "Desktop", "Wallpaper", "none",
       "; settings\r\n[Desktop]\r\nPattern=(None)\r\nWallpaper=none\r\n\r\n"
       "[ScreenSaver.Quorvella]\r\nSeconds = 5 \r\njunk \x01\x7f\xff line\r\n\r\n[Tail]\r\n"
       "last=no line end"},
      {"add key after a last line without line end", "Tail", "more", "1",
       original + "\r\nmore=1\r\n"},
      {"add section", "New", "Key", "v", original + "\r\n\r\n[New]\r\nKey=v\r\n"},
      {"delete key", "Desktop", "pattern", nullptr,
       "; settings\r\n[Desktop]\r\n\r\n[ScreenSaver.Quorvella]\r\nSeconds = 5 \r\n"
       "junk \x01\x7f\xff line\r\n\r\n[Tail]\r\nlast=no line end"},
      {"delete section", "screensaver.quorvella", nullptr, nullptr,
       "; settings\r\n[Desktop]\r\nPattern=(None)\r\n\r\n[Tail]\r\nlast=no line end"},
      {"delete absent key", "Desktop", "absent", nullptr, original},
  };
  for (const Case& c : cases) {
    // Each case starts from the original again, so no edit builds on another.
    Write(original);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, kFile)) << c.what;
    EXPECT_EQ(Contents(), c.expected) << c.what;
  }
}

TEST_F(ProfileTest, WriteMakesTheDirectoryFileAndSection) {
  // The directory itself is removed, so the write has to create it before the file. A new file
  // gets plain LF ends and no blank line before its first section.
  std::filesystem::remove_all(platform().profileDirectory());
  EXPECT_TRUE(WritePrivateProfileString("S", "Key", "value", kFile));
  EXPECT_EQ(Contents(), "[S]\nKey=value\n");
  // An empty key is written as a nameless line. A null key means something else: it deletes the
  // section.
  EXPECT_TRUE(WritePrivateProfileString("S", "", "nameless", kFile));
  EXPECT_EQ(Get("S", ""), "nameless");
  EXPECT_EQ(Contents(), "[S]\nKey=value\n=nameless\n");
}

// Having nothing to delete counts as success, and no empty file is created for it.
TEST_F(ProfileTest, DeletingFromNoFileMakesNone) {
  EXPECT_TRUE(WritePrivateProfileString("S", "Key", nullptr, kFile));
  EXPECT_FALSE(platform().ReadProfile(kFile));
}

TEST_F(ProfileTest, RefusesWritesThatWouldNotReadBack) {
  Write("[S]\nKey=1\n");
  // A line end in a value would start a new line, here a whole section. A '=' in a key would end
  // the name early, a leading ';' would make the line a comment, and a ']' or line end would break
  // the section header. A null section names no place to write.
  struct Case {
    LPCSTR section, key, value;
  } cases[] = {
      {"S", "Key", "2\n[Injected]"}, {"S", "a=b", "2"},    {"S", ";k", "2"}, {"S]", "Key", "2"},
      {"S\r", "Key", "2"},           {nullptr, "Key", "2"}};
  for (const Case& c : cases) {
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, kFile)) << c.key;
  }
  EXPECT_EQ(Contents(), "[S]\nKey=1\n");
}

TEST_F(ProfileTest, SurvivesJunkLongLinesAndNulBytes) {
  std::string longLine(200000, 'x');
  // The explicit length of 12 keeps the embedded NULs, which would otherwise end the literal at
  // once. The header with a NUL in it is not section S, so the key is found under the real one
  // after the long line.
  std::string junk = std::string("\0\0[S\0]\n\xff\xfe=\0\n", 12) + longLine + "\n[S]\nKey=ok";
  Write(junk);
  EXPECT_EQ(Get("S", "Key"), "ok");
  EXPECT_TRUE(WritePrivateProfileString("S", "Other", "2", kFile));
  EXPECT_EQ(Contents(), junk + "\nOther=2\n");
}

// A name with a directory part bypasses the profile directory, where no own.ini may appear.
TEST_F(ProfileTest, AFileWithADirectoryIsUsedWhereItIs) {
  TempDir elsewhere("elsewhere");
  std::string path = (elsewhere / "own.ini").string();
  EXPECT_TRUE(WritePrivateProfileString("S", "Key", "v", path.c_str()));
  EXPECT_EQ(ReadFileText(elsewhere / "own.ini"), "[S]\nKey=v\n");
  EXPECT_FALSE(platform().ReadProfile("own.ini"));
}

// Two programs writing different keys at the same moment: every write of both survives.
TEST_F(ProfileTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kWrites = 500;
  pid_t writers[2];
  for (int writer = 0; writer < 2; ++writer) {
    writers[writer] = fork();
    ASSERT_GE(writers[writer], 0);
    // The child leaves through _exit, so it neither goes on into the remaining tests nor runs the
    // parent's cleanup of the shared temporary folders.
    if (writers[writer] == 0) {
      bool all = true;
      for (int n = 0; n < kWrites; ++n) {
        std::string key = "w" + std::to_string(writer) + "k" + std::to_string(n);
        // The call stands before `&& all`, so an earlier failure does not skip the writes that
        // follow.
        all =
            WritePrivateProfileString("Race", key.c_str(), std::to_string(n).c_str(), kFile) && all;
      }
      _exit(all ? 0 : 1);
    }
  }
  // Both writers must have ended before the keys are counted; otherwise writes still under way
  // would look lost.
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int missing = 0;
  for (int writer = 0; writer < 2; ++writer) {
    for (int n = 0; n < kWrites; ++n) {
      std::string key = "w" + std::to_string(writer) + "k" + std::to_string(n);
      // A lost key reads as "<default>" and so differs from its number; w1k17, for instance, must
      // hold 17. Counting gives one failure with the total instead of up to 1000.
      missing += Get("Race", key.c_str()) != std::to_string(n);
    }
  }
  EXPECT_EQ(missing, 0);
}

// A writer that dies after writing its new file and before renaming it leaves the old file
// whole, and the next write goes through.
TEST_F(ProfileTest, CrashBeforeTheRenameLeavesTheOldFileWhole) {
  const std::string original = "[S]\r\nKey=old\r\n; comment\r\n";
  Write(original);
  std::filesystem::path file = platform().profileDirectory() / kFile;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The second argument turns the old contents into the new, and the third is a hook that runs
    // between the write and the rename. Exiting there with 0 plays the crash; status 1 would mean
    // that the function returned without the hook ending the process.
    RewriteProfileFile(
        file, [](std::string_view) { return std::string("[S]\r\nKey=new\r\n"); }, [] { _exit(0); });
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the hook did not run";
  EXPECT_EQ(Contents(), original);

  // This write also shows that a lock held by a process that died does not block the next one.
  EXPECT_TRUE(WritePrivateProfileString("S", "Key", "next", kFile));
  EXPECT_EQ(Contents(), "[S]\r\nKey=next\r\n; comment\r\n");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    left.push_back(entry.path().filename().string());
  }
  // The folder walk has no fixed order, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"test.ini", "test.ini.lock"}))
      << "the dead writer's new file is removed by the next writer";
}

// A plain rename onto the link would put a regular file in its place, and a newly created file
// would bring its own mode. The test therefore checks the link, the target's contents and the
// target's permissions separately.
TEST_F(ProfileTest, ReplacingKeepsASymbolicLinkAndTheFilesMode) {
  TempDir elsewhere("elsewhere");
  WriteFileText(elsewhere / "real.ini", "[S]\nKey=1\n");
  std::filesystem::permissions(elsewhere / "real.ini", std::filesystem::perms(0600));
  std::filesystem::create_symlink(elsewhere / "real.ini", platform().profileDirectory() / kFile);
  EXPECT_TRUE(WritePrivateProfileString("S", "Key", "2", kFile));
  EXPECT_TRUE(std::filesystem::is_symlink(platform().profileDirectory() / kFile));
  EXPECT_EQ(ReadFileText(elsewhere / "real.ini"), "[S]\nKey=2\n");
  EXPECT_EQ(std::filesystem::status(elsewhere / "real.ini").permissions(),
            std::filesystem::perms(0600));
}

}  // namespace
}  // namespace win16
