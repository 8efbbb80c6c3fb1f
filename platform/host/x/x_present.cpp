#include "host/x/x_present.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "core/areas.h"

namespace win16 {
namespace {

// The most pixels converted and sent in one piece: 128 KB of shared memory.
constexpr int kStripPixels = 32 * 1024;

bool ServerHasSharedMemory(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection, &xcb_shm_id);
  return data != nullptr && data->present;
}

// Waits until the server has handled everything sent so far.
void Sync(xcb_connection_t* connection) {
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

std::uint32_t Pack(const PixelPacking& packing, std::uint8_t red, std::uint8_t green,
                   std::uint8_t blue) {
  return (std::uint32_t{red} << packing.redShift) | (std::uint32_t{green} << packing.greenShift) |
         (std::uint32_t{blue} << packing.blueShift);
}

// The server's pixel for each screen value: the system palette's colours at 4 and 8 bits.
struct PixelTable {
  PixelTable(const Surface& screen, const PixelPacking& packing)
      : packing(packing),
        indexed(screen.Indexed()),
        values(indexed ? PaletteTable(screen, packing) : DwordTable(std::array<DWORD, 16>{})) {
    for (std::size_t i = 0; indexed && i < values.size(); ++i) dark[i] = values.entries()[i] == 0;
  }
  std::uint32_t Of(const BYTE* pixel) const {
    return indexed ? values.entries()[*pixel % values.size()]
                   : Pack(packing, pixel[2], pixel[1], pixel[0]);
  }

  PixelPacking packing;
  bool indexed;
  DwordTable values;
  std::array<bool, 256> dark{};
};

bool IsDark(const Surface& screen, const PixelTable& table, const BYTE* pixel) {
  if (screen.Indexed()) return table.dark[*pixel];
  return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
}

// Whether `count` bytes are all zero, eight at a time.
bool AllZero(const BYTE* bytes, int count) {
  std::uint64_t seen = 0;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, bytes + i, 8);
    seen |= eight;
  }
  for (; i < count; ++i) seen |= bytes[i];
  return seen == 0;
}

// The first column of row `y` in [left, right), a run of one band, that is not black; `right`
// for none. Where zero is black, runs of zero go a cache line at a time: a picture in the
// middle of a wide screen leaves most of each row to skip.
int FirstLit(const Surface& screen, const PixelTable& table, int y, int left, int right) {
  const BYTE* run = screen.At(left, y);
  const int bytes = screen.bytesPerPixel;
  const int chunk = 64 / bytes;
  const bool zeroIsDark = !screen.Indexed() || table.dark[0];
  int first = 0;
  const int count = right - left;
  while (zeroIsDark && first + chunk <= count && AllZero(run + first * bytes, chunk * bytes)) {
    first += chunk;
  }
  while (first < count && IsDark(screen, table, run + first * bytes)) ++first;
  return left + first;
}

// The end of the last column of row `y` in [left, right), a run of one band, that is not
// black; `left` for none.
int LastLitEnd(const Surface& screen, const PixelTable& table, int y, int left, int right) {
  const BYTE* run = screen.At(left, y);
  const int bytes = screen.bytesPerPixel;
  const int chunk = 64 / bytes;
  const bool zeroIsDark = !screen.Indexed() || table.dark[0];
  int end = right - left;
  while (zeroIsDark && end - chunk >= 0 && AllZero(run + (end - chunk) * bytes, chunk * bytes)) {
    end -= chunk;
  }
  while (end > 0 && IsDark(screen, table, run + (end - 1) * bytes)) --end;
  return left + end;
}

// The columns [first, last] of row `y` inside [left, right) that are not black; nullopt for
// none. The row is looked at a band at a time from either end.
std::optional<std::pair<int, int>> LitColumns(const Surface& screen, const PixelTable& table, int y,
                                              int left, int right) {
  int first = left;
  while (first < right) {
    const int end = std::min(right, first + screen.RunAt(first));
    const int lit = FirstLit(screen, table, y, first, end);
    first = lit;
    if (lit < end) break;
  }
  if (first == right) return std::nullopt;
  int end = right;
  for (;;) {
    // The band that holds column end - 1, from `first` at most.
    const int start = std::max(first, screen.BandStart(end - 1));
    const int lit = LastLitEnd(screen, table, y, start, end);
    if (lit > start) return std::pair{first, lit - 1};
    end = start;
  }
}

