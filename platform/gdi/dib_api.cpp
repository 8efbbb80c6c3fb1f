// CreateDIBitmap: device bitmaps made from device-independent ones.
#include <new>

#include "gdi/dib_colors.h"
#include "gdi/dib_decode.h"
#include "gdi/dib_header.h"
#include "gdi/gdi_state.h"
#include "kernel/memory_blocks.h"

namespace win16 {
namespace {

// The bytes from `address` to the end of the memory block that holds it; empty for memory
// the kernel did not hand out, which is never read.
std::span<const BYTE> BlockFrom(const void* address) {
  if (address == nullptr) return {};
  return {static_cast<const BYTE*>(address), BytesAvailableAt(address)};
}

// Uncompressed bits of the bitmap's own size write every pixel, so the bitmap need not be
// cleared first; run-length data may skip pixels, which stay black.
SurfaceContents ContentsBeforeDecoding(const DibSize& size,
                                       const std::optional<DibFormat>& format) {
  bool writesEveryPixel = format &&
                          (format->compression == BI_RGB || format->compression == BI_BITFIELDS) &&
                          format->size.width == size.width && format->size.height == size.height;
  return writesEveryPixel ? SurfaceContents::Undefined : SurfaceContents::Black;
}

// The colour lookups the conversion builds can be large: without the memory for them there is
// no bitmap, as for any other failure.
bool DecodeInto(const DibFormat& format, std::span<const BYTE> bits, const DeviceContext& context,
                Surface& pixels) {
  try {
    return DecodeDib(format, bits, DeviceColorsOf(context), pixels);
  } catch (const std::bad_alloc&) {
    return false;
  }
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

  HBITMAP bitmap =
      NewDeviceBitmap(size->width, size->height, ContentsBeforeDecoding(*size, format));
  if (bitmap == 0 || !initialize) return bitmap;
  Surface& pixels = FindGdiObject<Bitmap>(bitmap)->pixels;
  if (!DecodeInto(*format, bitBlock, *context, pixels)) {
    DeleteObject(bitmap);
    return 0;
  }
  return bitmap;
}
