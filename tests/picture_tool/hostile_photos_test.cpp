// brindlemark-pictures make over photos made to hurt it: headers that declare far more pixels
// than the file holds, under an address space limit that stands for a machine's memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "photos.h"
#include "set_folder.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// Room for the program and one photo of the largest size being made, far from what the
// hostile files would take if they were believed: a progressive JPEG of 20000 × 20000 keeps
// 2.3 GB of coefficients, and eight PNGs of 7000 × 7000 made at once 7.8 GB.
constexpr std::size_t kAddressSpace = std::size_t(1536) << 20;

class HostilePhotosTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef BRINDLEMARK_ASAN
    GTEST_SKIP() << "an address space limit means nothing under AddressSanitizer";
#endif
  }
  RunResult MakeWithin(const fs::path& folder) {
    return RunPicturesWithin(runner_, set_, kAddressSpace, {"make", folder.string()});
  }

  ProcessRunner runner_;
  TempDir photos_{"photos"};
  TempDir home_{"set"};
  fs::path set_ = home_ / "pictures";
};

// Each file is refused with one line naming it, before its memory is taken: the JPEG by the
// decoder's own bound on its coefficients, the PNGs (cut after their header) one at a time
// within the budget of all workers, so none runs out of memory.
TEST_F(HostilePhotosTest, HugeDeclaredSizesAreRefusedOrMadeOneAtATimeWithALineEach) {
  Convert(
      runner_, photos_.path(),
      {"-size", "640x480", "plasma:", "-sampling-factor", "1x1", "-interlace", "JPEG", "huge.jpg"});
  DeclareJpegSize(photos_ / "huge.jpg", 20000, 20000);
  Convert(runner_, photos_.path(), {"-size", "7000x7000", "xc:gray", "whole.png"});
  std::string png = *ReadFileText(photos_ / "whole.png");
  fs::remove(photos_ / "whole.png");
  for (int i = 0; i < 8; ++i) {
    WriteFileText(photos_ / ("cut-" + std::to_string(i) + ".png"), png.substr(0, 138));
  }

  RunResult result = MakeWithin(photos_.path());

  EXPECT_EQ(result.status, 1) << result;
  std::string expected;
  for (int i = 0; i < 8; ++i) {
    expected +=
        "brindlemark-pictures: " + (photos_ / ("cut-" + std::to_string(i) + ".png")).string() +
        ": skipped: PNG: truncated: the file ends early\n";
  }
  expected += "brindlemark-pictures: " + (photos_ / "huge.jpg").string() +
              ": skipped: JPEG: 20000 × 20000 pixels in several scans, whose coefficients take "
              "2289 MB, more than 512 MB\n";
  expected += "brindlemark-pictures: no usable photo; the picture set is not changed\n";
  EXPECT_EQ(result.err, expected);
}

// A photo within every bound that the memory there is cannot hold is skipped like a bad one,
// and the photos after it are made.
TEST_F(HostilePhotosTest, AnAllocationThatFailsSkipsThePhotoWithALine) {
  Convert(runner_, photos_.path(), {"-size", "7000x7000", "gradient:red-blue", "a-big.png"});
  Convert(runner_, photos_.path(), {"-size", "320x240", "xc:green", "b-small.png"});

  RunResult result =
      RunPicturesWithin(runner_, set_, std::size_t(768) << 20, {"make", photos_.path().string()});

  EXPECT_EQ(result.status, 0) << result;
  EXPECT_NE(result.err.find((photos_ / "a-big.png").string() + ": skipped: "), std::string::npos)
      << result;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result;
  EXPECT_TRUE(fs::exists(set_ / "DIB-200.bmp"));
  EXPECT_FALSE(fs::exists(set_ / "DIB-201.bmp"));
}

class HostileNamesTest : public ::testing::Test {
 protected:
  ProcessRunner runner_;
  TempDir photos_{"photos"};
  TempDir home_{"set"};
  fs::path set_ = home_ / "pictures";
};

