/*
 * Runs the platform over a recording host so that GDI tests can draw on an in-memory screen and
 * read the result back. Start comes before the other helpers: the readers go through host_, which
 * is null until then. They report colours as shown and not the bytes stored, so a change of the
 * system palette alone can change what they return.
 */
#include "gdi_fixture.h"

#include <algorithm>

namespace win16 {
namespace {

const ModuleDefinition& GdiTestModule() {
  static const ModuleDefinition module{"GDITEST", "GDI tests", 0x030A, {}, {}};
  return module;
}

}  // namespace

void GdiFixture::Start(int width, int height, int bitsPerPixel, int scale) {
  auto host = std::make_unique<RecordingHost>(width, height, bitsPerPixel, scale);
  // The pointer is taken before the move below empties the unique_ptr; host_ only borrows the
  // host.
  host_ = host.get();
  StartPlatform(std::move(host), GdiTestModule(), PlatformOptions{});
  // USER paints its desktop at start; these tests begin from a screen of zeros.
  std::fill(Screen().pixels.begin(), Screen().pixels.end(), 0);
  // Forgets what start-up presented, so that a test finds only what it caused itself.
  host_->presented.clear();
}

HDC GdiFixture::OpenScreen(POINT origin, std::vector<RECT> visible) {
  return OpenDisplayDC(0, DisplayRegion{origin, std::move(visible)});
}

HDC GdiFixture::OpenScreen() {
  RECT whole{0, 0, static_cast<SHORT>(Screen().width), static_cast<SHORT>(Screen().height)};
  return OpenScreen({0, 0}, {whole});
}

COLORREF GdiFixture::ScreenColor(int x, int y) const {
  RGBQUAD color = host_->Screen().ColorAt(x, y);
  return RGB(color.rgbRed, color.rgbGreen, color.rgbBlue);
}

int GdiFixture::CountScreen(COLORREF color) const {
  int count = 0;
  for (int y = 0; y < host_->Screen().height; ++y) {
    for (int x = 0; x < host_->Screen().width; ++x) count += ScreenColor(x, y) == color;
  }
  return count;
}

std::string GdiFixture::Picture() const {
  std::string rows;
  for (int y = 0; y < host_->Screen().height; ++y) {
    for (int x = 0; x < host_->Screen().width; ++x) {
      const COLORREF color = ScreenColor(x, y);
      rows += color == RGB(0, 0, 0)         ? '.'
              : color == RGB(255, 255, 255) ? '#'
              : color == RGB(255, 0, 0)     ? 'r'
              : color == RGB(0, 0, 255)     ? 'b'
                                            : '?';
    }
    rows += '\n';
  }
  return rows;
}

}  // namespace win16
