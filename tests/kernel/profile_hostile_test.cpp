// Profile files that are not what they seem: links, FIFOs, folders, planted temporary and lock
// files, a disk that fills up, a file of nothing but line ends. No byte of any file is lost.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/platform_fixture.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

constexpr const char* kFile = "control.ini";

class HostileProfile : public PlatformTest {
 protected:
  std::filesystem::path Profile() { return platform().profileDirectory() / kFile; }
  std::string Get(LPCSTR file = kFile) {
    char buffer[64];
    GetPrivateProfileString("S", "Key", "<default>", buffer, sizeof buffer, file);
    return buffer;
  }
  BOOL Set(LPCSTR value, LPCSTR file = kFile) {
    return WritePrivateProfileString("S", "Key", value, file);
  }
  // Every name in the folder, so that a test sees a temporary or lock file left behind.
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(HostileProfile, ALinkIsFollowedAndItsTargetReplacedInItsOwnFolder) {
  TempDir elsewhere("elsewhere");
  std::filesystem::create_directory(elsewhere / "real");
  WriteFileText(elsewhere / "real" / "target.ini", "[S]\nKey=1\n");
  // A chain of two links, the second one relative to its own folder.
  std::filesystem::create_symlink("real/target.ini", elsewhere / "hop.ini");
  std::filesystem::create_symlink(elsewhere / "hop.ini", Profile());
  EXPECT_EQ(Get(), "1");
  EXPECT_TRUE(Set("2"));
  EXPECT_TRUE(std::filesystem::is_symlink(Profile()));
  EXPECT_TRUE(std::filesystem::is_symlink(elsewhere / "hop.ini"));
  EXPECT_EQ(ReadFileText(elsewhere / "real" / "target.ini"), "[S]\nKey=2\n");
  EXPECT_EQ(Names(elsewhere / "real"), (std::vector<std::string>{"target.ini", "target.ini.lock"}));
}

TEST_F(HostileProfile, ADanglingLinkMakesItsTarget) {
  TempDir elsewhere("elsewhere");
  std::filesystem::create_symlink(elsewhere / "new.ini", Profile());
  EXPECT_TRUE(Set("v"));
  EXPECT_TRUE(std::filesystem::is_symlink(Profile()));
  EXPECT_EQ(ReadFileText(elsewhere / "new.ini"), "[S]\nKey=v\n");
}

// A FIFO would hang an open that waits for its other end; a folder or a FIFO would become a
// regular file if it were replaced. Each reads as no file and is never written.
TEST_F(HostileProfile, WhatIsNotARegularFileReadsAsAbsentAndIsNotWritten) {
  TempDir elsewhere("elsewhere");
  ASSERT_EQ(::mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(elsewhere / "folder");
  for (const char* name : {"fifo", "folder"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove(Profile());
    std::filesystem::create_symlink(elsewhere / name, Profile());
    EXPECT_EQ(Get(), "<default>");
    EXPECT_FALSE(Set("2"));
    EXPECT_EQ(Get((elsewhere / name).c_str()), "<default>") << "named directly";
    EXPECT_FALSE(Set("2", (elsewhere / name).c_str()));
  }
  EXPECT_EQ(std::filesystem::status(elsewhere / "fifo").type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere / "folder"));
}

TEST_F(HostileProfile, APlantedTemporaryOrLockFileIsNotWrittenThrough) {
  TempDir elsewhere("elsewhere");
  WriteFileText(elsewhere / "precious", "keep me");
  platform().WriteProfile(kFile, "[S]\nKey=1\n");
  std::filesystem::create_hard_link(elsewhere / "precious", Profile().string() + ".tmp");
  EXPECT_TRUE(Set("2"));
  EXPECT_EQ(platform().ReadProfile(kFile), "[S]\nKey=2\n");
  EXPECT_EQ(ReadFileText(elsewhere / "precious"), "keep me");

  // A lock file that is a link could create or truncate what it names: the write is refused.
  std::filesystem::remove(Profile().string() + ".lock");
  std::filesystem::create_symlink(elsewhere / "made", Profile().string() + ".lock");
  EXPECT_FALSE(Set("3"));
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "made"));
  EXPECT_EQ(platform().ReadProfile(kFile), "[S]\nKey=2\n");
}

