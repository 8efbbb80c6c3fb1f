// Lines drawn with a pen.
#pragma once

#include "gdi/draw_target.h"

namespace win16 {

// Draws from `from` up to, not including, `to` (logical coordinates) with `pen`: solid, or
// dotted with the gaps in the background colour when the context's background is opaque.
void DrawLine(DrawTarget& target, const DeviceContext& dc, const Pen& pen, POINT from, POINT to);

}  // namespace win16
