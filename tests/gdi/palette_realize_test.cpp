// The system palette and the realisation of logical palettes into it, seen through the API.
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi/color_match.h"
#include "gdi/system_palette.h"
#include "gdi_fixture.h"
#include "palette_support.h"

namespace win16 {
namespace {

// Tests run on an 8 × 4 screen, 8 bits deep unless they call Begin again. The palette realised
// last stays selected in screen_, and that is the one Mapped asks about.
class PaletteRealize : public GdiFixture {
 protected:
  void SetUp() override { Begin(8); }
  void Begin(int bitsPerPixel) {
    Start(8, 4, bitsPerPixel);
    screen_ = OpenScreen();
  }
  HDC screen() const { return screen_; }

  // Selects and realises `palette` on the whole-screen context.
  UINT Realize(HPALETTE palette, BOOL background = FALSE) {
    SelectPalette(screen_, palette, background);
    return RealizePalette(screen_);
  }
  // The system entry that entry `index` of the selected palette stands for: what a brush of
  // PALETTEINDEX(index) paints.
  int Mapped(WORD index) {
    // Reads the byte stored for the top left pixel, which on a palette screen is the system entry
    // itself. The pixel is overwritten, and the index is looked up in the palette selected at this
    // moment, so call it before another palette is selected.
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(index));
    RECT corner{0, 0, 1, 1};
    FillRect(screen_, &corner, brush);
    DeleteObject(brush);
    return *Screen().At(0, 0);
  }
  Rgb SystemEntry(int index) {
    PALETTEENTRY entry{};
    EXPECT_EQ(GetSystemPaletteEntries(screen_, index, 1, &entry), 1);
    return ToRgb(entry);
  }

 private:
  HDC screen_ = 0;
};

TEST_F(PaletteRealize, TheSystemPaletteAtEachDepthIsWhatTheScreenShows) {
  struct Case {
    int bitsPerPixel;
    UINT size;
  };
  // At 24 and 32 bits the returned count of 0 is the whole check, since the loop over the entries
  // then has nothing to compare.
  for (const Case& c : {Case{8, 256}, Case{4, 16}, Case{24, 0}, Case{32, 0}}) {
    Begin(c.bitsPerPixel);
    std::vector<PALETTEENTRY> entries(256);
    ASSERT_EQ(GetSystemPaletteEntries(screen(), 0, 256, entries.data()), c.size);
    for (UINT i = 0; i < c.size; ++i) {
      const RGBQUAD& shown = Screen().palette[i];
      EXPECT_EQ(ToRgb(entries[i]), (Rgb{shown.rgbRed, shown.rgbGreen, shown.rgbBlue}))
          << c.bitsPerPixel << " bits, entry " << i;
    }
    if (c.bitsPerPixel == 8) {
      // The twenty static colours sit at both ends: the first ten at entries 0–9, the other ten at
      // 246–255. That leaves 10–245, which is 236 entries, for logical palettes; the counts in the
      // tests below rest on this.
      for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ToRgb(entries[i]), ToRgb(kStaticColors[i])) << i;
        EXPECT_EQ(ToRgb(entries[246 + i]), ToRgb(kStaticColors[10 + i])) << 246 + i;
      }
    }
    if (c.bitsPerPixel == 4) {
      for (int i = 0; i < 16; ++i) EXPECT_EQ(ToRgb(entries[i]), ToRgb(kSixteenColors[i])) << i;
    }
  }
}