// A name is printed and stored with its control characters escaped: it can neither drive the
// terminal nor start a line or a record of its own, and the set reads back the name it was
// made from.
TEST_F(HostileNamesTest, NamesAreEscapedWhereTheyArePrintedAndStored) {
  const std::string bad = "evil\x1B[2J\rnext\x9B: skipped: nothing.png";
  WriteFileText(photos_ / bad, "no photo");
  const std::string forged = "a\tb\nDIB-201.bmp\t\\etc\\passwd\xC2\x9B.png";
  Convert(runner_, photos_.path(), {"-size", "64x48", "xc:orange", forged});

  RunResult made = RunPictures(runner_, set_, {"make", photos_.path().string()});

  ASSERT_EQ(made.status, 0) << made;
  EXPECT_EQ(made.err, "brindlemark-pictures: " + photos_.path().string() +
                          "/evil\\x1B[2J\\rnext\\x9B: skipped: nothing.png: skipped: not a "
                          "JPEG, PNG or WebP image\n");
  std::string escapedForged = "a\\tb\\nDIB-201.bmp\\t\\\\etc\\\\passwd\\xC2\\x9B.png";
  EXPECT_EQ(ReadFileText(set_ / "sources.txt"),
            "DIB-200.bmp\t" + photos_.path().string() + "/" + escapedForged + "\n");
  std::optional<std::vector<::SetPicture>> set = ReadSetPictures(set_);
  ASSERT_TRUE(set && set->size() == 1u);
  EXPECT_EQ(set->front().source, (photos_ / forged).string());
  RunResult listed = RunPictures(runner_, set_, {"list"});
  EXPECT_NE(listed.out.find("  " + photos_.path().string() + "/" + escapedForged + "\n"),
            std::string::npos)
      << listed;
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2) << listed;
}

// A make killed before it was done (kill -9) leaves its new folder beside the set; the next
// make removes it, and only it.
TEST_F(HostileNamesTest, TheNextMakeRemovesTheFoldersOfMakesThatDied) {
  Convert(runner_, photos_.path(), {"-size", "64x48", "xc:orange", "a.png"});
  for (const char* left : {".pictures.new-Ab12Cd", ".pictures.new-zz99zz"}) {
    fs::create_directories(home_ / left);
    WriteFileText(home_ / left / "DIB-200.bmp", "half a picture");
  }
  for (const char* kept : {".pictures.new-toolong7", ".other.new-Ab12Cd"}) {
    fs::create_directories(home_ / kept);
  }

  ASSERT_EQ(RunPictures(runner_, set_, {"make", photos_.path().string()}).status, 0);

  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(home_.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".other.new-Ab12Cd", ".pictures.lock",
                                             ".pictures.new-toolong7", "pictures"}));
}

// A folder of photos that cannot be read is named, not taken for an empty one. Root reads any
// folder, so as root the program runs as nobody.
TEST_F(HostileNamesTest, AFolderThatCannotBeReadIsNamed) {
  fs::path locked = photos_ / "locked";
  fs::create_directory(locked);
  RunOptions options{.program = BRINDLEMARK_PICTURES_EXE};
  std::vector<std::string> arguments = {"make", locked.string()};
  if (geteuid() == 0) {
    fs::permissions(photos_.path(), fs::perms(0755));
    fs::permissions(locked, fs::perms(0700));
    options.program = "/usr/bin/setpriv";
    arguments.insert(arguments.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups",
                                         BRINDLEMARK_PICTURES_EXE});
  } else {
    fs::permissions(locked, fs::perms(0));
  }
  options.environment = {{"WIN16_RESOURCES", set_.string()}};

  RunResult result = runner_.Run(arguments, std::nullopt, options);
  fs::permissions(locked, fs::perms(0700));

  EXPECT_EQ(result.status, 1) << result;
  EXPECT_EQ(result.err, "brindlemark-pictures: " + locked.string() +
                            ": skipped: cannot read the folder: Permission denied\n"
                            "brindlemark-pictures: no usable photo; the picture set is not "
                            "changed\n");
}

}  // namespace
}  // namespace win16
