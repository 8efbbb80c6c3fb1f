#include "host/wayland/wayland_present.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/screen_convert.h"
#include "host/wayland/wayland_protocols.h"

namespace win16 {
namespace {

int CeilDiv(std::int64_t value, std::int64_t by) {
  return static_cast<int>((value + by - 1) / by);
}

RECT WholeScreen(const Surface& screen) {
  return RECT{0, 0, static_cast<SHORT>(screen.width), static_cast<SHORT>(screen.height)};
}

// The part of the screen that lies inside the buffer.
RECT VisiblePart(const Surface& screen, const WaylandLayout& layout) {
  const RECT buffer{static_cast<SHORT>(-layout.x), static_cast<SHORT>(-layout.y),
                    static_cast<SHORT>(layout.bufferWidth - layout.x),
                    static_cast<SHORT>(layout.bufferHeight - layout.y)};
  return Intersection(WholeScreen(screen), buffer);
}

void DrawArea(const Surface& screen, const RECT& area, const DwordTable& table,
              const WaylandLayout& layout, WaylandBuffer& buffer) {
  const RECT inside = Intersection(area, VisiblePart(screen, layout));
  if (IsEmpty(inside)) return;
  BYTE* target =
      reinterpret_cast<BYTE*>(buffer.Row(layout.y + inside.top) + layout.x + inside.left);
  ConvertIndexedArea(screen, inside, table, target, buffer.pitch());
}

void Frame(void* data, wl_callback* callback, std::uint32_t) {
  auto& view = *static_cast<WaylandView*>(data);
  wl_callback_destroy(callback);
  view.frame = nullptr;
}

constexpr wl_callback_listener kFrameEvents{.done = Frame};

// A buffer the compositor does not hold, of the layout's size: one that was there, else a new
// one, which misses the whole screen.
int FreeBuffer(WaylandDisplay& display, WaylandView& view, const Surface& screen,
               const WaylandLayout& layout) {
  for (int i = 0; i < 2; ++i) {
    auto& buffer = view.buffers[i];
    if (buffer != nullptr &&
        (buffer->width() != layout.bufferWidth || buffer->height() != layout.bufferHeight)) {
      buffer.reset();
    }
    if (buffer == nullptr) {
      buffer = WaylandBuffer::Make(display.shm, layout.bufferWidth, layout.bufferHeight);
      view.stale[i].Clear();
      view.stale[i].Add(WholeScreen(screen));
    }
    if (buffer != nullptr && !buffer->busy()) return i;
  }
  return -1;
}

// The view's size in its output's pixels.
struct Pixels {
  int width;
  int height;
  bool fractional;  // the compositor scales the output by a fraction of its own
};

// A compositor that scales an output by a fraction (sway's "scale 1.5") tells its clients the
// next whole scale, and draws what they give at the fraction: a buffer at that whole scale
// would be shrunk, pixels dropped. Where the view's size at the whole scale is not the output's
// mode but has its shape, the mode is the view's true size in pixels, and the viewport fits a
// buffer of that size to the view.
Pixels PixelsOf(const WaylandView& view) {
  const Pixels whole{view.width * view.scale, view.height * view.scale, false};
  if (view.viewport == nullptr || view.output == nullptr) return whole;
  int width = view.output->width;
  int height = view.output->height;
  if (view.output->transform & WL_OUTPUT_TRANSFORM_90) std::swap(width, height);
  const std::int64_t shapeGap =
      std::int64_t{width} * view.height - std::int64_t{height} * view.width;
  const bool sameShape = std::abs(shapeGap) <= std::max(width, height);
  if ((width == whole.width && height == whole.height) || !sameShape) return whole;
  return Pixels{width, height, true};
}

}  // namespace

WaylandLayout LayoutOf(const WaylandView& view, const Surface& screen) {
  WaylandLayout layout;
  const Pixels pixels = PixelsOf(view);
  const int pixelWidth = pixels.width;
  const int pixelHeight = pixels.height;
  layout.bufferWidth = pixelWidth;
  layout.bufferHeight = pixelHeight;
  layout.bufferScale = pixels.fractional ? 1 : view.scale;
  layout.stretched = pixels.fractional;
  const bool fits = screen.width <= pixelWidth && screen.height <= pixelHeight;
  if (!fits && view.viewport != nullptr && pixelWidth > 0 && pixelHeight > 0) {
    // The smallest buffer in the view's shape that holds the screen.
    layout.bufferWidth =
        std::max(screen.width, CeilDiv(std::int64_t{screen.height} * pixelWidth, pixelHeight));
    layout.bufferHeight =
        std::max(screen.height, CeilDiv(std::int64_t{screen.width} * pixelHeight, pixelWidth));
    layout.bufferScale = 1;
    layout.stretched = true;
  }
  layout.x = (layout.bufferWidth - screen.width) / 2;
  layout.y = (layout.bufferHeight - screen.height) / 2;
  return layout;
}

POINT WaylandLayout::ToScreen(const WaylandView& view, const Surface& screen, double x,
                              double y) const {
  const double bufferX = view.width > 0 ? x * bufferWidth / view.width : 0;
  const double bufferY = view.height > 0 ? y * bufferHeight / view.height : 0;
  const int screenX = static_cast<int>(bufferX) - this->x;
  const int screenY = static_cast<int>(bufferY) - this->y;
  return POINT{static_cast<SHORT>(std::clamp(screenX, 0, screen.width - 1)),
               static_cast<SHORT>(std::clamp(screenY, 0, screen.height - 1))};
}

bool DrawScreen(WaylandDisplay& display, WaylandView& view, const Surface& screen,
                const AreaSet& changed, bool whole) {
  if (view.frame != nullptr) return false;
  const WaylandLayout layout = LayoutOf(view, screen);
  const int chosen = FreeBuffer(display, view, screen, layout);
  if (chosen < 0) return false;
  whole = whole || !view.showsScreen;
  for (AreaSet& stale : view.stale) {
    if (whole) stale.Add(WholeScreen(screen));
    for (const RECT& area : changed.Areas()) stale.Add(area);
  }
  WaylandBuffer& buffer = *view.buffers[chosen];
  const DwordTable table = PaletteTable(screen, PixelPacking{});
  for (const RECT& area : view.stale[chosen].Areas()) DrawArea(screen, area, table, layout, buffer);
  view.stale[chosen].Clear();

  wl_surface* surface = view.surface;
  wl_surface_set_buffer_scale(surface, layout.bufferScale);
  if (view.viewport != nullptr) {
    const wl_fixed_t unset = wl_fixed_from_int(-1);
    wp_viewport_set_source(view.viewport, unset, unset, unset, unset);
    if (layout.stretched) {
      wp_viewport_set_destination(view.viewport, view.width, view.height);
    } else {
      wp_viewport_set_destination(view.viewport, -1, -1);
    }
  }
  wl_surface_attach(surface, buffer.buffer(), 0, 0);
  buffer.Attached();
  if (whole) {
    wl_surface_damage_buffer(surface, 0, 0, INT32_MAX, INT32_MAX);
  } else {
    for (const RECT& area : changed.Areas()) {
      wl_surface_damage_buffer(surface, layout.x + area.left, layout.y + area.top,
                               area.right - area.left, area.bottom - area.top);
    }
  }
  view.frame = wl_surface_frame(surface);
  wl_callback_add_listener(view.frame, &kFrameEvents, &view);
  wl_surface_commit(surface);
  view.showsScreen = true;
  return true;
}

}  // namespace win16
