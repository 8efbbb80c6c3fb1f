// brindlemark-pictures make, list, sheet and clear over photos that ImageMagick makes here:
// what the set holds, which files are refused and why, orientation, framing, and the exit
// statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gdi/dib_file_check.h"
#include "gdi/static_colors.h"
#include "photos.h"
#include "startup/resource_overlay.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so a last line without one would not be counted. The tests use the
// count to prove that nothing was printed beyond the lines they check by name.
int LinesOf(const std::string& text) {
  return static_cast<int>(std::ranges::count(text, '\n'));
}

// Looks at the first occurrence of `what` only, and searches for `why` from there to the end of
// that line. A reason printed before `what`, or on another line, does not count. With no newline
// left, `end` is npos and substr simply runs to the end of the text.
bool Says(const RunResult& result, const std::string& what, const std::string& why) {
  std::size_t at = result.err.find(what);
  if (at == std::string::npos) return false;
  std::size_t end = result.err.find('\n', at);
  return result.err.substr(at, end - at).find(why) != std::string::npos;
}

// A BMP starts with a 14-byte file header and a 40-byte info header, so the colour table begins at
// byte 54. Its 256 entries of 4 bytes make 1024. substr throws if the file is shorter than the
// headers.
std::string Table(const std::string& bmp) {
  return bmp.substr(54, 1024);
}

class MakeSetTest : public ::testing::Test {
 protected:
  // The bare name goes last, where ImageMagick expects its output file, and the returned path
  // places it under photos_, the folder handed to Convert.
  fs::path Photo(const std::string& name, const std::vector<std::string>& convert) {
    std::vector<std::string> arguments = convert;
    arguments.push_back(name);
    Convert(runner_, photos_.path(), arguments);
    return photos_ / name;
  }
  RunResult Pictures(const std::vector<std::string>& arguments) {
    return RunPictures(runner_, set_, arguments);
  }

  ProcessRunner runner_;
  TempDir photos_{"photos"};
  TempDir home_{"set"};
  // Declared after home_ because its initialiser reads it. The fixture does not create this
  // folder, so a test starts without a set, and it lies outside photos_, which make reads as
  // input.
  fs::path set_ = home_ / "pictures";
};

