/*
 * Builds the drawing state with its stock objects, and decides when a bitmap's pixels exist. A
 * bitmap holds a finished surface, bits still to be converted, or both. Selecting or reading it
 * converts the bits, drawing on it gives them up, and leaving a context frees pixels that the bits
 * can make again. The functions taking a context choose between the screen and its bitmap, and
 * whether they ask to draw or to read settles if the bits survive.
 */
#include "gdi/gdi_state.h"

#include <new>

#include "core/verify.h"
#include "gdi/pending_pixels.h"
#include "gdi/system_palette.h"

namespace win16 {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Far more than any screen of the platform's time held, yet small enough that a bogus size
// cannot take the machine's memory.
constexpr long long kMaxBitmapBytes = 256LL << 20;

}  // namespace

// The system palette must be set before the stock objects, because the default palette is derived
// from it.
GdiState::GdiState()
    : objects(Ctx().handles, HandleKind::GdiObject),
      contexts(Ctx().handles, HandleKind::Dc),
      icons(Ctx().handles, HandleKind::Icon) {
  Surface& screen = Ctx().host->Screen();
  systemPalette = InitialSystemPalette(screen.bitsPerPixel);
  ShowSystemPalette(systemPalette, screen);

  auto addStock = [this](int index, auto value) {
    // Adds to the member table directly: AddGdiObject would reach for the state through Ctx().gdi
    // while this object is still being built.
    stock[index] = objects.Add(std::make_unique<GdiObject>(GdiObject{value, ObjectOwner::Stock}));
  };
  addStock(WHITE_BRUSH, Brush{BrushStyle::Solid, kWhite});
  addStock(LTGRAY_BRUSH, Brush{BrushStyle::Solid, RGB(192, 192, 192)});
  addStock(GRAY_BRUSH, Brush{BrushStyle::Solid, RGB(128, 128, 128)});
  addStock(DKGRAY_BRUSH, Brush{BrushStyle::Solid, RGB(64, 64, 64)});
  addStock(BLACK_BRUSH, Brush{BrushStyle::Solid, kBlack});
  addStock(NULL_BRUSH, Brush{BrushStyle::Null, kBlack});
  addStock(WHITE_PEN, Pen{PS_SOLID, 0, kWhite});
  addStock(BLACK_PEN, Pen{PS_SOLID, 0, kBlack});
  addStock(NULL_PEN, Pen{PS_NULL, 0, kBlack});
  // The positive height asks for a cell height, so at a look scale of 2 the font is 32 pixels
  // high.
  addStock(SYSTEM_FONT, Font{kSystemFontHeight * LookScale(), 700, false, false, "System"});
  addStock(DEFAULT_PALETTE, DefaultPalette(systemPalette));

  defaultBitmap = objects.Add(std::make_unique<GdiObject>(
      GdiObject{Bitmap(Surface(1, 1, screen.bitsPerPixel)), ObjectOwner::Stock}));
}

GdiState::~GdiState() = default;

HGDIOBJ AddGdiObject(GdiObject object) {
  return Gdi().objects.Add(std::make_unique<GdiObject>(std::move(object)));
}

// Members are initialised in declaration order, so the sizes are read before the last initialiser
// moves the surface away.
Bitmap::Bitmap(Surface pixels)
    : width_(pixels.width),
      height_(pixels.height),
      bitsPerPixel_(pixels.bitsPerPixel),
      pixels_(std::make_unique<Surface>(std::move(pixels))) {}

Bitmap::Bitmap(int width, int height, int bitsPerPixel, SurfaceContents contents,
               PendingPixels pending)
    : width_(width),
      height_(height),
      bitsPerPixel_(bitsPerPixel),
      contents_(contents),
      pending_(std::make_unique<PendingPixels>(std::move(pending))) {}

// These are defined here because the header only declares PendingPixels, and a unique_ptr needs
// the complete type to destroy it.
Bitmap::Bitmap(Bitmap&&) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&&) noexcept = default;
Bitmap::~Bitmap() = default;