TEST_F(PaletteRealize, ForegroundTakesFreeEntriesInTurnAndReusesColoursAlreadyThere) {
  // Black, white and (128, 0, 0) are static colours, and (1, 2, 3) occurs twice, so these six
  // entries need only two free ones.
  HPALETTE palette = MakePalette(
      {RGB(0, 0, 0), RGB(1, 2, 3), RGB(255, 255, 255), RGB(4, 5, 6), RGB(1, 2, 3), RGB(128, 0, 0)});
  Host().presented.clear();
  // The result counts palette entries whose mapping changed, not system entries filled: six here,
  // although only 10 and 11 are taken.
  EXPECT_EQ(Realize(palette), 6) << "every entry is newly mapped";
  EXPECT_EQ(SystemEntry(10), (Rgb{1, 2, 3}));
  EXPECT_EQ(SystemEntry(11), (Rgb{4, 5, 6}));
  EXPECT_EQ(SystemEntry(12), (Rgb{0, 0, 0})) << "still free";
  EXPECT_EQ(Screen().palette[10].rgbBlue, 3) << "the screen shows the new colour";
  ASSERT_FALSE(Host().presented.empty());
  EXPECT_EQ(Host().presented.front().right, Screen().width) << "the whole screen changed";

  std::vector<int> mapped;
  for (WORD i = 0; i < 6; ++i) mapped.push_back(Mapped(i));
  // Static matches give 0, 255 and 1; the second (1, 2, 3), at index 4, shares entry 10 with the
  // first.
  EXPECT_EQ(mapped, (std::vector<int>{0, 10, 255, 11, 10, 1}));

  Host().presented.clear();
  EXPECT_EQ(Realize(palette), 0) << "realised again, nothing maps anew";
  EXPECT_TRUE(Host().presented.empty()) << "nor does the system palette change";
}

TEST_F(PaletteRealize, ColoursBeyondTheFreeEntriesGoToTheNearestColourInUse) {
  std::vector<PALETTEENTRY> colors = DistinctColors(256);
  EXPECT_EQ(Realize(MakePalette(colors)), 256);
  // The first 236 colours use up the free entries in order, so colour 0 lands in 10 and colour 235
  // in 245.
  for (int i = 0; i < 236; ++i) ASSERT_EQ(Mapped(i), 10 + i) << i;
  std::vector<PALETTEENTRY> system(256);
  GetSystemPaletteEntries(screen(), 0, 256, system.data());
  auto distance = [](const PALETTEENTRY& a, const PALETTEENTRY& b) {
    int red = a.peRed - b.peRed, green = a.peGreen - b.peGreen, blue = a.peBlue - b.peBlue;
    return red * red + green * green + blue * blue;
  };
  // The last twenty find nothing free. Distances are compared instead of entry numbers, so that
  // either of two equally near entries is accepted.
  for (int i = 236; i < 256; ++i) {
    int nearest = distance(system[0], colors[i]);
    for (const PALETTEENTRY& entry : system)
      nearest = std::min(nearest, distance(entry, colors[i]));
    EXPECT_EQ(distance(system[Mapped(i)], colors[i]), nearest) << "entry " << i;
  }
}

TEST_F(PaletteRealize, BackgroundUsesOnlyFreeEntriesAndForegroundTakesThemBack) {
  HPALETTE first = MakePalette(DistinctColors(100, 11));
  EXPECT_EQ(Realize(first), 100);
  // The first palette holds 10–109. All three entries here are newly mapped, but the shared colour
  // takes no room, so the two greys go to 110 and 111.
  EXPECT_EQ(Realize(MakePalette({RGB(0, 0, 11), RGB(90, 90, 90), RGB(91, 91, 91)}), TRUE), 3);
  EXPECT_EQ(Mapped(0), 10) << "shares the first palette's (0, 0, 11)";
  EXPECT_EQ(Mapped(1), 110);
  EXPECT_EQ(Mapped(2), 111);

  // A foreground palette starts again from 10, although 112 and up are still unused: it does not
  // give way to entries held by others.
  EXPECT_EQ(Realize(MakePalette({RGB(5, 5, 5), RGB(6, 6, 6)})), 2);
  EXPECT_EQ(Mapped(0), 10) << "taken from the first palette";
  EXPECT_EQ(Mapped(1), 11);
  EXPECT_EQ(SystemEntry(10), (Rgb{5, 5, 5}));

  // Realised again in the background, the first palette finds its other colours where they
  // were and takes the next free entries for the two it lost.
  EXPECT_EQ(Realize(first, TRUE), 2);
  // Entries 110 and 111 held the background palette's greys. They are handed out again here, so
  // the foreground realisation in between must have ended that claim.
  EXPECT_EQ(Mapped(0), 110);
  EXPECT_EQ(Mapped(1), 111);
  EXPECT_EQ(Mapped(2), 12);
  EXPECT_EQ(SystemEntry(10), (Rgb{5, 5, 5})) << "the foreground palette's";
}

