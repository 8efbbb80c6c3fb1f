// PNG through libpng: every colour type and depth comes out as 16-bit RGBA, and transparency
// is laid over black, the colour around the pictures. libpng reports errors by jumping out.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "decode_photo.h"
#include "exif_orientation.h"
#include "srgb.h"

namespace {

// Metadata chunks (EXIF, colour profiles, text) are refused beyond this size; photos' own are
// well within it.
constexpr png_alloc_size_t kLargestChunk = 16u << 20;
// Chunks that say nothing about the pixels, skipped unread: libpng takes memory for the whole
// length a text chunk declares before it reads a byte of it, whatever the file holds.
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0tIME\0sPLT\0hIST\0pCAL\0sCAL\0iCCP";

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

// libpng and what it decodes into, released whichever way the decoding ends: by a return, a
// jump out of the library, or an allocation that throws.
struct PngDecoding {
  Messages messages;
  MemoryReader reader;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // 16-bit RGBA rows, left unwritten until libpng writes them: a file cut short takes only the
  // pages it filled.
  std::unique_ptr<uint16_t[]> rows;
  std::unique_ptr<png_bytep[]> rowPointers;
  DecodedPhoto photo;
  ~PngDecoding() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Decodes into `decoding`; a few words when it cannot. Errors of the library jump back here,
// so no object with a destructor lives in this frame across a call into it.
std::optional<std::string> Decode(PngDecoding& decoding, const MemoryAdmission& admit) {
  decoding.png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoding.messages, KeepError, IgnoreWarning);
  decoding.info = decoding.png ? png_create_info_struct(decoding.png) : nullptr;
  if (decoding.info == nullptr) return std::string("PNG: out of memory");
  png_structp png = decoding.png;
  png_infop info = decoding.info;
  if (setjmp(png_jmpbuf(png))) return std::string("PNG: ") + decoding.messages.text;
  png_set_user_limits(png, kLongestPhotoSide, kLongestPhotoSide);
  png_set_chunk_malloc_max(png, kLargestChunk);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                              int(sizeof kSkippedChunks / 5));
  png_set_read_fn(png, &decoding.reader, ReadFromMemory);
  png_read_info(png, info);
  AllAs16BitRgba(png, info);
  const int width = int(png_get_image_width(png, info));
  const int height = int(png_get_image_height(png, info));
  if (std::optional<std::string> large = TooLarge(width, height)) return large;
  std::size_t rowValues = std::size_t(width) * 4;
  std::size_t rowsBytes = rowValues * std::size_t(height) * sizeof(uint16_t);
  if (std::optional<std::string> refused =
          admit(rowsBytes + PictureMemory(std::size_t(width), std::size_t(height)))) {
    return refused;
  }
  decoding.rows = std::make_unique_for_overwrite<uint16_t[]>(rowValues * std::size_t(height));
  decoding.rowPointers = std::make_unique_for_overwrite<png_bytep[]>(std::size_t(height));
  for (int y = 0; y < height; ++y) {
    decoding.rowPointers[std::size_t(y)] =
        reinterpret_cast<png_bytep>(decoding.rows.get() + rowValues * std::size_t(y));
  }
  png_read_image(png, decoding.rowPointers.get());
  png_read_end(png, info);
  decoding.photo.orientation = OrientationOf(png, info);
  // The image in linear light is made only now, once the file has proved whole.
  decoding.photo.image = LinearImage(width, height);
  for (int y = 0; y < height; ++y) {
    ConvertRow(decoding.rows.get() + rowValues * std::size_t(y), decoding.photo.image.Pixel(0, y),
               width);
  }
  return std::nullopt;
}

}  // namespace

DecodeResult DecodePng(std::span<const uint8_t> file, const MemoryAdmission& admit) {
  PngDecoding decoding;
  decoding.reader.file = file;
  if (std::optional<std::string> problem = Decode(decoding, admit)) return *problem;
  return std::move(decoding.photo);
}