TEST_F(MakeSetTest, MakesOnePictureOfEachGoodPhotoAndNamesEachBadOne) {
  Photo("a-landscape.jpg", {"-size", "1600x900", "plasma:", "-seed", "3"});
  Photo("b-portrait.png", {"-size", "300x500", "gradient:yellow-navy"});
  Photo("c-grey.png", {"-size", "640x480", "gradient:", "-colorspace", "Gray"});
  Photo("d-deep.png", {"-size", "500x500", "gradient:red-blue", "-depth", "16"});
  // Fifth in name order among the good photos, which is why it is looked up below as picture 4 and
  // as DIB-204.bmp.
  fs::path cmyk = Photo("e-cmyk.jpg", {"-size", "800x600", "xc:#20C040", "-colorspace", "CMYK"});
  Photo("f-small.webp", {"-size", "120x90", "pattern:checkerboard"});
  fs::path cut = Photo("g-cut.jpg", {"-size", "1000x1000", "plasma:"});
  std::string whole = *ReadFileText(cut);
  // The first half keeps the JPEG header, so the file is still recognised as a JPEG and must fail
  // as truncated rather than as an unknown format.
  WriteFileText(cut, whole.substr(0, whole.size() / 2));
  WriteFileText(photos_ / "h-text.jpg", "this is not a photo\n");

  RunResult made = Pictures({"make", photos_.path().string()});

  // Bad files beside good ones do not fail the run: the status stays 0 and each costs one line on
  // the error stream.
  EXPECT_EQ(made.status, 0) << made;
  EXPECT_TRUE(Says(made, "g-cut.jpg", "truncated")) << made;
  EXPECT_TRUE(Says(made, "h-text.jpg", "not a JPEG, PNG or WebP image")) << made;
  EXPECT_EQ(LinesOf(made.err), 2) << made;
  EXPECT_EQ(ReadFileText(set_ / "STRING-1013.txt"), "6\n");
  std::string first = *ReadFileText(set_ / "DIB-200.bmp");
  for (int i = 0; i < 6; ++i) {
    std::string bmp = *ReadFileText(set_ / ("DIB-" + std::to_string(200 + i) + ".bmp"));
    EXPECT_EQ(BitmapFileProblem({reinterpret_cast<const BYTE*>(bmp.data()), bmp.size()}),
              std::nullopt);
    // 54 bytes of headers, 1024 of colour table and 640 × 480 = 307200 pixels of one byte each add
    // up to 308278.
    EXPECT_EQ(bmp.size(), 308278u) << "640 × 480 at 8 bits";
    EXPECT_EQ(Table(bmp), Table(first)) << "picture " << i << " shares the first one's table";
  }
  EXPECT_FALSE(fs::exists(set_ / "DIB-206.bmp"));
  for (std::size_t s = 0; s < kStaticColors.size(); ++s) {
    // The first ten static colours take entries 0 to 9 and the last ten the end of the table: s =
    // 10 gives 246 and s = 19 gives 255.
    std::size_t entry = s < 10 ? s : 236 + s;
    const BYTE* quad = reinterpret_cast<const BYTE*>(first.data()) + 54 + 4 * entry;
    // A BMP table entry is stored blue, green, red, reserved, hence the reversed indices.
    EXPECT_EQ((RgbColor{quad[2], quad[1], quad[0]}),
              (RgbColor{kStaticColors[s].peRed, kStaticColors[s].peGreen, kStaticColors[s].peBlue}))
        << "static colour " << s << " at its own place";
  }
  MeanColour green = MeanOf(SetPicture(set_, 4), 100, 100, 440, 280);
  EXPECT_NEAR(green.red, 0x20, 6) << "CMYK comes out in its colours";
  EXPECT_NEAR(green.green, 0xC0, 6);
  EXPECT_NEAR(green.blue, 0x40, 6);

  RunResult listed = Pictures({"list"});
  EXPECT_EQ(listed.status, 0) << listed;
  EXPECT_NE(listed.out.find(set_.string() + ": 6 pictures"), std::string::npos) << listed;
  EXPECT_NE(listed.out.find("DIB-204.bmp  640x480  " + cmyk.string()), std::string::npos) << listed;

  RunResult sheet = Pictures({"sheet", (photos_ / "sheet.png").string()});
  EXPECT_EQ(sheet.status, 0) << sheet;
  std::string error;
  std::optional<RgbImage> sheetImage = ReadPng(photos_ / "sheet.png", error);
  ASSERT_TRUE(sheetImage) << error;
  // Six pictures, four to a row, fill two rows. Each cell is 8 pixels larger than the picture both
  // ways, with 8 more once per side: 2600 × 984.
  EXPECT_EQ(sheetImage->width, 4 * 648 + 8);
  EXPECT_EQ(sheetImage->height, 2 * 488 + 8);
}

