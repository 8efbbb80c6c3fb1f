// brindlemark-pictures make over photos made to hurt it: headers that declare far more pixels
// than the file holds, under an address space limit that stands for a machine's memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "photos.h"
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

}  // namespace
}  // namespace win16
