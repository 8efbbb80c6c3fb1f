// Appending little-endian fields to a byte buffer, as the bitmap and icon files store them.
#pragma once

#include <cstdint>
#include <vector>

inline void PutU8(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
}
inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  PutU8(out, v & 0xFF);
  PutU8(out, v >> 8 & 0xFF);
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
