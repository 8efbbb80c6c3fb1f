#include "gdi/dib_file_check.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gdi/dib_header.h"
#include "gdi/dib_rle.h"

namespace win16 {
namespace {

// Where readers of the format find the bits: after the header and the whole colour table the
// header declares (its colours-used count, else a full table for 8 bits or fewer), which may be
// longer than the entries pixel values can name.
std::size_t DeclaredBitsOffset(std::span<const BYTE> dib, const DibFormat& format) {
  DWORD headerBytes = 0;
  std::memcpy(&headerBytes, dib.data(), sizeof headerBytes);
  std::size_t entries = 0;
  if (format.kind == DibHeaderKind::Info) {
    BITMAPINFOHEADER info;
    std::memcpy(&info, dib.data(), sizeof info);
    entries = info.biClrUsed;
  }
  if (entries == 0 && format.bitsPerPixel <= 8) entries = std::size_t{1} << format.bitsPerPixel;
  std::size_t entryBytes = format.kind == DibHeaderKind::Core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
  return headerBytes + entries * entryBytes;
}

// Run-length data is decoded onto a bitmap of no pixels: the whole of it is read as conversion
// reads it, with nothing made.
std::optional<std::string> RunLengthDataProblem(const DibFormat& format,
                                                std::span<const BYTE> data) {
  if (format.compressedBytes != 0 && format.compressedBytes < data.size()) {
    data = data.first(format.compressedBytes);
  }
  Surface nothing(0, 0, 8);
  std::array<DWORD, 256> pixels{};
  if (DecodeRle(format, data, pixels, DibCanvas(format, nothing))) return std::nullopt;
  return "bad run-length data: it ends early or runs past the image";
}

}  // namespace

std::optional<std::string> BitmapFileProblem(std::span<const BYTE> file) {
  if (file.size() < kBitmapFileHeaderBytes || file[0] != 'B' || file[1] != 'M') {
    return "not a bitmap file (no \"BM\" at its start)";
  }
  std::span<const BYTE> dib = file.subspan(kBitmapFileHeaderBytes);
  if (!ReadDibSize(dib)) return "bad bitmap header or size";
  std::optional<DibFormat> format = ReadDibFormat(dib, DIB_RGB_COLORS);
  if (!format) return "unusable bitmap format or colour table";
  std::size_t bitsStart = DeclaredBitsOffset(dib, *format);
  if (format->compression == BI_RLE8 || format->compression == BI_RLE4) {
    return RunLengthDataProblem(*format, dib.subspan(std::min(bitsStart, dib.size())));
  }
  std::size_t needed = format->RowBytes() * static_cast<std::size_t>(format->size.height);
  if (dib.size() < bitsStart || dib.size() - bitsStart < needed) {
    return "truncated: the pixel bits end before the image does";
  }
  return std::nullopt;
}

}  // namespace win16
