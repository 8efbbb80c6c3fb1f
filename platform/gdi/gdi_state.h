// GDI's share of the platform state: its objects (brushes, pens, fonts, bitmaps, palettes),
// its device contexts, its icons, the stock objects and the system palette.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <variant>

#include "core/context.h"
#include "core/handles.h"
#include "core/surface.h"
#include "gdi/box.h"
#include "gdi/display_dc.h"
#include "gdi/ico_file.h"
#include "gdi/mapping.h"
#include "gdi/palette.h"
#include "gdi/window_hooks.h"
#include "win16/gdi.h"

namespace win16 {

enum class BrushStyle : BYTE { Solid, Null };

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  COLORREF color = 0;
};

struct Pen {
  int style = PS_SOLID;  // PS_SOLID, PS_DOT or PS_NULL
  int width = 0;         // in logical units; 0 is one pixel whatever the mapping
  COLORREF color = 0;
};

// The system font's cell height at the scale of 1; height 0 asks for that size too.
constexpr int kSystemFontHeight = 16;

struct Font {
  int height = 0;  // as CreateFont takes it: negative for character height, positive for cell
  int weight = 0;  // FW_BOLD (700) and above select the bold face
  bool italic = false;
  bool underline = false;
  std::string face;
};

class PendingPixels;

// A device-dependent bitmap: pixels in the screen's format (one byte of system-palette index
// at 4 and 8 bits per pixel, B G R at 24, B G R X at 32); its surface's `palette` member is
// unused. A bitmap made from indexed DIB bits holds them unconverted until its pixels are
// asked for; while it is not drawn on and its bits are in the embedded files, its pixels go
// when it leaves its context and are made again at the next selection.
class Bitmap {
 public:
  explicit Bitmap(Surface pixels);
  Bitmap(int width, int height, int bitsPerPixel, SurfaceContents contents, PendingPixels pending);
  Bitmap(Bitmap&&) noexcept;
  Bitmap& operator=(Bitmap&&) noexcept;
  ~Bitmap();

  int width() const { return width_; }
  int height() const { return height_; }
  int bitsPerPixel() const { return bitsPerPixel_; }
  // Makes the pixels of a bitmap whose conversion waits (selecting it into a context does);
  // false when there is no memory for them.
  bool MakePixels();
  // The pixels to draw on, made now if they are not yet: from now on they are the bitmap's own.
  Surface& Pixels();
  // The pixels to read, made now if they are not yet.
  const Surface& Read();
  // The bitmap left the context it was selected into: pixels that can be made again go.
  void Unselected();
  // Whether the bitmap has no pixels and copies straight from its bits (see CopyPart), which
  // selecting it then need not make.
  bool CopiesFromBits() const;
  // Copies the part of the bitmap from `source` on into `part` of `target`, of the bitmap's
  // format, straight from its bits, as CopiesFromBits allows.
  void CopyPart(Surface& target, const Box& part, POINT source) const;

 private:
  int width_;
  int height_;
  int bitsPerPixel_;
  SurfaceContents contents_ = SurfaceContents::Black;
  std::unique_ptr<Surface> pixels_;
  std::unique_ptr<PendingPixels> pending_;
};

enum class ObjectOwner : BYTE { Application, Stock };

struct GdiObject {
  std::variant<Brush, Pen, Font, Bitmap, Palette> value;
  ObjectOwner owner = ObjectOwner::Application;
};

enum class DcKind : BYTE { Display, Memory };

struct DeviceContext {
  DcKind kind = DcKind::Memory;
  // Display contexts: the window (0 for the whole screen), the screen position of logical
  // (0, 0) and the screen rectangles the context may draw in.
  HWND window = 0;
  DisplayRegion region{};
  // Memory contexts: the bitmap drawn into (the stock 1 × 1 bitmap until one is selected).
  HBITMAP bitmap = 0;

  HBRUSH brush = 0;
  HPEN pen = 0;
  HFONT font = 0;
  HPALETTE palette = 0;
  bool paletteInBackground = false;  // how `palette` was last selected

  COLORREF textColor = RGB(0, 0, 0);
  COLORREF backgroundColor = RGB(255, 255, 255);
  int backgroundMode = OPAQUE;
  POINT penPosition{};
  Mapping mapping{};
};

// What the AND mask and the colour of an icon pixel make of it: the colour itself, the screen
// showing through (mask set, colour black), or the screen inverted (mask set, colour not black).
struct GdiState {
  GdiState();
  ~GdiState();
  GdiState(const GdiState&) = delete;
  GdiState& operator=(const GdiState&) = delete;

  HandleTable<GdiObject> objects;
  HandleTable<DeviceContext> contexts;
  HandleTable<IconImage> icons;
  // Indexed by the GetStockObject numbers; 0 where the number names no object.
  std::array<HGDIOBJ, DEFAULT_PALETTE + 1> stock{};
  // What a new memory context holds before the program selects a bitmap into it.
  HBITMAP defaultBitmap = 0;
  SystemPalette systemPalette;
  WindowHooks windowHooks;
};

inline GdiState& Gdi() {
  return *Ctx().gdi;
}

// A new application object, or 0 when the handle space is full.
HGDIOBJ AddGdiObject(GdiObject object);

// The object of the type asked for, or null for a stale handle or one of another type.
template <class T>
T* FindGdiObject(HGDIOBJ handle) {
  GdiObject* object = Gdi().objects.Find(handle);
  return object == nullptr ? nullptr : std::get_if<T>(&object->value);
}

// A new bitmap of `width` × `height` pixels in the screen's format, all zero; 0 when the size is
// not positive or the pixels would not fit in memory.
HBITMAP NewDeviceBitmap(int width, int height, SurfaceContents contents = SurfaceContents::Black);
// The same for a bitmap whose pixels `pending` makes when it is first selected.
HBITMAP NewPendingBitmap(int width, int height, SurfaceContents contents, PendingPixels pending);

inline DeviceContext* FindDC(HDC dc) {
  return Gdi().contexts.Find(dc);
}

// The surface a context draws on: the screen for a display context, the selected bitmap's
// pixels for a memory context.
Surface& TargetSurface(const DeviceContext& dc);
// The same, to read from.
const Surface& SourceSurface(const DeviceContext& dc);
// The bits a pixel of the context's surface has, without making any pixels.
int TargetBitsPerPixel(const DeviceContext& dc);
// The bitmap of a memory context that copies straight from its bits, or null.
const Bitmap* BitmapCopyingFromBits(const DeviceContext& dc);
// `bitmap` is no longer selected into a memory context.
void LeaveContext(HBITMAP bitmap);

// The device pixel that stands for `color` in `dc`, packed with the first byte lowest: at 4
// and 8 bits per pixel a system-palette index; at 24 and 32 bits exactly B, G, R (, 0).
// PALETTEINDEX(i) goes through the palette selected in `dc`; a plain RGB goes to the nearest
// static colour of the system palette, without dithering.
DWORD ColorToDevice(const DeviceContext& dc, COLORREF color);
// The colour a device pixel of `surface`'s format shows.
COLORREF DeviceToColor(const Surface& surface, DWORD pixel);

}  // namespace win16
