// JPEG through libjpeg-turbo. Errors come back through a jump out of the library, as its
// interface requires; nothing with a destructor lives across the jump.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// libjpeg needs the C headers above before its own.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>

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

}  // namespace

DecodeResult DecodeJpeg(std::span<const uint8_t> file, const DecodeHint& hint) {
  jpeg_decompress_struct info{};
  JumpingErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOut;
  errors.manager.emit_message = RefuseTruncation;
  DecodedPhoto* photo = new DecodedPhoto;
  JSAMPLE* row = nullptr;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    delete photo;
    delete[] row;
    return std::string("JPEG: ") + errors.message;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_save_markers(&info, kExifMarker, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  photo->orientation = OrientationOf(info);
  bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  DecodeHint own = hint;
  if (SwapsSides(photo->orientation)) std::swap(own.width, own.height);
  info.scale_num = ScaleEighths(info, own);
  info.scale_denom = kScaleDenominator;
  info.dct_method = JDCT_ISLOW;
  jpeg_calc_output_dimensions(&info);
  if (std::optional<std::string> large =
          TooLarge(int(info.output_width), int(info.output_height))) {
    jpeg_destroy_decompress(&info);
    delete photo;
    return *large;
  }
  jpeg_start_decompress(&info);
  const int width = int(info.output_width);
  photo->image = LinearImage(width, int(info.output_height));
  row = new JSAMPLE[std::size_t(width) * info.output_components];
  while (info.output_scanline < info.output_height) {
    float* out = photo->image.Pixel(0, int(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
    if (cmyk) {
      ConvertCmykRow(row, out, width, info.saw_Adobe_marker);
    } else {
      ConvertRgbRow(row, out, width);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  delete[] row;
  DecodedPhoto result = std::move(*photo);
  delete photo;
  return result;
}