bool Bitmap::MakePixels() {
  if (pixels_) return true;
  try {
    // Converted into a local surface first, so running out of memory leaves the bitmap as it was,
    // with its bits still waiting.
    auto pixels = std::make_unique<Surface>(width_, height_, bitsPerPixel_, contents_);
    pending_->Convert(*pixels);
    pixels_ = std::move(pixels);
    // Bits that cannot be read again are dropped, which makes these pixels the only copy and keeps
    // Unselected from freeing them.
    if (!pending_->Rereadable()) pending_.reset();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

Surface& Bitmap::Pixels() {
  // Read comes first since it may need the pending bits; dropping them afterwards keeps Unselected
  // from discarding what is drawn.
  Read();
  pending_.reset();
  return *pixels_;
}

const Surface& Bitmap::Read() {
  // The platform asks only for the pixels of selected bitmaps, which are made; whatever else
  // looks at a bitmap's pixels has them made here.
  const bool made = MakePixels();
  WIN16_VERIFY(made);
  return *pixels_;
}

void Bitmap::Unselected() {
  if (pending_) pixels_.reset();
}

bool Bitmap::CopiesFromBits() const {
  return !pixels_ && pending_ && pending_->Rereadable() && pending_->ConvertsParts(width_, height_);
}

void Bitmap::CopyPart(Surface& target, const Box& part, POINT source) const {
  // Valid only after CopiesFromBits has answered true, as the pending bits are used unchecked.
  pending_->ConvertPart(target, part, source);
}

namespace {

bool FitsInMemory(int width, int height, int bitsPerPixel) {
  // Widened before multiplying: 30000 × 30000 at 4 bytes is 3,600,000,000, too much for a 32-bit
  // int. Two negative sizes give a positive product, hence the separate sign tests.
  auto bytes = static_cast<long long>(width) * height * Surface::BytesPerPixel(bitsPerPixel);
  return width > 0 && height > 0 && bytes <= kMaxBitmapBytes;
}

}  // namespace

HBITMAP NewDeviceBitmap(int width, int height, SurfaceContents contents) {
  int bitsPerPixel = Ctx().host->Screen().bitsPerPixel;
  if (!FitsInMemory(width, height, bitsPerPixel)) return 0;
  try {
    return AddGdiObject(GdiObject{Bitmap(Surface(width, height, bitsPerPixel, contents))});
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

HBITMAP NewPendingBitmap(int width, int height, SurfaceContents contents, PendingPixels pending) {
  int bitsPerPixel = Ctx().host->Screen().bitsPerPixel;
  // Nothing is allocated for pixels yet, so a shortage of memory shows up later, in MakePixels.
  if (!FitsInMemory(width, height, bitsPerPixel)) return 0;
  return AddGdiObject(GdiObject{Bitmap(width, height, bitsPerPixel, contents, std::move(pending))});
}

Surface& TargetSurface(const DeviceContext& dc) {
  if (dc.kind == DcKind::Display) return Ctx().host->Screen();
  // Asking for this surface gives up the bitmap's pending bits even if nothing is then drawn, so
  // code that only reads should use SourceSurface.
  return FindGdiObject<Bitmap>(dc.bitmap)->Pixels();
}

int TargetBitsPerPixel(const DeviceContext& dc) {
  if (dc.kind == DcKind::Display) return Ctx().host->Screen().bitsPerPixel;
  return FindGdiObject<Bitmap>(dc.bitmap)->bitsPerPixel();
}

const Bitmap* BitmapCopyingFromBits(const DeviceContext& dc) {
  if (dc.kind != DcKind::Memory) return nullptr;
  const Bitmap* bitmap = FindGdiObject<Bitmap>(dc.bitmap);
  return bitmap != nullptr && bitmap->CopiesFromBits() ? bitmap : nullptr;
}

void LeaveContext(HBITMAP bitmap) {
  // A handle that no longer names a bitmap is ignored, and one without pending bits, such as the
  // default bitmap, keeps its pixels.
  if (Bitmap* left = FindGdiObject<Bitmap>(bitmap)) left->Unselected();
}

const Surface& SourceSurface(const DeviceContext& dc) {
  if (dc.kind == DcKind::Display) return Ctx().host->Screen();
  return FindGdiObject<Bitmap>(dc.bitmap)->Read();
}

}  // namespace win16