// The rows of `part` scanned for what is not black, grown into `box`: from the top and from the
// bottom to the first lit row on each side, then the rows between them only while the box
// leaves out some of `part`'s columns. A picture's rows are looked at twice, not once each.
void GrowByLitRows(const Surface& screen, const PixelTable& table, const RECT& part,
                   std::optional<RECT>& box) {
  const auto grow = [&](int y) {
    const auto lit = LitColumns(screen, table, y, part.left, part.right);
    if (!lit) return false;
    const RECT row{static_cast<SHORT>(lit->first), static_cast<SHORT>(y),
                   static_cast<SHORT>(lit->second + 1), static_cast<SHORT>(y + 1)};
    box = box ? BoundingBox(*box, row) : row;
    return true;
  };
  int top = part.top;
  while (top < part.bottom && !grow(top)) ++top;
  int bottom = part.bottom - 1;
  while (bottom > top && !grow(bottom)) --bottom;
  for (int y = top + 1; y < bottom && (box->left > part.left || box->right < part.right); ++y) {
    grow(y);
  }
}

// The smallest rectangle inside `area` outside which every pixel is black. Where zero is black
// only the screen's lit areas are looked at: the rest is zero.
std::optional<RECT> LitBox(const Surface& screen, const PixelTable& table, const RECT& area) {
  std::optional<RECT> box;
  if (screen.Indexed() && !table.dark[0]) {
    GrowByLitRows(screen, table, area, box);
    return box;
  }
  for (const RECT& lit : screen.lit.Areas()) {
    const RECT part = Intersection(lit, area);
    if (!IsEmpty(part)) GrowByLitRows(screen, table, part, box);
  }
  return box;
}

// `area` less `inner` (inside it): up to four bands.
std::vector<RECT> Around(const RECT& area, const RECT& inner) {
  std::vector<RECT> bands{
      RECT{area.left, area.top, area.right, inner.top},
      RECT{area.left, inner.bottom, area.right, area.bottom},
      RECT{area.left, inner.top, inner.left, inner.bottom},
      RECT{inner.right, inner.top, area.right, inner.bottom},
  };
  std::erase_if(bands, [](const RECT& band) { return IsEmpty(band); });
  return bands;
}

// The pixels of one strip, converted to the server's pixels into `pixels`, a row after another.
void ConvertStrip(const Surface& screen, const PixelTable& table, const RECT& strip,
                  std::uint32_t* pixels) {
  const int width = strip.right - strip.left;
  if (screen.Indexed()) {
    ConvertIndexedArea(screen, strip, table.values, reinterpret_cast<BYTE*>(pixels), width * 4);
    return;
  }
  const int bytes = screen.bytesPerPixel;
  for (int row = 0; row < strip.bottom - strip.top; ++row) {
    std::uint32_t* target = pixels + static_cast<std::size_t>(row) * width;
    screen.ForEachBand(strip.left, strip.right, [&](int left, int right) {
      const BYTE* source = screen.At(left, strip.top + row);
      for (int column = left; column < right; ++column, source += bytes) {
        *target++ = table.Of(source);
      }
    });
  }
}

XArea Moved(const RECT& area, POINT by) {
  return XArea{area.left + by.x, area.top + by.y, area.right - area.left, area.bottom - area.top};
}

}  // namespace

XImageBuffer::XImageBuffer(XDisplay& display)
    : display_(display), sharedMemory_(ServerHasSharedMemory(display.connection())) {}

XImageBuffer::~XImageBuffer() {
  Release();
}

