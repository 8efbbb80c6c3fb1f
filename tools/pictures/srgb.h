// Conversions between sRGB values and linear light.
#pragma once

#include <cstdint>

// 8-bit sRGB to linear light, through a table.
float LinearFrom8(uint8_t value);
// 16-bit sRGB to linear light, through a table.
float LinearFrom16(uint16_t value);
// Linear light (clamped to 0 to 1) to the nearest 8-bit sRGB value, through a fine table.
uint8_t Srgb8FromLinear(float value);
