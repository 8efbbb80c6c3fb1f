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
  // The table owns a copy of the decoded pixels until DestroyIcon, so the file's bytes need not
  // outlive the call.
  return Gdi().icons.Add(std::make_unique<IconImage>(*icon));
}

void DestroyIcon(HICON icon) {
  Gdi().icons.Remove(icon);
}

}  // namespace win16

using namespace win16;

// On a scaled display each of the icon's pixels is a square of the scale's size: an icon has
// one size only.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  const DeviceContext* context = FindDC(dc);
  const IconImage* image = Gdi().icons.Find(icon);
  if (context == nullptr || image == nullptr) return FALSE;
  DrawTarget target(*context);
  const DWORD invert = InvertMask(target.surface());
  const int scale = LookScale();
  const int left = target.DeviceX(x);
  const int top = target.DeviceY(y);
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      const int index = row * kSize + column;
      const Box square = Box::Sized(left + column * scale, top + row * scale, scale, scale);
      const RGBQUAD& color = image->colors[index];
      switch (image->kinds[index]) {
        case IconPixel::Color:
          target.Fill(square,
                      ColorToDevice(*context, RGB(color.rgbRed, color.rgbGreen, color.rgbBlue)),
                      PixelOp::Copy);
          break;
        case IconPixel::Invert:
          target.Fill(square, invert, PixelOp::Xor);
          break;
        case IconPixel::Transparent:
          break;
      }
    }
  }
  return TRUE;
}
