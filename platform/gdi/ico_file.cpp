// Reading the pixels of an .ico file, every read bounded by the file's bytes.
#include "gdi/ico_file.h"

#include <cstring>

namespace win16 {
namespace {

constexpr int kSize = IconImage::kSize;
constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;

// Little-endian reads that fail, rather than read, past the end of the bytes.
class Bytes {
 public:
  explicit Bytes(std::span<const BYTE> bytes) : bytes_(bytes) {}

  template <class T>
  std::optional<T> At(std::size_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, bytes_.data() + offset, sizeof(T));
    return value;
  }
  // The `length` bytes from `offset`, or nothing when they are not all there.
  std::optional<std::span<const BYTE>> Slice(std::size_t offset, std::size_t length) const {
    if (offset > bytes_.size() || bytes_.size() - offset < length) return std::nullopt;
    return bytes_.subspan(offset, length);
  }

 private:
  std::span<const BYTE> bytes_;
};

// The bytes of the directory's first 32 × 32 image.
std::optional<std::span<const BYTE>> FirstImageOfSize32(const Bytes& file) {
  auto reserved = file.At<WORD>(0);
  auto type = file.At<WORD>(2);
  auto count = file.At<WORD>(4);
  if (!reserved || !type || !count || *reserved != 0 || *type != 1) return std::nullopt;
  // The whole directory must be there, not only the entries before the one used.
  if (!file.Slice(kDirectoryBytes, *count * kEntryBytes)) return std::nullopt;
  for (WORD index = 0; index < *count; ++index) {
    std::size_t entry = kDirectoryBytes + index * kEntryBytes;
    auto width = file.At<BYTE>(entry);
    auto height = file.At<BYTE>(entry + 1);
    auto length = file.At<DWORD>(entry + 8);
    auto offset = file.At<DWORD>(entry + 12);
    if (!width || !height || !length || !offset) return std::nullopt;
    if (*width == kSize && *height == kSize) return file.Slice(*offset, *length);
  }
  return std::nullopt;
}

std::size_t RowBytes(int bitsPerPixel) {
  return (kSize * bitsPerPixel + 31) / 32 * 4;
}

// Colour index of pixel `x` in a row of packed pixels of 1, 4 or 8 bits.
int PackedIndex(const BYTE* row, int x, int bitsPerPixel) {
  int bit = x * bitsPerPixel;
  int shift = 8 - bitsPerPixel - bit % 8;
  return (row[bit / 8] >> shift) & ((1 << bitsPerPixel) - 1);
}

std::optional<IconImage> ParseImage(const Bytes& image) {
  auto header = image.At<BITMAPINFOHEADER>(0);
  if (!header || header->biSize < sizeof(BITMAPINFOHEADER)) return std::nullopt;
  // The height counts the colour image and the mask together.
  if (header->biWidth != kSize || header->biHeight != 2 * kSize || header->biPlanes != 1 ||
      header->biCompression != BI_RGB) {
    return std::nullopt;
  }
  int bits = header->biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  DWORD fullTable = bits <= 8 ? (1u << bits) : 0;
  DWORD colorCount = header->biClrUsed != 0 ? header->biClrUsed : fullTable;
  if (bits <= 8 && colorCount > fullTable) return std::nullopt;

  auto table = image.Slice(header->biSize, colorCount * sizeof(RGBQUAD));
  std::size_t colorBytes = RowBytes(bits) * kSize;
  auto colors = table ? image.Slice(header->biSize + table->size(), colorBytes) : std::nullopt;
  auto mask = colors ? image.Slice(header->biSize + table->size() + colorBytes, RowBytes(1) * kSize)
                     : std::nullopt;
  if (!mask) return std::nullopt;

  IconImage icon;
  for (int y = 0; y < kSize; ++y) {
    // Rows are stored bottom row first.
    const BYTE* colorRow = colors->data() + (kSize - 1 - y) * RowBytes(bits);
    const BYTE* maskRow = mask->data() + (kSize - 1 - y) * RowBytes(1);
    for (int x = 0; x < kSize; ++x) {
      RGBQUAD color{};
      if (bits <= 8) {
        int index = PackedIndex(colorRow, x, bits);
        // An index past a short colour table shows black.
        if (static_cast<DWORD>(index) < colorCount) {
          std::memcpy(&color, table->data() + index * sizeof(RGBQUAD), sizeof color);
        }
      } else {
        const BYTE* pixel = colorRow + x * (bits / 8);
        color = {pixel[0], pixel[1], pixel[2], 0};
      }
      color.rgbReserved = 0;
      bool masked = PackedIndex(maskRow, x, 1) != 0;
      bool black = color.rgbRed == 0 && color.rgbGreen == 0 && color.rgbBlue == 0;
      icon.colors[y * kSize + x] = color;
      icon.kinds[y * kSize + x] = !masked ? IconPixel::Color
                                  : black ? IconPixel::Transparent
                                          : IconPixel::Invert;
    }
  }
  return icon;
}

}  // namespace

std::optional<IconImage> ReadIcoFile(std::span<const BYTE> file) {
  auto image = FirstImageOfSize32(Bytes(file));
  if (!image) return std::nullopt;
  return ParseImage(Bytes(*image));
}

}  // namespace win16
