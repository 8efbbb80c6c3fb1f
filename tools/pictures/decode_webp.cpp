// WebP through libwebp, with the EXIF chunk read through its demuxer.
#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

#include "decode_photo.h"
#include "exif_orientation.h"
#include "srgb.h"

namespace {

// Falls back to 1, the upright orientation, when the demuxer cannot parse the file or it holds no
// EXIF chunk, so missing metadata never fails a decode. The demuxer works on `file` without
// copying it, so those bytes must outlive it.
int OrientationOf(std::span<const uint8_t> file) {
  WebPData data{file.data(), file.size()};
  std::unique_ptr<WebPDemuxer, void (*)(WebPDemuxer*)> demux(WebPDemux(&data), WebPDemuxDelete);
  if (!demux) return 1;
  WebPChunkIterator chunk;
  int orientation = 1;
  if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk)) {
    orientation = ExifOrientation({chunk.chunk.bytes, chunk.chunk.size});
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  return orientation;
}

}  // namespace

DecodeResult DecodeWebp(std::span<const uint8_t> file, const MemoryAdmission& admit) {
  int width = 0;
  int height = 0;
  // The header's size, checked by libwebp before anything is decoded.
  if (!WebPGetInfo(file.data(), file.size(), &width, &height)) {
    return std::string("WebP: not a readable image");
  }
  if (std::optional<std::string> large = TooLarge(width, height)) return *large;
  std::size_t pixels = std::size_t(width) * std::size_t(height);
  // Asked before the decode, since libwebp then allocates four bytes a pixel: 4000x3000 gives
  // 12,000,000 pixels and 48,000,000 bytes, on top of what PictureMemory counts.
  if (std::optional<std::string> refused =
          admit(pixels * 4 + PictureMemory(std::size_t(width), std::size_t(height)))) {
    return *refused;
  }
  std::unique_ptr<uint8_t, void (*)(void*)> rgba(
      WebPDecodeRGBA(file.data(), file.size(), &width, &height), WebPFree);
  if (!rgba) return std::string("WebP: not a readable image, or truncated");
  DecodedPhoto photo;
  photo.orientation = OrientationOf(file);
  photo.image = LinearImage(width, height);
  const uint8_t* in = rgba.get();
  float* out = photo.image.rgb.data();
  for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i, in += 4, out += 3) {
    // Alpha scales the linear value, not the sRGB byte, which blends the photo over black: alpha 0
    // gives black, 255 leaves the colour as it is.
    float alpha = in[3] / 255.0f;
    for (int c = 0; c < 3; ++c) out[c] = LinearFrom8(in[c]) * alpha;
  }
  return photo;
}
