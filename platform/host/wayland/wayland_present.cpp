#include "host/wayland/wayland_present.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/areas.h"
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

// Every buffer misses what changed, and the whole screen with `whole`.
void AddStale(WaylandView& view, const Surface& screen, const AreaSet& changed, bool whole) {
  for (AreaSet& stale : view.stale) {
    if (whole) stale.Add(WholeScreen(screen));
    for (const RECT& area : changed.Areas()) stale.Add(area);
  }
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

// A frame for the compositor; nothing new to show; or no buffer free, the change waiting.
enum class Drawn { Frame, Nothing, Later };

// The view's whole buffer: each of two buffers gets what it misses.
Drawn DrawWholeView(WaylandDisplay& display, WaylandView& view, const Surface& screen,
                    const WaylandLayout& layout, const AreaSet& changed, bool whole) {
  const int chosen = FreeBuffer(display, view, screen, layout);
  if (chosen < 0) return Drawn::Later;
  AddStale(view, screen, changed, whole);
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
  return Drawn::Frame;
}

// The part of the screen that may be lit, as the screen keeps it, inside what the view shows;
// all it shows where zero is not black.
RECT LitBoxOf(const Surface& screen, const WaylandLayout& layout, const DwordTable& table) {
  const RECT visible = VisiblePart(screen, layout);
  if (screen.Indexed() && table.entries()[0] != 0) return visible;
  RECT box{};
  for (const RECT& lit : screen.lit.Areas()) {
    const RECT part = Intersection(lit, visible);
    if (IsEmpty(part)) continue;
    box = IsEmpty(box) ? part : BoundingBox(box, part);
  }
  return box;
}

// Where the lit part shows: the view's units it covers, whole, and the pixels of the screen's
// buffer under them (`pixels`, whole too), of which the viewport takes `source` (in 1/256 of a
// pixel, from `pixels`' corner). At a whole scale the units are whole pixels and the source
// is all of `pixels`; on a stretched buffer the source's edges may fall inside pixels.
struct LitPlace {
  RECT units;
  RECT pixels;
  wl_fixed_t source[4];  // x, y, width, height
};

LitPlace PlaceOf(const WaylandView& view, const WaylandLayout& layout, const RECT& box) {
  LitPlace place{};
  const std::int64_t across[2] = {layout.bufferWidth, layout.bufferHeight};
  const std::int64_t units[2] = {view.width, view.height};
  const std::int64_t from[2] = {layout.x + box.left, layout.y + box.top};
  const std::int64_t to[2] = {layout.x + box.right, layout.y + box.bottom};
  SHORT* unitEdges[2][2] = {{&place.units.left, &place.units.right},
                            {&place.units.top, &place.units.bottom}};
  SHORT* pixelEdges[2][2] = {{&place.pixels.left, &place.pixels.right},
                             {&place.pixels.top, &place.pixels.bottom}};
  for (int axis = 0; axis < 2; ++axis) {
    // Pixel p lies in units [p × units / across, (p + 1) × units / across).
    const std::int64_t first = from[axis] * units[axis] / across[axis];
    const std::int64_t end =
        std::min<std::int64_t>(units[axis], CeilDiv(to[axis] * units[axis], across[axis]));
    // Unit u begins at pixel u × across / units, in 1/256 of a pixel.
    const std::int64_t start256 = first * across[axis] * 256 / units[axis];
    const std::int64_t end256 = end * across[axis] * 256 / units[axis];
    const std::int64_t firstPixel = start256 / 256;
    const std::int64_t endPixel = std::min<std::int64_t>(across[axis], CeilDiv(end256, 256));
    *unitEdges[axis][0] = static_cast<SHORT>(first);
    *unitEdges[axis][1] = static_cast<SHORT>(end);
    *pixelEdges[axis][0] = static_cast<SHORT>(firstPixel);
    *pixelEdges[axis][1] = static_cast<SHORT>(endPixel);
    place.source[axis] = static_cast<wl_fixed_t>(start256 - firstPixel * 256);
    place.source[axis + 2] = static_cast<wl_fixed_t>(end256 - start256);
  }
  return place;
}

// A buffer the compositor does not hold, shaped as `pixels`: its memory kept while the shape
// fits it and is not much smaller, else made anew. One shaped anew misses the whole screen, and
// is black where it reaches `pastScreen`.
int FreeLitBuffer(WaylandDisplay& display, WaylandView& view, const Surface& screen,
                  const RECT& pixels, bool pastScreen) {
  const int width = pixels.right - pixels.left;
  const int height = pixels.bottom - pixels.top;
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  for (int i = 0; i < 2; ++i) {
    auto& buffer = view.buffers[i];
    if (buffer != nullptr && buffer->busy()) continue;
    if (buffer != nullptr && SameRect(view.held[i], pixels)) return i;
    if (buffer != nullptr && (bytes < buffer->capacity() / 4 || !buffer->Reshape(width, height))) {
      buffer.reset();
    }
    const bool made = buffer == nullptr;
    if (made) buffer = WaylandBuffer::Make(display.shm, width, height);
    if (buffer == nullptr) return -1;
    if (pastScreen && !made) std::fill_n(buffer->Row(0), bytes / 4, 0u);
    view.held[i] = pixels;
    view.stale[i].Clear();
    view.stale[i].Add(WholeScreen(screen));
    // Its turn-taker is made beside it, so that the next change finds its memory ready.
    auto& other = view.buffers[1 - i];
    if (made && other == nullptr) {
      other = WaylandBuffer::Make(display.shm, width, height);
      view.held[1 - i] = pixels;
      view.stale[1 - i] = view.stale[i];
    }
    return i;
  }
  return -1;
}

// The screen's lit part on the sub-surface, placed over the view's black where it lies. What
// shows nothing new is not committed: the compositor would draw no frame for it, and the next
// change would wait for its callback.
Drawn DrawLitPart(WaylandDisplay& display, WaylandView& view, const Surface& screen,
                  const WaylandLayout& layout, const AreaSet& changed, bool whole) {
  const DwordTable table = PaletteTable(screen, PixelPacking{});
  const RECT box = LitBoxOf(screen, layout, table);
  if (IsEmpty(box)) {
    if (IsEmpty(view.litShown)) return Drawn::Nothing;
    wl_surface_attach(view.lit, nullptr, 0, 0);
    wl_surface_commit(view.lit);
    view.litShown = RECT{};
    return Drawn::Frame;
  }
  const LitPlace place = PlaceOf(view, layout, box);
  const RECT held = place.pixels;
  // The screen's part under the buffer; its corner is the buffer's.
  const RECT screenPart{
      static_cast<SHORT>(held.left - layout.x), static_cast<SHORT>(held.top - layout.y),
      static_cast<SHORT>(held.right - layout.x), static_cast<SHORT>(held.bottom - layout.y)};
  const bool moved = whole || !SameRect(view.litShown, held);
  std::vector<RECT> damage;
  for (const RECT& area : changed.Areas()) {
    const RECT inside = Intersection(area, screenPart);
    if (!IsEmpty(inside)) damage.push_back(inside);
  }
  if (!moved && damage.empty()) {
    AddStale(view, screen, changed, false);
    return Drawn::Nothing;
  }
  const bool pastScreen = !Contains(WholeScreen(screen), screenPart);
  const int chosen = FreeLitBuffer(display, view, screen, held, pastScreen);
  if (chosen < 0) return Drawn::Later;
  AddStale(view, screen, changed, whole);
  WaylandBuffer& buffer = *view.buffers[chosen];
  const RECT drawable = Intersection(screenPart, WholeScreen(screen));
  for (const RECT& area : view.stale[chosen].Areas()) {
    const RECT inside = Intersection(area, drawable);
    if (IsEmpty(inside)) continue;
    BYTE* target = reinterpret_cast<BYTE*>(buffer.Row(inside.top - screenPart.top) + inside.left -
                                           screenPart.left);
    ConvertIndexedArea(screen, inside, table, target, buffer.pitch());
  }
  view.stale[chosen].Clear();

  wl_surface* lit = view.lit;
  wp_viewport_set_source(view.litViewport, place.source[0], place.source[1], place.source[2],
                         place.source[3]);
  wp_viewport_set_destination(view.litViewport, place.units.right - place.units.left,
                              place.units.bottom - place.units.top);
  wl_subsurface_set_position(view.litSubsurface, place.units.left, place.units.top);
  wl_surface_attach(lit, buffer.buffer(), 0, 0);
  buffer.Attached();
  if (moved) {
    wl_surface_damage_buffer(lit, 0, 0, INT32_MAX, INT32_MAX);
  } else {
    for (const RECT& area : damage) {
      wl_surface_damage_buffer(lit, area.left - screenPart.left, area.top - screenPart.top,
                               area.right - area.left, area.bottom - area.top);
    }
  }
  wl_surface_commit(lit);
  view.litShown = held;
  return Drawn::Frame;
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
  whole = whole || !view.showsScreen;
  const Drawn drawn = view.lit != nullptr
                          ? DrawLitPart(display, view, screen, layout, changed, whole)
                          : DrawWholeView(display, view, screen, layout, changed, whole);
  if (drawn == Drawn::Later) return false;
  view.showsScreen = true;
  if (drawn == Drawn::Nothing) return true;
  view.frame = wl_surface_frame(view.surface);
  wl_callback_add_listener(view.frame, &kFrameEvents, &view);
  wl_surface_commit(view.surface);
  return true;
}

}  // namespace win16
