// The picture set: what fills the slots and the shared palette, and what releasing deletes.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/cpu_path.h"
#include "frame/saver_main.h"
#include "gdi/gdi_state.h"
#include "show/picture_set.h"
#include "support/module_state.h"

namespace win16 {
namespace {

// Works on a copy of the module: string 1013, which holds the picture count as text, is replaced,
// and the picture with the given id is taken out. An id of 0 takes nothing out.
ModuleDefinition ModuleWith(const std::string& pictureCount, WORD missingPicture = 0) {
  ModuleDefinition module = TheModule();
  for (StringEntry& entry : module.resources.strings) {
    if (entry.id == 1013) entry.text = pictureCount;
  }
  std::erase_if(module.resources.raw, [missingPicture](const RawResource& resource) {
    return missingPicture != 0 && resource.name.id == missingPicture;
  });
  return module;
}

// The module with `total` pictures: the ten of its own, then copies of picture 209.
ModuleDefinition ModuleWithPictures(const std::string& pictureCount, int total) {
  ModuleDefinition module = ModuleWith(pictureCount);
  std::vector<RawResource>& raw = module.resources.raw;
  auto last = std::find_if(raw.begin(), raw.end(), [](const RawResource& resource) {
    return resource.name.id == kFirstPictureId + 9;
  });
  const RawResource copied = *last;
  for (int i = 10; i < total; ++i) {
    RawResource copy = copied;
    copy.name.id = static_cast<WORD>(kFirstPictureId + i);
    raw.push_back(copy);
  }
  return module;
}

class PictureSetTest : public ModuleTest {
 protected:
  // Restart replaces the platform, so the instance handle has to be fetched again afterwards; the
  // one from before belongs to the old platform.
  void Start(ScreenFormat screen, const std::string& count = "10", WORD missing = 0) {
    Restart(PlatformSetup{.screen = screen, .module = ModuleWith(count, missing)});
    InstanceHandle = platform().instance();
  }
  // Gives the indexes and not just a number, so that a gap in the middle shows.
  std::vector<int> FilledSlots() {
    std::vector<int> filled;
    for (int i = 0; i < kPictureSlotCount; ++i) {
      if (PictureSlots[i].bitmap != 0) filled.push_back(i);
    }
    return filled;
  }
};

// Both ends are included; a last below first gives an empty list.
std::vector<int> Range(int first, int last) {
  std::vector<int> range;
  for (int i = first; i <= last; ++i) range.push_back(i);
  return range;
}

// Picture 200's own colour table, red first, from the committed file.
std::vector<PALETTEENTRY> Picture200Colors() {
  std::ifstream file(std::string(BRINDLEMARK_SOURCE_DIR) + "/resources/pictures/picture200.bmp",
                     std::ios::binary);
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), {});
  std::vector<PALETTEENTRY> colors;
  for (int i = 0; i < 256; ++i) {
    // A file header of 14 bytes and an info header of 40 put the table at byte 54. Entry 1 starts
    // at 58, and each entry holds blue, green, red and a spare byte.
    const BYTE* quad = bytes.data() + 54 + 4 * i;
    colors.push_back(PALETTEENTRY{quad[2], quad[1], quad[0], 0});
  }
  return colors;
}

TEST_F(PictureSetTest, TenPicturesOnA256ColourDisplay) {
  Start({640, 480, 8});
  EXPECT_EQ(PictureCount(), 10);
  EXPECT_EQ(LoadPictureSet(), 1);
  EXPECT_EQ(FilledSlots(), Range(0, 9));
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(PictureSlots[i].width, 640);
    EXPECT_EQ(PictureSlots[i].height, 480);
  }
  ASSERT_NE(ShowPalette, 0);
  std::vector<PALETTEENTRY> entries(256);
  ASSERT_EQ(GetPaletteEntries(ShowPalette, 0, 256, entries.data()), 256);
  // Ten pictures share one palette, and it must be the table of the first, picture 200, entry by
  // entry with zero flags.
  std::vector<PALETTEENTRY> expected = Picture200Colors();
  EXPECT_EQ(std::memcmp(entries.data(), expected.data(), 256 * sizeof(PALETTEENTRY)), 0);
}

