#include "srgb.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kLinearSteps = 1 << 14;

double ToLinear(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double ToEncoded(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

template <int Levels>
const std::array<float, Levels>& LinearTable() {
  static const std::array<float, Levels> table = [] {
    std::array<float, Levels> values{};
    for (int i = 0; i < Levels; ++i) values[std::size_t(i)] = float(ToLinear(i / (Levels - 1.0)));
    return values;
  }();
  return table;
}

// The table is fine enough near black, where sRGB is steepest, that no 8-bit value is missed:
// the first steps of 1/16384 are each below one 8-bit step there.
const std::array<uint8_t, kLinearSteps + 1>& EncodedTable() {
  static const std::array<uint8_t, kLinearSteps + 1> table = [] {
    std::array<uint8_t, kLinearSteps + 1> values{};
    for (int i = 0; i <= kLinearSteps; ++i) {
      values[i] = uint8_t(std::lround(ToEncoded(double(i) / kLinearSteps) * 255));
    }
    return values;
  }();
  return table;
}

}  // namespace

float LinearFrom8(uint8_t value) {
  return LinearTable<256>()[value];
}

float LinearFrom16(uint16_t value) {
  return LinearTable<65536>()[value];
}

uint8_t Srgb8FromLinear(float value) {
  float clamped = std::clamp(value, 0.0f, 1.0f);
  return EncodedTable()[std::size_t(clamped * kLinearSteps + 0.5f)];
}