// The file's mode after a write, by what was there before: a new file is its owner's alone from
// the first byte (the umask is opened wide, so only the create's own mode can narrow it); an
// existing file keeps its mode; one without a write bit is not replaced, root or not.
TEST_F(HostileProfile, ANewFileIsOwnerOnlyAnExistingOneKeepsItsModeAndAReadOnlyOneIsKept) {
  struct Case {
    const char* name;
    std::optional<std::filesystem::perms> before;
    bool written;
    std::filesystem::perms after;
  };
  using std::filesystem::perms;
  const Case cases[] = {
      {"new", std::nullopt, true, perms(0600)},
      {"world-readable", perms(0644), true, perms(0644)},
      {"group-shared", perms(0660), true, perms(0660)},
      {"read-only", perms(0444), false, perms(0444)},
      {"owner read-only", perms(0400), false, perms(0400)},
  };
  mode_t umaskBefore = ::umask(0);
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    std::filesystem::remove(Profile());
    if (entry.before) {
      platform().WriteProfile(kFile, "[S]\nKey=1\n");
      std::filesystem::permissions(Profile(), *entry.before);
    }
    EXPECT_EQ(Set("2"), entry.written ? TRUE : FALSE);
    EXPECT_EQ(std::filesystem::status(Profile()).permissions(), entry.after);
    EXPECT_EQ(Get(), entry.written ? "2" : "1");
    EXPECT_EQ(Names(platform().profileDirectory()),
              (std::vector<std::string>{"control.ini", "control.ini.lock"}));
  }
  ::umask(umaskBefore);
}

// The files of writers killed between their write and their rename hold what they wrote (a
// password) for good, unless the next writer removes them; names like them that no writer
// makes are left alone.
TEST_F(HostileProfile, TheNextWriterRemovesWhatDeadWritersLeft) {
  platform().WriteProfile(kFile, "[S]\nKey=1\n");
  for (const char* suffix : {".tmp-0123456789abcdef", ".tmp-fedcba9876543210"}) {
    WriteFileText(Profile().string() + suffix, "[S]\nPassword=secret\n");
  }
  for (const char* other : {".tmp-notours", ".tmp-0123456789ABCDEF", ".bak"}) {
    WriteFileText(Profile().string() + other, "kept");
  }
  WriteFileText(platform().profileDirectory() / "other.ini.tmp-0123456789abcdef", "kept");
  EXPECT_TRUE(Set("2"));
  EXPECT_EQ(Names(platform().profileDirectory()),
            (std::vector<std::string>{"control.ini", "control.ini.bak", "control.ini.lock",
                                      "control.ini.tmp-0123456789ABCDEF", "control.ini.tmp-notours",
                                      "other.ini.tmp-0123456789abcdef"}));
}

TEST_F(HostileProfile, ALoneCarriageReturnStaysInItsLine) {
  platform().WriteProfile(kFile, "[S]\r\nKey=77\rX=1\r\nOther=2\r\n");
  EXPECT_EQ(Get(), "77");
  EXPECT_TRUE(Set("5"));
  EXPECT_EQ(platform().ReadProfile(kFile), "[S]\r\nKey=5\rX=1\r\nOther=2\r\n");
}

// Runs `body` in a child process whose standard error goes to a file; gives its exit status and
// what it wrote there.
std::pair<int, std::string> InChild(const std::filesystem::path& errors,
                                    const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    if (std::freopen(errors.c_str(), "w", stderr) == nullptr) _exit(99);
    int status = body();
    std::fflush(stderr);
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          ReadFileText(errors).value_or("")};
}

// A disk that fills up while the new file is written (here: a file size limit, which holds for
// root too): the old file stays whole, no temporary file stays behind, and the failure is told
// in one line that names the file and the reason.
TEST_F(HostileProfile, AFailedWriteKeepsTheOldFileLeavesNothingAndSaysWhy) {
  const std::string original = "[S]\nKey=1\n; " + std::string(4000, 'c') + "\n";
  platform().WriteProfile(kFile, original);
  TempDir logs("logs");
  auto [status, errors] = InChild(logs / "err", [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{2048, 2048};
    setrlimit(RLIMIT_FSIZE, &limit);
    return Set("2") ? 1 : 0;
  });
  EXPECT_EQ(status, 0) << "the write reported success";
  EXPECT_EQ(platform().ReadProfile(kFile), original);
  EXPECT_EQ(Names(platform().profileDirectory()),
            (std::vector<std::string>{"control.ini", "control.ini.lock"}));
  EXPECT_EQ(errors,
            "win16: cannot write the profile file " + Profile().string() + ": File too large\n");
}

// A file of ten million line ends is read and rewritten in memory of the order of its size.
TEST_F(HostileProfile, ManyEmptyLinesTakeMemoryInProportionToTheFile) {
#ifdef BRINDLEMARK_ASAN
  GTEST_SKIP() << "an address space limit means nothing under AddressSanitizer";
#endif
  const std::string lines(10'000'000, '\n');
  platform().WriteProfile(kFile, lines);
  TempDir logs("logs");
  auto [status, errors] = InChild(logs / "err", [&] {
    // Room for the program and a few copies of the file, far from 80 bytes a line.
    rlimit limit{400 << 20, 400 << 20};
    setrlimit(RLIMIT_AS, &limit);
    return Get() == "<default>" && Set("2") ? 0 : 1;
  });
  EXPECT_EQ(status, 0) << errors;
  EXPECT_EQ(platform().ReadProfile(kFile), lines + "[S]\nKey=2\n");
}

}  // namespace
}  // namespace win16
