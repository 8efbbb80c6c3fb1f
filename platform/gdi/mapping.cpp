// The mapping mode and the origins and extents that make it.
#include "gdi/mapping.h"

#include <cmath>
#include <cstdlib>

#include "gdi/gdi_state.h"

namespace win16 {
namespace {

int Scale(int logical, int windowOrigin, int windowExtent, int viewportOrigin, int viewportExtent) {
  const double scaled = static_cast<double>(logical - windowOrigin) * viewportExtent / windowExtent;
  return static_cast<int>(std::lround(scaled)) + viewportOrigin;
}

bool KeepsExtents(int mode) {
  return mode == MM_ANISOTROPIC;
}

DWORD PackPoint(POINT point) {
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

// Sets one of the context's points and returns the one it replaces, packed; 0 for a bad
// context.
template <typename Change>
DWORD ChangeMapping(HDC dc, Change change) {
  DeviceContext* context = FindDC(dc);
  if (context == nullptr) return 0;
  return PackPoint(change(context->mapping));
}

POINT Replace(POINT& kept, int x, int y) {
  const POINT previous = kept;
  kept = {static_cast<SHORT>(x), static_cast<SHORT>(y)};
  return previous;
}

}  // namespace

int Mapping::X(int x) const {
  return Scale(x, windowOrigin.x, windowExtent.x, viewportOrigin.x, viewportExtent.x);
}

int Mapping::Y(int y) const {
  return Scale(y, windowOrigin.y, windowExtent.y, viewportOrigin.y, viewportExtent.y);
}

int Mapping::Width(int width) const {
  const double scaled =
      static_cast<double>(width) * std::abs(viewportExtent.x) / std::abs(windowExtent.x);
  return std::max(1, static_cast<int>(std::lround(scaled)));
}

}  // namespace win16

using namespace win16;

// MM_TEXT and MM_ANISOTROPIC; MM_TEXT puts the extents back to one to one.
int SetMapMode(HDC dc, int mode) {
  DeviceContext* context = FindDC(dc);
  if (context == nullptr || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
  const int previous = context->mapping.mode;
  context->mapping.mode = mode;
  if (!KeepsExtents(mode)) {
    context->mapping.windowExtent = {1, 1};
    context->mapping.viewportExtent = {1, 1};
  }
  return previous;
}

int GetMapMode(HDC dc) {
  const DeviceContext* context = FindDC(dc);
  return context == nullptr ? 0 : context->mapping.mode;
}

DWORD SetWindowOrg(HDC dc, int x, int y) {
  return ChangeMapping(dc, [&](Mapping& mapping) { return Replace(mapping.windowOrigin, x, y); });
}

DWORD SetViewportOrg(HDC dc, int x, int y) {
  return ChangeMapping(dc, [&](Mapping& mapping) { return Replace(mapping.viewportOrigin, x, y); });
}

// Extents change only in MM_ANISOTROPIC, and never to zero; otherwise the call answers the
// extent in force.
DWORD SetWindowExt(HDC dc, int x, int y) {
  return ChangeMapping(dc, [&](Mapping& mapping) {
    if (!KeepsExtents(mapping.mode) || x == 0 || y == 0) return mapping.windowExtent;
    return Replace(mapping.windowExtent, x, y);
  });
}

DWORD SetViewportExt(HDC dc, int x, int y) {
  return ChangeMapping(dc, [&](Mapping& mapping) {
    if (!KeepsExtents(mapping.mode) || x == 0 || y == 0) return mapping.viewportExtent;
    return Replace(mapping.viewportExtent, x, y);
  });
}