TEST_F(MakeSetTest, TurnsEachPhotoUprightByItsExifOrientation) {
  // A 300 × 200 photo stored with a red block in its first corner; the orientation says how the
  // stored rows are to be seen, so the block ends in the corner the camera meant.
  struct Case {
    int orientation;
    std::string size;
    int redX, redY;  // the corner where the block must end, as a fraction of 2
  };
  // Orientation 3 is a half turn, 6 a quarter turn clockwise and 8 one anticlockwise. The stored
  // top left corner therefore ends at bottom right, top right and bottom left, and 6 and 8 swap
  // width and height.
  const Case cases[] = {
      {1, "300x200", 0, 0}, {3, "300x200", 1, 1}, {6, "200x300", 1, 0}, {8, "200x300", 0, 1}};
  for (const Case& entry : cases) {
    std::string name = "turned-" + std::to_string(entry.orientation) + ".jpg";
    fs::path photo = Photo(
        name, {"-size", "300x200", "xc:blue", "-fill", "red", "-draw", "rectangle 0,0 59,39"});
    SetJpegOrientation(photo, entry.orientation);
    // The size asked for equals the upright photo, so nothing is cropped or letterboxed and the
    // block reaches its corner. Passing the file, not the folder, keeps the photos of earlier
    // cases out of the set.
    RunResult made = Pictures({"make", "--size", entry.size, photo.string()});
    ASSERT_EQ(made.status, 0) << made;
    RgbImage picture = SetPicture(set_, 0);
    for (int cornerY = 0; cornerY < 2; ++cornerY) {
      for (int cornerX = 0; cornerX < 2; ++cornerX) {
        // A 20-pixel square set 2 pixels in from the edge: at width 300 it covers columns 278 to
        // 297, well within the block of 60 × 40, or 40 × 60 once turned.
        int left = cornerX == 0 ? 2 : picture.width - 22;
        int top = cornerY == 0 ? 2 : picture.height - 22;
        MeanColour corner = MeanOf(picture, left, top, 20, 20);
        bool red = cornerX == entry.redX && cornerY == entry.redY;
        EXPECT_EQ(corner.red > 200 && corner.blue < 50, red)
            << "orientation " << entry.orientation << ", corner " << cornerX << "," << cornerY;
      }
    }
  }
}

TEST_F(MakeSetTest, FitLetterboxesInBlackAndFillCropsTheCentre) {
  // A wide photo: white, with a green band at each end that only the whole photo shows.
  fs::path photo =
      Photo("wide.png", {"-size", "1280x480", "xc:white", "-fill", "lime", "-draw",
                         "rectangle 0,0 159,479", "-draw", "rectangle 1120,0 1279,479"});
  ASSERT_EQ(Pictures({"make", "--fit", photo.string()}).status, 0);
  RgbImage fitted = SetPicture(set_, 0);
  // Fitting halves the photo to 640 × 240, leaving 120 black rows above and below. Sampling 110 of
  // them stays clear of the blended edge.
  MeanColour top = MeanOf(fitted, 0, 0, 640, 110);
  EXPECT_LT(top.red + top.green + top.blue, 1) << "black above the photo";
  // The band of 160 columns shrinks to 80 and the photo covers rows 120 to 359, so this sample
  // lies wholly in green.
  MeanColour leftEnd = MeanOf(fitted, 5, 200, 60, 80);
  EXPECT_GT(leftEnd.green, 200);
  EXPECT_LT(leftEnd.red, 60) << "the green band shows";

  ASSERT_EQ(Pictures({"make", "--fill", photo.string()}).status, 0);
  RgbImage filled = SetPicture(set_, 0);
  // Filling keeps the full height and the middle 640 columns, 320 to 959. The bands end at 159 and
  // start at 1120, so any green here, which would pull red and blue down, means a wrong crop.
  MeanColour whole = MeanOf(filled, 0, 0, 640, 480);
  EXPECT_GT(whole.red, 250) << "only the white centre, edge to edge";
  EXPECT_GT(whole.blue, 250);
}

TEST_F(MakeSetTest, TakesTheFirstTwentyInNameOrderAndSaysHowManyWereLeftOut) {
  for (int i = 0; i < 25; ++i) {
    char name[16];
    // The zero padding makes name order equal number order; without it p10 would sort before p2.
    std::snprintf(name, sizeof name, "p%02d.png", i);
    Photo(name, {"-size", "64x48", "xc:rgb(" + std::to_string(i * 10) + ",100,100)"});
  }
  RunResult made = Pictures({"make", photos_.path().string()});
  EXPECT_EQ(made.status, 0) << made;
  EXPECT_TRUE(Says(made, "5 photos left out", "at most 20")) << made;
  EXPECT_EQ(ReadFileText(set_ / "STRING-1013.txt"), "20\n");
  RunResult listed = Pictures({"list"});
  // Numbering starts at 200, so the twentieth picture, p19, is DIB-219.
  EXPECT_NE(listed.out.find("DIB-219.bmp  640x480  " + (photos_ / "p19.png").string()),
            std::string::npos)
      << listed;
  EXPECT_EQ(listed.out.find("p20.png"), std::string::npos) << listed;
}

