// Converting the pictures into device bitmaps: one picture with its palette realised, the
// whole set as the module makes it and as it is once every picture has been shown, and the
// module's own LoadPictureSet.
#include <string>

#include "bench_cases.h"
#include "bench_platform.h"
#include "frame/saver_main.h"
#include "show/picture_set.h"

namespace win16 {
namespace {

// A screen context with picture 200's palette realised, as the module converts through it.
class ShowContext {
 public:
  explicit ShowContext(const PictureDibs& pictures)
      : dc_(GetDC(0)), palette_(PicturePalette(pictures, 0)) {
    previous_ = SelectPalette(dc_, palette_, FALSE);
    RealizePalette(dc_);
  }
  ~ShowContext() {
    SelectPalette(dc_, previous_, FALSE);
    ReleaseDC(0, dc_);
    DeleteObject(palette_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HPALETTE palette_;
  HPALETTE previous_ = 0;
};

HBITMAP ConvertPicture(HDC dc, const PictureDibs& pictures, int index) {
  const BITMAPINFO* info = pictures.Info(index);
  return CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, pictures.Bits(index), info, DIB_RGB_COLORS);
}

// A bitmap's pixels are made when it is first selected; drawing one of them uses them.
void UseBitmap(HDC dc, HBITMAP bitmap) {
  HDC memory = CreateCompatibleDC(dc);
  SelectObject(memory, bitmap);
  BitBlt(dc, 0, 0, 1, 1, memory, 0, 0, SRCCOPY);
  DeleteDC(memory);
}

// One picture converted and used once: the conversion itself.
void OnePicture(benchmark::State& state, int bitsPerPixel) {
  BenchPlatform platform(1024, 768, bitsPerPixel);
  PictureDibs pictures;
  ShowContext show(pictures);
  for (auto _ : state) {
    HBITMAP bitmap = ConvertPicture(show.dc(), pictures, 1);
    if (bitmap == 0) state.SkipWithError("CreateDIBitmap failed");
    UseBitmap(show.dc(), bitmap);
    DeleteObject(bitmap);
  }
  if (!pictures.RealPictures()) state.SetLabel("stand-in pictures");
}

enum class Use { Made, Shown };

// Everything from the colour tables on: the palette made and realised, every picture's table
// matched to it and every picture made as the module makes it (`Made`: converted only when
// first shown), or made and used once each (`Shown`), then all of it released.
template <Use kUse>
void TenPictures(benchmark::State& state, int bitsPerPixel) {
  BenchPlatform platform(1024, 768, bitsPerPixel);
  PictureDibs pictures;
  for (auto _ : state) {
    ShowContext show(pictures);
    HBITMAP bitmaps[kPictureCount];
    for (int i = 0; i < kPictureCount; ++i) bitmaps[i] = ConvertPicture(show.dc(), pictures, i);
    for (HBITMAP bitmap : bitmaps) {
      if (bitmap == 0) state.SkipWithError("CreateDIBitmap failed");
      if (kUse == Use::Shown) UseBitmap(show.dc(), bitmap);
      DeleteObject(bitmap);
    }
  }
  if (!pictures.RealPictures()) state.SetLabel("stand-in pictures");
}

// The module's own loading, resources and all; the release is not timed.
void LoadAllPictures(benchmark::State& state, int bitsPerPixel) {
  BenchPlatform platform(1024, 768, bitsPerPixel);
  InstanceHandle = platform.instance();
  for (auto _ : state) {
    LoadPictureSet();
    state.PauseTiming();
    if (PictureSlots[kPictureCount - 1].bitmap == 0) state.SkipWithError("a picture is missing");
    ReleasePictureSet();
    state.ResumeTiming();
  }
}

}  // namespace

void RegisterConversionBenchmarks() {
  for (int bitsPerPixel : {8, 32}) {
    std::size_t pictureBytes = kPicturePixels * (bitsPerPixel / 8);
    std::string depth = std::to_string(bitsPerPixel) + "bpp";
    RegisterCase("one_picture/" + depth, OnePicture, bitsPerPixel, pictureBytes, 1);
    RegisterCase("ten_pictures/" + depth, TenPictures<Use::Made>, bitsPerPixel, pictureBytes,
                 kPictureCount);
    RegisterCase("ten_pictures_shown/" + depth, TenPictures<Use::Shown>, bitsPerPixel, pictureBytes,
                 kPictureCount);
    RegisterCase("LoadPictureSet/" + depth, LoadAllPictures, bitsPerPixel, pictureBytes,
                 kPictureCount);
  }
}

}  // namespace win16
