// The resource compiler run as the build runs it: scripts that compile, and broken scripts
// refused with the line of the fault.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

// Runs the resource compiler as a separate process on scripts written to a temporary directory and
// checks what it leaves behind: exit status, error text, generated C++ and dependency file. The
// fixture's Compile gathers these four into one value, with an empty string for a file that was
// not written. Files that a script names must be added before Compile is called. The tests expect
// status 0 for success, 1 for a refused script or icon and 2 for bad arguments.
struct Compiled {
  int status;
  std::string errors;
  std::string cpp;
  std::string depfile;
};

class CompilerTest : public ::testing::Test {
 protected:
  // Parent directories are made first, so a name such as pictures/one.bin works without further
  // setup.
  void AddFile(const std::string& name, std::string_view bytes) {
    std::filesystem::create_directories((dir_ / name).parent_path());
    WriteFileText(dir_ / name, bytes);
  }

  // The command changes into the temporary directory first, so the script can name its files
  // relatively and messages begin with plain script.rc. Nothing here removes out.cpp between
  // calls: a test that expects no output must not compile a good script earlier in the same
  // fixture.
  Compiled Compile(std::string_view script, const std::string& options = "") {
    WriteFileText(dir_ / "script.rc", script);
    std::string command = std::string("'") + BRINDLEMARK_RC +
                          "' script.rc out.cpp --depfile out.d " + options + " 2> errors.txt";
    std::string inDirectory = "cd '" + dir_.path().string() + "' && " + command;
    int status = std::system(inDirectory.c_str());
    // A process that did not exit by itself, for example one ended by a signal, is reported as -1,
    // which matches none of the expected statuses.
    return Compiled{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                    ReadFileText(dir_ / "errors.txt").value_or(""),
                    ReadFileText(dir_ / "out.cpp").value_or(""),
                    ReadFileText(dir_ / "out.d").value_or("")};
  }

  TempDir dir_{"rc"};
};

// A minimal .ico file: one image directory entry of the given size pointing at a bitmap
// header, `pastEnd` bytes further than the file holds.
std::string IconFile(int width, int height, int pastEnd = 0) {
  // The bytes are listed one by one because a string literal would end at its first zero. They are
  // the 6-byte icon header: reserved 0, type 1, one image.
  std::string file = {0, 0, 1, 0, 1, 0};
  std::string header(40, '\0');
  header[0] = 40;
  // Only the directory's claim grows with pastEnd, not the file: with 1 it promises 41 bytes where
  // 40 follow.
  int size = static_cast<int>(header.size()) + pastEnd;
  file += {static_cast<char>(width), static_cast<char>(height), 0, 0, 1, 0, 8, 0};
  // The size goes into a single byte, so it must stay small. The offset 22 is the 6-byte header
  // plus this 16-byte directory entry.
  file += {static_cast<char>(size), 0, 0, 0, 22, 0, 0, 0};
  return file + header;
}

// One script mixes the forms the compiler accepts: braces and BEGIN/END, both comment styles,
// decimal and hex numbers, upper and lower case keywords, and a class name with and without
// quotes.
TEST_F(CompilerTest, CompilesEveryKindOfResource) {
  AddFile("icon.ico", IconFile(32, 32));
  AddFile("pictures/one.bin", "picture bytes");
  Compiled compiled = Compile(
      "/* strings */\n"
      "STRINGTABLE DISCARDABLE\n"
      "{\n"
      "  1 \"tab\\there, \"\"quoted\"\", back\\\\slash\\nnew line\"\n"
      "  0xFFFF, \"last\"\n"
      "}\n"
      "2003 DIALOG 34, 32, 175, 62  // the dialog\n"
      "STYLE 0x80000000L | 0x10000000 | 0xC4\n"
      "CAPTION \"Title\"\n"
      "FONT 8, \"MS Sans Serif\"\n"
      "BEGIN\n"
      "  CONTROL \"Text:\", -1, \"static\", 0x50020000, -13, 15, 76, 8\n"
      "  control \"\", 1001, edit, 0x50810080, 93, 13, 24, 12\n"
      "END\n"
      "100 ICON \"icon.ico\"\n"
      "200 DIB LOADONCALL MOVEABLE DISCARDABLE \"pictures/one.bin\"\n",
      "--function SaverResources --header saver/resources.h");
  ASSERT_EQ(compiled.status, 0) << compiled.errors;
  // Fragments are searched for separately, so the text between them may change. The style is the
  // three script values joined: 0x80000000, 0x10000000 and 0xC4 give 0x900000c4. The byte counts
  // are those of the inputs: 22 + 40 = 62 for the icon and 13 for "picture bytes".
  for (const char* expected : {
           R"({1, "tab\011here, \"quoted\", back\\slash\012new line"},)",
           R"({65535, "last"},)",
           R"({2003, 0x900000c4, 34, 32, 175, 62, "Title", 8, "MS Sans Serif",)",
           R"({"static", "Text:", -1, -13, 15, 76, 8, 0x50020000},)",
           R"({"edit", "", 1001, 93, 13, 24, 12, 0x50810080},)",
           R"(#include "saver/resources.h")",
           "const win16::ResourceSet& SaverResources() {",
           R"({{14, ""}, {100, ""}, {brindlemark_rc_SaverResources_0, 62}},)",
           R"({{0, "DIB"}, {200, ""}, {brindlemark_rc_SaverResources_1, 13}},)",
           ".incbin ",
       }) {
    EXPECT_NE(compiled.cpp.find(expected), std::string::npos) << expected << "\n" << compiled.cpp;
  }
  std::string directory = dir_.path().string();
  // The dependency rule lists the script first and then the files it pulls in, in script order,
  // with the directory in front although the command named the script relatively.
  EXPECT_EQ(compiled.depfile, "out.cpp: " + directory + "/script.rc \\\n  " + directory +
                                  "/icon.ico \\\n  " + directory + "/pictures/one.bin\n");
}