// Each bitmap converts from the module's own resource when first used, the same bytes on every
// CPU path.
TEST_F(PictureSetTest, EveryCpuPathMakesTheSameBitmaps) {
  // The chosen path outlasts a Start, so it is kept here and put back at the end for the tests
  // that follow.
  const CpuPath original = ActiveCpuPath();
  for (int bitsPerPixel : {8, 32}) {
    std::vector<std::vector<BYTE>> plain;
    for (CpuPath path : SupportedCpuPaths()) {
      UseCpuPath(path);
      Start({640, 480, bitsPerPixel});
      LoadPictureSet();
      std::vector<std::vector<BYTE>> made;
      for (int i = 0; i < 10; ++i) {
        // The pixels are copied out, because ReleasePictureSet deletes the bitmaps before the
        // comparison is made.
        const Surface& pixels = FindGdiObject<Bitmap>(PictureSlots[i].bitmap)->Pixels();
        made.emplace_back(pixels.pixels.begin(), pixels.pixels.end());
      }
      ReleasePictureSet();
      // The scalar result is the reference for the other paths. Until it is stored plain is empty,
      // so the comparison below relies on the scalar path being the first in the list.
      if (path == CpuPath::Scalar) plain = made;
      for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(made[i] == plain[i]) << "picture " << 200 + i << " on " << CpuPathName(path)
                                         << " at " << bitsPerPixel << " bits";
      }
    }
  }
  UseCpuPath(original);
}

TEST_F(PictureSetTest, ASixteenColourDisplayFillsTheFirstSlotOnly) {
  Start({640, 480, 4});
  LoadPictureSet();
  // The display with 4 bits a pixel stops after one picture but still gets its palette.
  EXPECT_EQ(FilledSlots(), std::vector<int>{0});
  EXPECT_NE(ShowPalette, 0);
}

