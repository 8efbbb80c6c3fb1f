// Polygons: the inside filled with the brush by the alternate rule, then the outline drawn with
// the pen.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/draw_target.h"
#include "gdi/lines.h"

namespace win16 {
namespace {

struct DevicePoint {
  double x;
  double y;
};

// Where the edges cross row `y`, left to right. A corner's coordinates are a pixel's, as the
// outline's end points are; each edge holds its upper end and not its lower one.
std::vector<double> Crossings(const std::vector<DevicePoint>& corners, int y) {
  std::vector<double> crossings;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const DevicePoint& from = corners[i];
    const DevicePoint& to = corners[(i + 1) % corners.size()];
    if ((from.y <= y) == (to.y <= y)) continue;
    crossings.push_back(from.x + (y - from.y) * (to.x - from.x) / (to.y - from.y));
  }
  std::ranges::sort(crossings);
  return crossings;
}

// Row by row between pairs of crossings, without the right and bottom edges, which the
// outline covers.
void FillInside(DrawTarget& target, const std::vector<DevicePoint>& corners, DWORD pixel) {
  auto [lowest, highest] = std::ranges::minmax(corners, {}, &DevicePoint::y);
  for (int y = static_cast<int>(lowest.y); y < static_cast<int>(highest.y); ++y) {
    const std::vector<double> crossings = Crossings(corners, y);
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int left = static_cast<int>(std::ceil(crossings[i]));
      const int right = static_cast<int>(std::ceil(crossings[i + 1]));
      target.Fill({left, y, right, y + 1}, pixel, PixelOp::Copy);
    }
  }
}

}  // namespace

}  // namespace win16

using namespace win16;

BOOL Polygon(HDC dc, const POINT* points, int count) {
  const DeviceContext* context = FindDrawableDC(dc);
  if (context == nullptr || points == nullptr || count < 2) return FALSE;
  DrawTarget target(*context);
  const Brush* brush = FindGdiObject<Brush>(context->brush);
  if (brush != nullptr && brush->style == BrushStyle::Solid) {
    std::vector<DevicePoint> corners;
    for (int i = 0; i < count; ++i) {
      corners.push_back({static_cast<double>(target.DeviceX(points[i].x)),
                         static_cast<double>(target.DeviceY(points[i].y))});
    }
    FillInside(target, corners, ColorToDevice(*context, brush->color));
  }
  if (const Pen* pen = FindGdiObject<Pen>(context->pen)) {
    for (int i = 0; i < count; ++i) {
      DrawLine(target, *context, *pen, points[i], points[(i + 1) % count]);
    }
  }
  return TRUE;
}
