#include "gdi/dib_rle.h"

#include <algorithm>
#include <cstring>

namespace win16 {
namespace {

constexpr BYTE kEndOfLine = 0;
constexpr BYTE kEndOfBitmap = 1;
constexpr BYTE kDelta = 2;

class RleStream {
 public:
  explicit RleStream(std::span<const BYTE> data) : data_(data) {}

  bool Read(BYTE& value) {
    if (position_ >= data_.size()) return false;
    value = data_[position_++];
    return true;
  }
  // The next `count` bytes; empty when fewer are left.
  std::span<const BYTE> Take(std::size_t count) {
    if (data_.size() - position_ < count) return {};
    std::span<const BYTE> taken = data_.subspan(position_, count);
    position_ += count;
    return taken;
  }
  // Literal runs end on a 16-bit boundary of the data.
  void AlignToWord() { position_ = std::min(position_ + position_ % 2, data_.size()); }

 private:
  std::span<const BYTE> data_;
  std::size_t position_ = 0;
};

// The pen of the decoder: where the next pixel goes, in DIB rows counted from the bottom.
class RlePen {
 public:
  RlePen(const DibFormat& format, const std::array<DWORD, 256>& pixels, const DibCanvas& canvas)
      : width_(format.size.width), height_(format.size.height), pixels_(pixels), canvas_(canvas) {}

  // Paints `count` pixels whose colour indices `indexAt(i)` gives; false past the row's end.
  template <class IndexAt>
  bool Paint(int count, IndexAt indexAt) {
    if (y_ >= height_ || count > width_ - x_) return false;
    if (BYTE* row = canvas_.Row(y_)) {
      int size = canvas_.bytesPerPixel();
      int visible = std::min(count, canvas_.width() - x_);
      for (int i = 0; i < visible; ++i) {
        std::memcpy(row + (x_ + i) * size, &pixels_[indexAt(i)], size);
      }
    }
    x_ += count;
    return true;
  }
  bool NextLine() {
    x_ = 0;
    return ++y_ <= height_;
  }
  bool Move(int right, int up) {
    x_ += right;
    y_ += up;
    return x_ <= width_ && y_ <= height_;
  }

 private:
  int width_;
  int height_;
  int x_ = 0;
  int y_ = 0;
  const std::array<DWORD, 256>& pixels_;
  const DibCanvas& canvas_;
};

}  // namespace

bool DecodeRle(const DibFormat& format, std::span<const BYTE> data,
               const std::array<DWORD, 256>& pixels, const DibCanvas& canvas) {
  const bool fourBit = format.compression == BI_RLE4;
  // The colour index of pixel i of a run or literal: in four-bit data two to a byte, the
  // high nibble first.
  auto nibble = [](BYTE pair, int i) { return i % 2 == 0 ? pair >> 4 : pair & 0x0F; };
  RleStream stream(data);
  RlePen pen(format, pixels, canvas);
  for (;;) {
    BYTE count, value;
    if (!stream.Read(count) || !stream.Read(value)) return false;
    if (count != 0) {
      bool painted = fourBit ? pen.Paint(count, [&](int i) { return nibble(value, i); })
                             : pen.Paint(count, [&](int) { return value; });
      if (!painted) return false;
      continue;
    }
    switch (value) {
      case kEndOfLine:
        if (!pen.NextLine()) return false;
        break;
      case kEndOfBitmap:
        return true;
      case kDelta: {
        BYTE right, up;
        if (!stream.Read(right) || !stream.Read(up) || !pen.Move(right, up)) return false;
        break;
      }
      default: {
        std::span<const BYTE> literal = stream.Take(fourBit ? (value + 1) / 2 : value);
        if (literal.empty()) return false;
        bool painted = fourBit ? pen.Paint(value, [&](int i) { return nibble(literal[i / 2], i); })
                               : pen.Paint(value, [&](int i) { return literal[i]; });
        if (!painted) return false;
        stream.AlignToWord();
      }
    }
  }
}

}  // namespace win16
