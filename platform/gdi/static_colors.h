// The 20 colours no logical palette may change at 8 bits per pixel, in the order they take at
// the two ends of the system palette (the first ten at 0–9, the rest at 246–255). Programs that
// make pictures for 8-bit screens keep these entries free for them.
#pragma once

#include <array>

#include "win16/gdi.h"

namespace win16 {

inline constexpr int kStaticsAtEachEnd = 10;

inline constexpr std::array<PALETTEENTRY, 20> kStaticColors{{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

}  // namespace win16
