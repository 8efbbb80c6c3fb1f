// CreateDIBitmap: device bitmaps made from device-independent ones.
#include "gdi/dib_colors.h"
#include "gdi/dib_decode.h"
#include "gdi/dib_header.h"
#include "gdi/gdi_state.h"
#include "gdi/pending_pixels.h"
#include "kernel/memory_blocks.h"

namespace win16 {
namespace {

// The bytes from `address` to the end of the memory block that holds it; empty for memory
// the kernel did not hand out, which is never read.
std::span<const BYTE> BlockFrom(const void* address) {
  if (address == nullptr) return {};
  return {static_cast<const BYTE*>(address), BytesAvailableAt(address)};
}

}  // namespace
}  // namespace win16

using namespace win16;

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (Ctx().faults.Hit(Fault::CreateDIBitmap)) return 0;
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr) return 0;
  std::optional<DibSize> size = ReadDibSize(BlockFrom(header));
  if (!size) return 0;

  bool initialize = (init & CBM_INIT) != 0;
  std::optional<DibFormat> format;
  std::span<const BYTE> bitBlock;
  if (initialize) {
    format = ReadDibFormat(BlockFrom(info), usage);
    bitBlock = BlockFrom(bits);
    if (!format || bitBlock.empty()) return 0;
  }

  if (!initialize) return NewDeviceBitmap(size->width, size->height);
  DeviceColors& colors = DeviceColorsOf(*context);
  SurfaceContents contents = ContentsBeforeDecoding(*format, *size);
  if (PendingPixels::Defers(*format)) {
    std::optional<PendingPixels> pending = PendingPixels::Take(*format, bitBlock, colors);
    if (!pending) return 0;
    return NewPendingBitmap(size->width, size->height, contents, std::move(*pending));
  }
  HBITMAP bitmap = NewDeviceBitmap(size->width, size->height, contents);
  if (bitmap == 0) return 0;
  if (!DecodeDib(*format, bitBlock, colors, FindGdiObject<Bitmap>(bitmap)->Pixels())) {
    DeleteObject(bitmap);
    return 0;
  }
  return bitmap;
}