TEST_F(CompilerTest, RefusesBrokenScriptsWithTheirLine) {
  AddFile("empty.bin", "");
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"STRINGTABLE\nBEGIN\n1, \"a\"\nEND\nMENUITEM \"x\"\n",
       "script.rc:5: unknown keyword 'MENUITEM'"},
      {"1 DIALOG 0, 2x, 3, 4\n", "script.rc:1: bad number '2x'"},
      {"\n200 DIB \"absent.bmp\"\n", "script.rc:2: cannot read 'absent.bmp': no such file"},
      {"200 DIB \"empty.bin\"\n", "script.rc:1: 'empty.bin' is empty"},
      {"STRINGTABLE\nBEGIN\n1, \"open\nEND\n", "script.rc:3: unterminated string"},
      {"STRINGTABLE\nBEGIN\n1, \"a\"\n", "script.rc:4: missing END of the block begun on line 2"},
      {"STRINGTABLE\nBEGIN\n1, \"a\"\n1, \"b\"\nEND\n",
       "script.rc:4: duplicate string id 1 (first on line 3)"},
      {"1 DIALOG 0, 0, 9, 9\nBEGIN\nEND\n\n1 DIALOG 0, 0, 9, 9\nBEGIN\nEND\n",
       "script.rc:5: duplicate dialog id 1 (first on line 1)"},
      {"1 DIALOG 0, 0, 9, 9\nMENU 5\nBEGIN\nEND\n", "script.rc:2: unknown keyword 'MENU'"},
      {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 9, 9\nEND\n",
       "script.rc:3: unknown keyword 'LTEXT'"},
      {"1 DIALOG 0, 0, 9, 9\nBEGIN\n  CONTROL \"a\" 1, \"static\", 0, 0, 0, 9, 9\nEND\n",
       "script.rc:3: expected ',' after the control's text, found '1'"},
      {"1 DIALOG 0, 0, 40000, 9\nBEGIN\nEND\n",
       "script.rc:1: the dialog's width 40000 is out of range -32768 to 32767"},
      {"0 DIALOG 0, 0, 9, 9\nBEGIN\nEND\n", "script.rc:1: a resource id 0 is out of range"},
      {"STRINGTABLE\nBEGIN\n1, \"a\\qb\"\nEND\n", "script.rc:3: unknown escape '\\q' in string"},
      {"1 BITMAP \"a.bmp\"\n", "script.rc:1: 'BITMAP' is not a resource type this compiler makes"},
      {"1 DIALOG 0, 0, 9, 9\n\n", "script.rc:3: expected BEGIN, found end of file"},
      {"/* never closed\n\n", "script.rc:1: unterminated comment"},
      {"STRINGTABLE\nBEGIN\n1, \"a\" @\nEND\n", "script.rc:3: unexpected character '@'"},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.script);
    EXPECT_EQ(compiled.status, 1) << c.script;
    // Only the start of the error output is compared, so more text may follow the expected
    // message.
    EXPECT_EQ(compiled.errors.substr(0, std::string(c.error).size()), c.error) << c.script;
    EXPECT_TRUE(compiled.cpp.empty()) << "wrote output for a broken script:\n" << c.script;
  }
}

TEST_F(CompilerTest, RefusesBadIconsNamingTheFileAndReason) {
  // bytes is a std::string, and the literals with zeros carry an explicit length, because a plain
  // C string would be cut at the first zero. The directory case promises two entries, 6 + 2 * 16 =
  // 38 bytes, but holds only 22.
  struct Case {
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"GIF89a", "not an icon file (bad header)"},
      {std::string("\0\0\1\0\0\0", 6), "the icon file holds no image"},
      {std::string("\0\0\1\0\2\0", 6) + std::string(16, '\0'), "the image directory is cut short"},
      {IconFile(32, 32, 1), "image 1 lies outside the file"},
      {IconFile(16, 16), "no 32x32 image"},
  };
  for (const Case& c : cases) {
    AddFile("bad.ico", c.bytes);
    Compiled compiled = Compile("\n100 ICON \"bad.ico\"\n");
    EXPECT_EQ(compiled.status, 1);
    EXPECT_EQ(compiled.errors,
              std::string("script.rc:2: bad icon file 'bad.ico': ") + c.reason + "\n");
  }
}

TEST_F(CompilerTest, RefusesBadArguments) {
  // The four cases are a missing output name, a function name that starts with a digit, one that
  // holds a space, and an option without its value.
  for (const char* arguments : {"only-one-argument", "a.rc b.cpp --function 9lives",
                                "a.rc b.cpp --function \"two words\"", "a.rc b.cpp --header"}) {
    std::string command = std::string("'") + BRINDLEMARK_RC + "' " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << arguments;
  }
}

}  // namespace
}  // namespace win16