TEST_F(PaletteRealize, WithNoFreeEntryBackgroundChangesNothing) {
  EXPECT_EQ(Realize(MakePalette(DistinctColors(236))), 236);
  Host().presented.clear();
  // Both entries get a mapping, hence 2, but the system palette stays as it is, hence nothing
  // presented.
  EXPECT_EQ(Realize(MakePalette({RGB(250, 0, 250), RGB(1, 3, 77)}), TRUE), 2);
  EXPECT_TRUE(Host().presented.empty());
  EXPECT_EQ(Mapped(0), 253) << "nearest: the static magenta";
  EXPECT_EQ(Mapped(1), 11) << "nearest: (1, 3, 77) itself";
}

TEST_F(PaletteRealize, ADeletedPalettesEntriesBecomeFree) {
  HPALETTE full = MakePalette(DistinctColors(236));
  Realize(full);
  // The palette is selected out of the context first, because a GDI object should not be deleted
  // while it is selected.
  SelectPalette(screen(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  ASSERT_TRUE(DeleteObject(full));
  // Realised in the background on purpose: such a palette gets only free entries, so landing in 10
  // proves the deletion freed it. A foreground palette could have taken 10 anyway.
  Realize(MakePalette({RGB(9, 9, 9)}), TRUE);
  EXPECT_EQ(Mapped(0), 10);
  EXPECT_EQ(SystemEntry(10), (Rgb{9, 9, 9}));
}

// A palette realised again as it was changes nothing, until another palette takes entries or
// one it gave way to goes.
TEST_F(PaletteRealize, RealisedAgainAPaletteMapsAnewOnlyAfterAnotherChangedTheSystemPalette) {
  HPALETTE full = MakePalette(DistinctColors(236));
  HPALETTE late = MakePalette({RGB(9, 9, 9), RGB(200, 100, 9)});
  EXPECT_EQ(Realize(late), 2);
  Host().presented.clear();
  EXPECT_EQ(Realize(late), 0);
  EXPECT_TRUE(Host().presented.empty());
  Realize(full);
  Realize(late);
  EXPECT_EQ(SystemEntry(11), (Rgb{200, 100, 9})) << "taken back from the full palette";
  Realize(late);
  // Together with the two entries of `late`, 234 colours fill all 236, so nothing is free for a
  // further background palette.
  Realize(MakePalette(DistinctColors(234, 88)), TRUE);
  // The mapping of `late` is unchanged, yet realising it in the foreground has to take back the
  // background palette's entries; otherwise (1, 1, 1) would find no room at 12.
  Realize(late);
  Realize(MakePalette({RGB(1, 1, 1)}), TRUE);
  EXPECT_EQ(SystemEntry(12), (Rgb{1, 1, 1})) << "in an entry taken back from the background one";

  Realize(full);
  EXPECT_EQ(Realize(late, TRUE), 2) << "to the nearest colours in use";
  EXPECT_EQ(Realize(late, TRUE), 0);
  SelectPalette(screen(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  ASSERT_TRUE(DeleteObject(full));
  // Nothing was realised since the call that returned 0, so the deletion alone must make the old
  // mapping out of date.
  EXPECT_EQ(Realize(late, TRUE), 2) << "into the entries the full palette freed";
  EXPECT_EQ(Mapped(0), 10);
  EXPECT_EQ(Mapped(1), 11);
}

TEST_F(PaletteRealize, ExplicitEntriesNameASystemEntryAndNoCollapseOnesTakeOneOfTheirOwn) {
  // An explicit entry carries a system index in place of a colour, here 5. The other three are all
  // black: the plain one shares static entry 0, while the no-collapse and reserved ones take 10
  // and 11 despite the match.
  HPALETTE palette = MakePalette(std::vector<PALETTEENTRY>{
      {5, 0, 0, PC_EXPLICIT}, {0, 0, 0, PC_NOCOLLAPSE}, {0, 0, 0, 0}, {0, 0, 0, PC_RESERVED}});
  EXPECT_EQ(Realize(palette), 4);
  EXPECT_EQ(Mapped(0), 5);
  EXPECT_EQ(Mapped(1), 10);
  EXPECT_EQ(Mapped(2), 0);
  EXPECT_EQ(Mapped(3), 11);
}

TEST_F(PaletteRealize, SixteenFixedColoursNeverChange) {
  Begin(4);
  Host().presented.clear();
  // Fixed colours still give each entry a mapping, so the count is 3. For example (0, 0, 100) is
  // 28 away from dark blue (0, 0, 128) but 100 away from black.
  EXPECT_EQ(Realize(MakePalette({RGB(250, 250, 250), RGB(0, 0, 100), RGB(1, 2, 3)})), 3);
  EXPECT_TRUE(Host().presented.empty());
  EXPECT_EQ(Mapped(0), 15);
  EXPECT_EQ(Mapped(1), 4);
  EXPECT_EQ(Mapped(2), 0);
}

TEST_F(PaletteRealize, TrueColourScreensHaveNoSystemPalette) {
  Begin(32);
  EXPECT_EQ(Realize(MakePalette({RGB(1, 2, 3)})), 0);
  // The null buffer also checks that nothing is written when there is no system palette.
  EXPECT_EQ(GetSystemPaletteEntries(screen(), 0, 256, nullptr), 0);
  EXPECT_TRUE(UpdateColors(screen()));
}

// Pixels drawn through one palette show the wrong colours once another takes their entries;
// UpdateColors maps them, within the context's visible area only, to the nearest colour of
// the new system palette.
TEST_F(PaletteRealize, UpdateColorsRemapsTheVisiblePixelsToTheNewColours) {
  Realize(MakePalette({RGB(200, 0, 0), RGB(0, 200, 0)}));
  RECT left{0, 0, 4, 4}, right{4, 0, 8, 4};
  HBRUSH first = CreateSolidBrush(PALETTEINDEX(0));
  HBRUSH second = CreateSolidBrush(PALETTEINDEX(1));
  FillRect(screen(), &left, first);
  FillRect(screen(), &right, second);
  ASSERT_EQ(*Screen().At(0, 0), 10);
  ASSERT_EQ(*Screen().At(4, 0), 11);

  // The new palette takes over entries 10 and 11. The stored bytes do not change, only the colours
  // they stand for, so the left half turns from red to blue.
  Realize(MakePalette({RGB(0, 0, 200), RGB(201, 0, 0)}));
  ASSERT_EQ(ScreenColor(0, 0), RGB(0, 0, 200)) << "entry 10 now shows the new palette's blue";

  // This context covers the top two rows only, so rows 2 and 3 show whether UpdateColors keeps to
  // the visible area.
  HDC part = OpenScreen({0, 0}, {RECT{0, 0, 8, 2}});
  Host().presented.clear();
  EXPECT_TRUE(UpdateColors(part));
  // The match starts from the colour the pixel had before the change, not from what it shows now.
  // Old entry 11, (0, 200, 0), is 55 from the static (0, 255, 0) and 72 from (0, 128, 0), so it
  // becomes 250.
  EXPECT_EQ(*Screen().At(0, 0), 11) << "(200, 0, 0) is nearest (201, 0, 0)";
  EXPECT_EQ(*Screen().At(4, 1), 250) << "(0, 200, 0) is nearest the static green";
  EXPECT_EQ(*Screen().At(0, 2), 10) << "outside the visible area";
  EXPECT_EQ(*Screen().At(4, 3), 11) << "outside the visible area";
  EXPECT_FALSE(Host().presented.empty());
  CloseDisplayDC(part);
  DeleteObject(first);
  DeleteObject(second);
}

TEST_F(PaletteRealize, CreatePaletteRefusesBadRecordsAndCopiesGoodOnes) {
  // LOGPALETTE already contains one entry, so room for one more makes two.
  std::vector<BYTE> record(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(record.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = 2;
  logical->palPalEntry[0] = {1, 2, 3, 0};
  logical->palPalEntry[1] = {4, 5, 6, 0};
  HPALETTE palette = CreatePalette(logical);
  ASSERT_NE(palette, 0);
  logical->palPalEntry[1] = {7, 8, 9, 0};
  PALETTEENTRY entries[3]{};
  // Three entries are asked for and two exist: the count is cut to what the palette has. A start
  // at the end, as in the call with index 2, gives 0, and a count of zero asks for the palette's
  // size.
  EXPECT_EQ(GetPaletteEntries(palette, 0, 3, entries), 2);
  EXPECT_EQ(ToRgb(entries[1]), (Rgb{4, 5, 6})) << "the palette keeps its own copy";
  EXPECT_EQ(GetPaletteEntries(palette, 1, 1, entries), 1);
  EXPECT_EQ(GetPaletteEntries(palette, 2, 1, entries), 0);
  EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 2);
  WORD count = 0;
  // This 2 is the number of bytes written, the size of a WORD; the 2 expected in `count` is the
  // number of entries.
  EXPECT_EQ(GetObject(palette, sizeof count, &count), 2);
  EXPECT_EQ(count, 2);
  // Squared distances decide: (5, 5, 5) is 2 from (4, 5, 6) but 29 from (1, 2, 3).
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(5, 5, 5)), 1);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 0)), 0);

  logical->palVersion = 0x200;
  EXPECT_EQ(CreatePalette(logical), 0) << "version";
  // Each field is put right again before the next is spoiled, so that a refusal has a single
  // cause. The injected fault is cleared for the same reason.
  logical->palVersion = 0x300;
  logical->palNumEntries = 0;
  EXPECT_EQ(CreatePalette(logical), 0) << "no entries";
  logical->palNumEntries = 2;
  Ctx().faults.Inject(Fault::CreatePalette);
  EXPECT_EQ(CreatePalette(logical), 0) << "injected failure";
  Ctx().faults.Clear(Fault::CreatePalette);

  // A record in a global block is read only within the block.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4 + 2 * sizeof(PALETTEENTRY) - 1);
  auto* cut = static_cast<LOGPALETTE*>(GlobalLock(memory));
  cut->palVersion = 0x300;
  cut->palNumEntries = 2;
  // Two entries need 4 + 2 × 4 = 12 bytes and the block was requested with 11, so the last byte of
  // the second entry lies outside.
  EXPECT_EQ(CreatePalette(cut), 0) << "entries past the block";
  GlobalUnlock(memory);
  GlobalFree(memory);
}

TEST_F(PaletteRealize, SelectPaletteGivesBackThePreviousAndRefusesOtherObjects) {
  HPALETTE palette = MakePalette({RGB(1, 1, 1)});
  HGDIOBJ defaultPalette = GetStockObject(DEFAULT_PALETTE);
  EXPECT_EQ(SelectPalette(screen(), palette, FALSE), defaultPalette);
  EXPECT_EQ(SelectPalette(screen(), static_cast<HPALETTE>(GetStockObject(BLACK_BRUSH)), FALSE), 0);
  // Getting `palette` back shows that the refused brush left the selection alone.
  EXPECT_EQ(SelectPalette(screen(), static_cast<HPALETTE>(defaultPalette), TRUE), palette);
  EXPECT_EQ(RealizePalette(screen()), 0) << "the default palette is always realised";
  // The failure value is 0xFFFF because 0 is a valid index.
  EXPECT_EQ(GetNearestPaletteIndex(static_cast<HPALETTE>(GetStockObject(BLACK_BRUSH)), 0), 0xFFFF);
}

}  // namespace
}  // namespace win16