void XImageBuffer::Release() {
  if (segmentId_ >= 0) {
    xcb_shm_detach(display_.connection(), segment_);
    shmdt(pixels_);
    segmentId_ = -1;
  } else {
    std::free(pixels_);
  }
  pixels_ = nullptr;
  capacity_ = 0;
}

std::uint32_t* XImageBuffer::Reserve(std::size_t pixels) {
  if (pixels <= capacity_) return pixels_;
  Release();
  const std::size_t bytes = pixels * 4;
  if (sharedMemory_) {
    segmentId_ = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = segmentId_ >= 0 ? shmat(segmentId_, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (address != reinterpret_cast<void*>(-1)) {
      segment_ = xcb_generate_id(display_.connection());
      xcb_generic_error_t* error =
          xcb_request_check(display_.connection(),
                            xcb_shm_attach_checked(display_.connection(), segment_, segmentId_, 0));
      // Marked for removal now: the segment goes once both sides detach, even after a crash.
      shmctl(segmentId_, IPC_RMID, nullptr);
      if (error == nullptr) {
        pixels_ = static_cast<std::uint32_t*>(address);
        capacity_ = pixels;
        return pixels_;
      }
      std::free(error);
      shmdt(address);
    } else if (segmentId_ >= 0) {
      shmctl(segmentId_, IPC_RMID, nullptr);
    }
    // A server on another machine cannot read our memory: send the pixels in requests.
    segmentId_ = -1;
    sharedMemory_ = false;
  }
  pixels_ = static_cast<std::uint32_t*>(std::malloc(bytes));
  capacity_ = pixels_ != nullptr ? pixels : 0;
  return pixels_;
}

void XImageBuffer::Send(xcb_window_t window, xcb_gcontext_t gc, int x, int y, int width,
                        int height) {
  xcb_connection_t* connection = display_.connection();
  const std::uint8_t depth = display_.screen().root_depth;
  if (segmentId_ >= 0) {
    xcb_shm_put_image(connection, window, gc, width, height, 0, 0, width, height, x, y, depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    Sync(connection);
    return;
  }
  // As many rows a request as the server takes, less room for the request's own fields.
  const std::size_t requestBytes = xcb_get_maximum_request_length(connection) * 4 - 64;
  const int rowsAtOnce = std::max<int>(1, static_cast<int>(requestBytes / (width * 4)));
  for (int row = 0; row < height; row += rowsAtOnce) {
    const int rows = std::min(rowsAtOnce, height - row);
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, width, rows, x, y + row, 0,
                  depth, static_cast<std::uint32_t>(rows * width * 4),
                  reinterpret_cast<const std::uint8_t*>(pixels_ + row * width));
  }
}

XPresenter::XPresenter(XDisplay& display)
    : display_(display), gc_(xcb_generate_id(display.connection())), buffer_(display) {
  const std::uint32_t values[] = {0, 0};  // black, and no exposure events for our own copies
  xcb_create_gc(display.connection(), gc_, display.root(),
                XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
}

XPresenter::~XPresenter() {
  xcb_free_gc(display_.connection(), gc_);
}

void XPresenter::FillBlack(xcb_window_t window, const XArea& area) {
  if (area.width <= 0 || area.height <= 0) return;
  const xcb_rectangle_t rectangle{
      static_cast<std::int16_t>(area.x), static_cast<std::int16_t>(area.y),
      static_cast<std::uint16_t>(area.width), static_cast<std::uint16_t>(area.height)};
  xcb_poly_fill_rectangle(display_.connection(), window, gc_, 1, &rectangle);
}

void XPresenter::FillMargins(xcb_window_t window, const Placement& placement) {
  const XArea& shown = placement.shown;
  const RECT whole{0, 0, static_cast<SHORT>(placement.windowWidth),
                   static_cast<SHORT>(placement.windowHeight)};
  const RECT inner{static_cast<SHORT>(shown.x), static_cast<SHORT>(shown.y),
                   static_cast<SHORT>(shown.x + shown.width),
                   static_cast<SHORT>(shown.y + shown.height)};
  for (const RECT& band : Around(whole, Intersection(whole, inner))) {
    FillBlack(window, Moved(band, POINT{0, 0}));
  }
}

void XPresenter::Draw(const Surface& screen, const RECT& area, xcb_window_t window,
                      const Placement& placement) {
  const RECT inside = Intersection(
      area, RECT{0, 0, static_cast<SHORT>(screen.width), static_cast<SHORT>(screen.height)});
  if (IsEmpty(inside)) return;
  if (placement.Scaled()) {
    DrawScaled(screen, inside, window, placement);
    return;
  }
  DrawWhole(screen, inside, window,
            POINT{static_cast<SHORT>(placement.shown.x), static_cast<SHORT>(placement.shown.y)});
}

void XPresenter::DrawWhole(const Surface& screen, const RECT& area, xcb_window_t window, POINT at) {
  const PixelTable table(screen, display_.pixelPacking());
  const std::optional<RECT> lit = LitBox(screen, table, area);
  for (const RECT& band :
       Around(area, lit.value_or(RECT{area.left, area.top, area.left, area.top}))) {
    FillBlack(window, Moved(band, at));
  }
  if (!lit) return;
  // A strip of rows at a time through one small buffer: the server has read each before the
  // next is written, and the buffer stays a fraction of a picture's size.
  const int width = lit->right - lit->left;
  const int rowsAtOnce = std::clamp(kStripPixels / width, 1, lit->bottom - lit->top);
  std::uint32_t* pixels = buffer_.Reserve(static_cast<std::size_t>(width) * rowsAtOnce);
  if (pixels == nullptr) return;
  for (int top = lit->top; top < lit->bottom; top += rowsAtOnce) {
    const RECT strip{lit->left, static_cast<SHORT>(top), lit->right,
                     static_cast<SHORT>(std::min<int>(top + rowsAtOnce, lit->bottom))};
    ConvertStrip(screen, table, strip, pixels);
    const XArea to = Moved(strip, at);
    buffer_.Send(window, gc_, to.x, to.y, to.width, to.height);
  }
}

// Each window pixel is the mean of the screen pixels under it.
void XPresenter::DrawScaled(const Surface& screen, const RECT& area, xcb_window_t window,
                            const Placement& placement) {
  const XArea to = placement.Showing(area);
  if (to.width <= 0 || to.height <= 0) return;
  std::uint32_t* pixels = buffer_.Reserve(static_cast<std::size_t>(to.width) * to.height);
  if (pixels == nullptr) return;
  const PixelTable table(screen, display_.pixelPacking());
  const PixelPacking& packing = display_.pixelPacking();
  const XArea& shown = placement.shown;
  auto sourceSpan = [](int at, int size, int from) {
    const int first = static_cast<int>(std::int64_t{at} * size / from);
    const int end = static_cast<int>(std::int64_t{at + 1} * size / from);
    return std::pair{first, std::max(end, first + 1)};
  };
  for (int row = 0; row < to.height; ++row) {
    const auto [top, bottom] = sourceSpan(to.y - shown.y + row, screen.height, shown.height);
    for (int column = 0; column < to.width; ++column) {
      const auto [left, right] = sourceSpan(to.x - shown.x + column, screen.width, shown.width);
      unsigned red = 0, green = 0, blue = 0;
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          const std::uint32_t value = table.Of(screen.At(x, y));
          red += (value >> packing.redShift) & 0xFF;
          green += (value >> packing.greenShift) & 0xFF;
          blue += (value >> packing.blueShift) & 0xFF;
        }
      }
      const unsigned count = static_cast<unsigned>((bottom - top) * (right - left));
      pixels[static_cast<std::size_t>(row) * to.width + column] =
          Pack(packing, static_cast<std::uint8_t>(red / count),
               static_cast<std::uint8_t>(green / count), static_cast<std::uint8_t>(blue / count));
    }
  }
  buffer_.Send(window, gc_, to.x, to.y, to.width, to.height);
}

}  // namespace win16
