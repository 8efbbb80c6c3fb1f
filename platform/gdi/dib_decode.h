// Converting a DIB's pixel bits into a device bitmap in the screen's format.
#pragma once

#include <array>
#include <span>

#include "core/surface.h"
#include "gdi/box.h"
#include "gdi/dib_colors.h"
#include "gdi/dib_header.h"

namespace win16 {

// The device pixel that each colour index of a DIB of 8 bits or fewer stands for: each table
// entry is matched once, never each pixel. Indices past the table give black.
std::array<DWORD, 256> IndexPixels(const DibFormat& format, DeviceColors& colors);

// Fills `target` from the bits, which lie in `bits` (from their first byte to the end of the
// memory that holds them). `target` starts zero-filled, which is black in every screen
// format; pixels that compressed data skips stay so. False, with the target in no defined
// state, when the bits run past their memory or compressed data runs past the image or ends
// without its end-of-bitmap code.
bool DecodeDib(const DibFormat& format, std::span<const BYTE> bits, DeviceColors& colors,
               Surface& target);

// DecodeDib for indexed, uncompressed bits whose index pixels are known.
bool DecodeIndexedBits(const DibFormat& format, std::span<const BYTE> bits,
                       const std::array<DWORD, 256>& pixels, Surface& target);

// The part of the bitmap that 8-bit uncompressed bits make, from `source` on in the bitmap
// (rows top first), converted straight into `part` of `target`; the part lies inside the bitmap.
void DecodeIndexedPart(const DibFormat& format, std::span<const BYTE> bits,
                       const std::array<DWORD, 256>& pixels, Surface& target, const Box& part,
                       POINT source);

// Uncompressed bits of the bitmap's own size write every pixel, so the bitmap need not be
// cleared first; run-length data may skip pixels, which stay black.
SurfaceContents ContentsBeforeDecoding(const DibFormat& format, const DibSize& bitmap);

}  // namespace win16
