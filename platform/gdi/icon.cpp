// Icons read from .ico files, and DrawIcon.
#include "gdi/icon.h"

#include <optional>

#include "gdi/draw_target.h"
#include "gdi/ico_file.h"

namespace win16 {
namespace {

constexpr int kSize = IconImage::kSize;

}  // namespace

HICON CreateIconFromIcoFile(std::span<const BYTE> file) {
  std::optional<IconImage> icon = ReadIcoFile(file);
  if (!icon) return 0;
  return Gdi().icons.Add(std::make_unique<IconImage>(*icon));
}

void DestroyIcon(HICON icon) {
  Gdi().icons.Remove(icon);
}

}  // namespace win16

using namespace win16;

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  const DeviceContext* context = FindDrawableDC(dc);
  const IconImage* image = Gdi().icons.Find(icon);
  if (context == nullptr || image == nullptr) return FALSE;
  DrawTarget target(*context);
  DWORD invert = InvertMask(target.surface());
  int left = target.DeviceX(x);
  int top = target.DeviceY(y);
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      int index = row * kSize + column;
      const RGBQUAD& color = image->colors[index];
      switch (image->kinds[index]) {
        case IconPixel::Color:
          target.Plot(left + column, top + row,
                      ColorToDevice(*context, RGB(color.rgbRed, color.rgbGreen, color.rgbBlue)),
                      PixelOp::Copy);
          break;
        case IconPixel::Invert:
          target.Plot(left + column, top + row, invert, PixelOp::Xor);
          break;
        case IconPixel::Transparent:
          break;
      }
    }
  }
  return TRUE;
}
