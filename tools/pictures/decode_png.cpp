// PNG through libpng: every colour type and depth comes out as 16-bit RGBA, and transparency
// is laid over black, the colour around the pictures. libpng reports errors by jumping out.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "decode_photo.h"
#include "exif_orientation.h"
#include "srgb.h"

namespace {

// The position never passes the end of the file, so the subtraction in ReadFromMemory cannot wrap
// around.
struct MemoryReader {
  std::span<const uint8_t> file;
  std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->file.size() - reader->at < length) png_error(png, "truncated: the file ends early");
  std::memcpy(out, reader->file.data() + reader->at, length);
  reader->at += length;
}

// Lives in DecodePng's frame, not in libpng's structures, so the text can still be read after
// those are destroyed.
struct Messages {
  char text[200] = "";
};

// libpng does not allow an error handler to return, so this one jumps to the setjmp in DecodePng.
// Longer messages are cut to fit the buffer.
void KeepError(png_structp png, png_const_charp message) {
  auto* messages = static_cast<Messages*>(png_get_error_ptr(png));
  std::snprintf(messages->text, sizeof messages->text, "%s", message);
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The EXIF bytes stay owned by `info`, so this has to run before the read structures are
// destroyed.
int OrientationOf(png_structp png, png_infop info) {
  png_bytep exif = nullptr;
  png_uint_32 length = 0;
  if (png_get_eXIf_1(png, info, &length, &exif) == 0 || exif == nullptr) return 1;
  return ExifOrientation({exif, length});
}

// Expanding turns palettes, low-depth grey and transparent colours into full channels. The filler
// alpha, fully opaque, goes only to images that have no alpha by then. PNG samples are big-endian,
// and the swap makes them readable as uint16_t on a little-endian machine. The update comes last,
// so that `info` describes the converted rows.
void AllAs16BitRgba(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_expand_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
  png_set_swap(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// Laying over black adds no light of its own, so scaling the linear value by alpha is the whole
// blend; it must follow the conversion from sRGB.
void ConvertRow(const uint16_t* rgba, float* out, int width) {
  for (int x = 0; x < width; ++x, rgba += 4, out += 3) {
    float alpha = rgba[3] / 65535.0f;
    for (int c = 0; c < 3; ++c) out[c] = LinearFrom16(rgba[c]) * alpha;
  }
}

}  // namespace

DecodeResult DecodePng(std::span<const uint8_t> file) {
  Messages messages;
  MemoryReader reader{file};
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, KeepError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::string("PNG: out of memory");
  }
  DecodedPhoto* photo = new DecodedPhoto;
  uint16_t* rows = nullptr;
  png_bytep* rowPointers = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    delete photo;
    delete[] rows;
    delete[] rowPointers;
    return std::string("PNG: ") + messages.text;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  AllAs16BitRgba(png, info);
  const int width = int(png_get_image_width(png, info));
  const int height = int(png_get_image_height(png, info));
  // Tested on the header's size, before memory for any pixels is allocated.
  if (std::optional<std::string> large = TooLarge(width, height)) {
    png_destroy_read_struct(&png, &info, nullptr);
    delete photo;
    return *large;
  }
  photo->image = LinearImage(width, height);
  // Counts 16-bit values, not bytes: a row 100 pixels wide has 400 values in 800 bytes.
  std::size_t rowValues = std::size_t(width) * 4;
  rows = new uint16_t[rowValues * std::size_t(height)];
  rowPointers = new png_bytep[std::size_t(height)];
  for (int y = 0; y < height; ++y) {
    rowPointers[std::size_t(y)] = reinterpret_cast<png_bytep>(rows + rowValues * std::size_t(y));
  }
  // Interlaced files fill the rows over several passes, so the whole image is held before any row
  // is converted.
  png_read_image(png, rowPointers);
  png_read_end(png, info);
  // An eXIf chunk may come after the image data, so the orientation is looked up once png_read_end
  // has read the rest.
  photo->orientation = OrientationOf(png, info);
  for (int y = 0; y < height; ++y) {
    ConvertRow(rows + rowValues * std::size_t(y), photo->image.Pixel(0, y), width);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  delete[] rows;
  delete[] rowPointers;
  DecodedPhoto result = std::move(*photo);
  delete photo;
  return result;
}