TEST_F(PictureSetTest, AMissingPictureLeavesItsSlotEmpty) {
  Start({640, 480, 8}, "10", 203);
  LoadPictureSet();
  std::vector<int> expected = {0, 1, 2, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(FilledSlots(), expected);
  EXPECT_EQ(PictureSlots[3].width, 0);
  EXPECT_EQ(PictureSlots[3].height, 0);
}

// Without the first picture there is no palette: the others are converted without one.
TEST_F(PictureSetTest, AMissingFirstPictureLeavesNoPalette) {
  Start({640, 480, 8}, "10", kFirstPictureId);
  const HPALETTE untouched = static_cast<HPALETTE>(0x1234);
  HPALETTE palette = untouched;
  EXPECT_EQ(LoadFirstPicture(InstanceHandle, kFirstPictureId, &palette), 0);
  EXPECT_EQ(palette, untouched) << "not written for a picture that could not be read";
  LoadPictureSet();
  EXPECT_EQ(FilledSlots(), Range(1, 9));
  EXPECT_EQ(ShowPalette, 0);
}

// A module with more pictures than slots: the twenty slots fill, and no more is made or deleted.
TEST_F(PictureSetTest, MorePicturesThanSlotsFillEverySlotAndNoMore) {
  Restart(PlatformSetup{.screen = {640, 480, 8}, .module = ModuleWithPictures("22", 22)});
  InstanceHandle = platform().instance();
  const std::size_t before = Ctx().gdi->objects.size();
  EXPECT_EQ(UsablePictureCount(), 20);
  LoadPictureSet();
  EXPECT_EQ(FilledSlots(), Range(0, 19));
  EXPECT_EQ(Ctx().gdi->objects.size(), before + 21) << "twenty bitmaps and the palette";
  ReleasePictureSet();
  EXPECT_EQ(Ctx().gdi->objects.size(), before);
}

TEST_F(PictureSetTest, TheCountComesFromTheStringTable) {
  struct Case {
    std::string text;
    std::vector<int> filled;
    bool palette;
  };
  const Case cases[] = {{" 3", {0, 1, 2}, true}, {"\t+2x", {0, 1}, true}, {"-2", {}, false},
                        {"many", {}, false},     {"", {}, false},         {"25", Range(0, 9), true},
                        {"9", Range(0, 8), true}};
  for (const Case& entry : cases) {
    Start({640, 480, 8}, entry.text);
    LoadPictureSet();
    EXPECT_EQ(FilledSlots(), entry.filled) << '"' << entry.text << '"';
    EXPECT_EQ(ShowPalette != 0, entry.palette) << '"' << entry.text << '"';
    ReleasePictureSet();
  }
}

// Each picture resource is given back once read: a load made after the set has its block freed
// by the one FreeResource that matches it.
TEST_F(PictureSetTest, LoadingGivesEveryPictureResourceBack) {
  Start({640, 480, 8}, "2");
  LoadPictureSet();
  for (WORD id : {kFirstPictureId, static_cast<WORD>(kFirstPictureId + 1)}) {
    HRSRC found = FindResource(InstanceHandle, MAKEINTRESOURCE(id), kPictureResourceType);
    HGLOBAL memory = LoadResource(InstanceHandle, found);
    ASSERT_NE(memory, 0);
    FreeResource(memory);
    EXPECT_EQ(LockResource(memory), nullptr) << id;
  }
  ReleasePictureSet();
}

TEST_F(PictureSetTest, ReleaseDeletesExactlyWhatTheSetHolds) {
  // Leaving out picture 205 puts an empty slot in the middle, which releasing has to step over to
  // reach the ones after it.
  Start({640, 480, 8}, "10", 205);
  std::size_t before = Ctx().gdi->objects.size();
  LoadPictureSet();
  EXPECT_EQ(Ctx().gdi->objects.size(), before + 10) << "nine bitmaps and the palette";
  ReleasePictureSet();
  EXPECT_EQ(Ctx().gdi->objects.size(), before);

  // With a count of 0 there is neither a bitmap nor a palette, and releasing must leave the object
  // count untouched.
  Start({640, 480, 8}, "0");
  before = Ctx().gdi->objects.size();
  LoadPictureSet();
  ReleasePictureSet();
  EXPECT_EQ(Ctx().gdi->objects.size(), before);
}

TEST_F(PictureSetTest, AFirstPictureThatCannotBeConvertedStillGivesThePalette) {
  Start({640, 480, 8}, "1");
  // The bitmap is refused but the palette is not, so the two are made independently, and a failed
  // first picture does not cost the others their colours.
  Ctx().faults.Inject(Fault::CreateDIBitmap);
  LoadPictureSet();
  EXPECT_TRUE(FilledSlots().empty());
  EXPECT_NE(ShowPalette, 0);
}

TEST_F(PictureSetTest, AResourceThatCannotBeLockedLeavesTheSlotEmpty) {
  Start({640, 480, 8}, "2");
  Ctx().faults.Inject(Fault::LockResource, 1);
  LoadPictureSet();
  EXPECT_EQ(FilledSlots(), std::vector<int>{0});
}

#ifndef BRINDLEMARK_ASAN  // whose allocator ends the program where memory runs out
// Leaves this process no memory beyond what it holds now: large blocks come from pages of their
// own, and none is kept at hand.
void SpendAllMemory() {
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64 << 10);
  setrlimit(RLIMIT_AS, &limit);
}

// Draws on the first picture selected into a memory context with no memory left for its
// pixels: 0 when every drawing call fails and the picture still copies to the screen.
int DrawOnThePictureWithNoMemory() {
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(screen);
  if (SelectObject(memory, PictureSlots[0].bitmap) == 0) return 3;
  SpendAllMemory();
  RECT box{0, 0, 8, 8};
  const bool failed =
      FillRect(memory, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))) == 0 &&
      !PatBlt(memory, 0, 0, 8, 8, WHITENESS) && !LineTo(memory, 8, 8) &&
      SetPixel(memory, 1, 1, RGB(1, 2, 3)) == CLR_INVALID &&
      GetPixel(memory, 1, 1) == CLR_INVALID && !TextOut(memory, 0, 0, "a", 1) &&
      !BitBlt(memory, 0, 0, 8, 8, screen, 0, 0, SRCCOPY);
  const bool copied = BitBlt(screen, 0, 0, 640, 480, memory, 0, 0, SRCCOPY) != FALSE;
  return failed && copied ? 0 : 4;
}

// A picture selected into a memory context has no pixels until something draws on it. With no
// memory left for them, drawing there fails with the call's own answer.
TEST_F(PictureSetTest, DrawingOnAPictureWithNoMemoryForItsPixelsFailsTheCall) {
  EXPECT_EXIT(
      {
        Start({640, 480, 32}, "1");
        LoadPictureSet();
        std::_Exit(DrawOnThePictureWithNoMemory());
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace win16
