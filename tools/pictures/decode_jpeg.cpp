// JPEG through libjpeg-turbo. Errors come back through a jump out of the library, as its
// interface requires; nothing with a destructor lives across the jump.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// libjpeg needs the C headers above before its own.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "decode_photo.h"
#include "exif_orientation.h"
#include "srgb.h"

namespace {

constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr int kScaleDenominator = 8;

struct JumpingErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JumpOut(j_common_ptr info) {
  auto* errors = reinterpret_cast<JumpingErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings about a corrupt byte here and there leave what the library could make of the data,
// as viewers show it; a file that ends early is a photo cut short, and is refused.
void RefuseTruncation(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
    auto* errors = reinterpret_cast<JumpingErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "truncated: the file ends early");
    std::longjmp(errors->jump, 1);
  }
}

int OrientationOf(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    if (marker->marker == kExifMarker) {
      int orientation = ExifOrientation({marker->data, marker->data_length});
      if (orientation != 1) return orientation;
    }
  }
  return 1;
}

// The smallest of libjpeg's scales (eighths) at which the photo still covers the hint's size
// (in the photo's own frame), so big photos are decoded at a fraction of their pixels.
int ScaleEighths(const jpeg_decompress_struct& info, const DecodeHint& hint) {
  if (hint.width <= 0 || hint.height <= 0) return kScaleDenominator;
  double across = double(hint.width) / info.image_width;
  double down = double(hint.height) / info.image_height;
  double needed = hint.fill ? std::max(across, down) : std::min(across, down);
  for (int eighths = 1; eighths < kScaleDenominator; ++eighths) {
    if (eighths >= needed * kScaleDenominator) return eighths;
  }
  return kScaleDenominator;
}

// Adobe's CMYK JPEGs store the inks inverted; others store them as they are.
void ConvertCmykRow(const JSAMPLE* ink, float* out, int width, bool inverted) {
  for (int x = 0; x < width; ++x, ink += 4, out += 3) {
    int k = inverted ? ink[3] : 255 - ink[3];
    for (int c = 0; c < 3; ++c) {
      int level = inverted ? ink[c] : 255 - ink[c];
      out[c] = LinearFrom8(uint8_t((level * k + 127) / 255));
    }
  }
}

void ConvertRgbRow(const JSAMPLE* rgb, float* out, int width) {
  for (int i = 0; i < width * 3; ++i) out[i] = LinearFrom8(rgb[i]);
}

// The memory libjpeg keeps for the coefficients of the whole image, which it needs when the
// image comes in several scans (a progressive JPEG) whatever the scale it is decoded at: a
// block of 64 coefficients for every 8 × 8 pixels of each component, its rows and columns of
// blocks rounded up to whole units of the component's sampling.
std::size_t WholeImageCoefficientBytes(const jpeg_decompress_struct& info) {
  if (!jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&info))) return 0;
  std::size_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    auto roundUp = [](std::size_t value, std::size_t unit) {
      return (value + unit - 1) / unit * unit;
    };
    bytes += roundUp(component.width_in_blocks, std::size_t(component.h_samp_factor)) *
             roundUp(component.height_in_blocks, std::size_t(component.v_samp_factor)) *
             sizeof(JBLOCK);
  }
  return bytes;
}

// libjpeg and what it decodes into, released whichever way the decoding ends: by a return, a
// jump out of the library, or an allocation that throws.
struct JpegDecoding {
  jpeg_decompress_struct info{};
  JumpingErrors errors{};
  DecodedPhoto photo;
  std::vector<JSAMPLE> row;
  ~JpegDecoding() { jpeg_destroy_decompress(&info); }
};

// Decodes into `decoding`; a few words when it cannot. Errors of the library jump back here,
// so no object with a destructor lives in this frame across a call into it.
std::optional<std::string> Decode(JpegDecoding& decoding, std::span<const uint8_t> file,
                                  const DecodeHint& hint, const MemoryAdmission& admit) {
  jpeg_decompress_struct& info = decoding.info;
  info.err = jpeg_std_error(&decoding.errors.manager);
  decoding.errors.manager.error_exit = JumpOut;
  decoding.errors.manager.emit_message = RefuseTruncation;
  if (setjmp(decoding.errors.jump)) return std::string("JPEG: ") + decoding.errors.message;
  jpeg_create_decompress(&info);
  // libjpeg's own bound on what it takes for whole images; the check below says it first.
  info.mem->max_memory_to_use = long(kLargestDecoderMemory);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_save_markers(&info, kExifMarker, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  decoding.photo.orientation = OrientationOf(info);
  bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  DecodeHint own = hint;
  if (SwapsSides(decoding.photo.orientation)) std::swap(own.width, own.height);
  info.scale_num = ScaleEighths(info, own);
  info.scale_denom = kScaleDenominator;
  info.dct_method = JDCT_ISLOW;
  jpeg_calc_output_dimensions(&info);
  const int width = int(info.output_width);
  const int height = int(info.output_height);
  if (std::optional<std::string> large = TooLarge(width, height)) return large;
  std::size_t coefficients = WholeImageCoefficientBytes(info);
  if (coefficients > kLargestDecoderMemory) {
    return "JPEG: " + std::to_string(info.image_width) + " × " + std::to_string(info.image_height) +
           " pixels in several scans, " +
           NeedsMore("whose coefficients take", coefficients, kLargestDecoderMemory);
  }
  std::size_t rowBytes = std::size_t(width) * std::size_t(info.out_color_components);
  if (std::optional<std::string> refused =
          admit(coefficients + rowBytes + PictureMemory(std::size_t(width), std::size_t(height)))) {
    return refused;
  }
  jpeg_start_decompress(&info);
  decoding.photo.image = LinearImage(width, height);
  decoding.row.resize(std::size_t(width) * std::size_t(info.output_components));
  JSAMPLE* row = decoding.row.data();
  while (info.output_scanline < info.output_height) {
    float* out = decoding.photo.image.Pixel(0, int(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
    if (cmyk) {
      ConvertCmykRow(row, out, width, info.saw_Adobe_marker);
    } else {
      ConvertRgbRow(row, out, width);
    }
  }
  jpeg_finish_decompress(&info);
  return std::nullopt;
}

}  // namespace

DecodeResult DecodeJpeg(std::span<const uint8_t> file, const DecodeHint& hint,
                        const MemoryAdmission& admit) {
  JpegDecoding decoding;
  if (std::optional<std::string> problem = Decode(decoding, file, hint, admit)) return *problem;
  return std::move(decoding.photo);
}