TEST_F(MakeSetTest, NothingUsableLeavesTheSetAsItWasAndBadArgumentsSaySo) {
  fs::path good = Photo("good.png", {"-size", "64x48", "xc:orange"});
  ASSERT_EQ(Pictures({"make", good.string()}).status, 0);
  std::string before = *ReadFileText(set_ / "DIB-200.bmp");
  WriteFileText(photos_ / "bad.jpg", "no");

  RunResult none = Pictures({"make", (photos_ / "bad.jpg").string(), "/no/such/photo.png"});
  // Status 1 means valid arguments but nothing made; the malformed command lines below give 2.
  EXPECT_EQ(none.status, 1) << none;
  EXPECT_TRUE(Says(none, "bad.jpg", "skipped")) << none;
  EXPECT_TRUE(Says(none, "/no/such/photo.png", "cannot read")) << none;
  EXPECT_TRUE(Says(none, "no usable photo", "not changed")) << none;
  EXPECT_EQ(ReadFileText(set_ / "DIB-200.bmp"), before);

  const std::vector<std::vector<std::string>> bad = {
      {},
      {"make"},
      {"make", "--size", "640", good.string()},
      {"make", "--size", "0x480", good.string()},
      {"make", "--fit", "--fill", good.string()},
      {"make", "--sharpen", good.string()},
      {"list", "extra"},
      {"sheet"},
      {"shuffle"},
  };
  for (const auto& arguments : bad) {
    RunResult result = Pictures(arguments);
    EXPECT_EQ(result.status, 2) << result;
    EXPECT_NE(result.err.find("brindlemark-pictures: "), std::string::npos) << result;
  }
  EXPECT_EQ(ReadFileText(set_ / "DIB-200.bmp"), before);
}

TEST_F(MakeSetTest, ClearTakesTheSetAwayAndNeitherTouchesFilesOfOthers) {
  fs::path good = Photo("good.png", {"-size", "64x48", "xc:orange"});
  ASSERT_EQ(Pictures({"make", good.string()}).status, 0);
  EXPECT_EQ(Pictures({"clear"}).status, 0);
  EXPECT_FALSE(fs::exists(set_));
  RunResult builtIn = Pictures({"list"});
  EXPECT_NE(builtIn.out.find("built-in pictures: 10 pictures"), std::string::npos) << builtIn;

  // The clear above removed the whole folder, so it is made again to hold a foreign file.
  fs::create_directories(set_);
  WriteFileText(set_ / "holiday.jpg", "the user's own file");
  RunResult refused = Pictures({"make", good.string()});
  EXPECT_EQ(refused.status, 1) << refused;
  EXPECT_TRUE(Says(refused, "holiday.jpg", "not part of a picture set")) << refused;
  // Clear succeeds here although make refused the same folder, and it leaves the foreign file in
  // place.
  EXPECT_EQ(Pictures({"clear"}).status, 0);
  EXPECT_EQ(ReadFileText(set_ / "holiday.jpg"), "the user's own file");
}

TEST_F(MakeSetTest, TheSetIsTheOverlayThePlatformReads) {
  for (const char* colour : {"red", "lime", "blue"}) {
    Photo(std::string(colour) + ".png", {"-size", "320x240", std::string("xc:") + colour});
  }
  ASSERT_EQ(Pictures({"make", photos_.path().string()}).status, 0);
  // The module brings no resources of its own, so the one string found below must come from the
  // set.
  const ModuleDefinition module{"TEST", "SCRNSAVE:  Test", 0x030A, {}, {}};
  ResourceOverlay overlay = ReadResourceOverlay(module, {set_, true}, DibSize{640, 480});
  EXPECT_TRUE(overlay.used);
  EXPECT_EQ(overlay.pictures, 3);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(overlay.notices.empty()) << overlay.notices.front();
  ASSERT_EQ(overlay.module.resources.strings.size(), 1u);
  // The count arrives without the newline that ends it in STRING-1013.txt.
  EXPECT_EQ(overlay.module.resources.strings[0].text, "3");
}

}  // namespace
}  // namespace win16
