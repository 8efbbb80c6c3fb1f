// Brushes, pens and fonts, and the calls that work on every kind of object.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "gdi/gdi_state.h"

namespace win16 {
namespace {

bool SelectedAnywhere(HGDIOBJ object) {
  for (const auto& [handle, dc] : Gdi().contexts) {
    if (dc->brush == object || dc->pen == object || dc->font == object || dc->bitmap == object ||
        dc->palette == object) {
      return true;
    }
  }
  return false;
}

HGDIOBJ SelectBitmap(DeviceContext& dc, HBITMAP handle, Bitmap& bitmap, ObjectOwner owner) {
  // A bitmap lives in one memory context at a time, and never in a display context; the
  // stock default bitmap is every fresh memory context's.
  if (dc.kind != DcKind::Memory) return 0;
  bool shared = owner == ObjectOwner::Stock;
  if (!shared && dc.bitmap != handle && SelectedAnywhere(handle)) return 0;
  // Pixels whose conversion waited are made now, while a failure can still be told; a bitmap
  // that copies straight from its bits needs none.
  if (!bitmap.CopiesFromBits() && !bitmap.MakePixels()) return 0;
  const HBITMAP previous = std::exchange(dc.bitmap, handle);
  if (previous != handle) LeaveContext(previous);
  return previous;
}

int CopyRecord(const void* source, int sourceSize, int size, void* record) {
  if (record == nullptr) return sourceSize;
  int copied = std::clamp(size, 0, sourceSize);
  std::memcpy(record, source, copied);
  return copied;
}

int DescribeBitmap(const Bitmap& bitmap, int size, void* record) {
  BITMAP description{};
  description.bmType = 0;
  description.bmWidth = static_cast<SHORT>(bitmap.width());
  description.bmHeight = static_cast<SHORT>(bitmap.height());
  // Rows as the platform counts them: the bits of a row rounded up to whole words.
  description.bmWidthBytes =
      static_cast<SHORT>((bitmap.width() * bitmap.bitsPerPixel() + 15) / 16 * 2);
  description.bmPlanes = 1;
  description.bmBitsPixel = static_cast<BYTE>(bitmap.bitsPerPixel());
  description.bmBits = nullptr;
  return CopyRecord(&description, sizeof description, size, record);
}

}  // namespace

}  // namespace win16

using namespace win16;

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= static_cast<int>(Gdi().stock.size())) return 0;
  return Gdi().stock[index];
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return AddGdiObject(GdiObject{Brush{BrushStyle::Solid, color}});
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_DOT && style != PS_NULL) style = PS_SOLID;
  // Styled lines are one pixel wide whatever width they ask for, as the platform drew them.
  if (style == PS_DOT || width < 1) width = 0;
  return AddGdiObject(GdiObject{Pen{style, width, color}});
}

HFONT CreateFont(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                 BYTE italic, BYTE underline, BYTE /*strikeOut*/, BYTE /*charSet*/,
                 BYTE /*outPrecision*/, BYTE /*clipPrecision*/, BYTE /*quality*/,
                 BYTE /*pitchAndFamily*/, LPCSTR face) {
  return AddGdiObject(
      GdiObject{Font{height, weight, italic != 0, underline != 0, face == nullptr ? "" : face}});
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = FindDC(dc);
  GdiObject* found = Gdi().objects.Find(object);
  if (context == nullptr || found == nullptr) return 0;
  return std::visit(
      [&](auto& value) -> HGDIOBJ {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, Brush>) {
          return std::exchange(context->brush, object);
        } else if constexpr (std::is_same_v<T, Pen>) {
          return std::exchange(context->pen, object);
        } else if constexpr (std::is_same_v<T, Font>) {
          return std::exchange(context->font, object);
        } else if constexpr (std::is_same_v<T, Bitmap>) {
          return SelectBitmap(*context, object, value, found->owner);
        }
        // Palettes go in through SelectPalette only.
        return 0;
      },
      found->value);
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* found = Gdi().objects.Find(object);
  if (found == nullptr || found->owner == ObjectOwner::Stock) return FALSE;
  if (SelectedAnywhere(object)) return FALSE;
  Gdi().objects.Remove(object);
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* record) {
  GdiObject* found = Gdi().objects.Find(object);
  if (found == nullptr) return 0;
  if (const Bitmap* bitmap = std::get_if<Bitmap>(&found->value)) {
    return DescribeBitmap(*bitmap, size, record);
  }
  if (const Palette* palette = std::get_if<Palette>(&found->value)) {
    WORD count = static_cast<WORD>(palette->entries.size());
    return CopyRecord(&count, sizeof count, size, record);
  }
  return 0;
}
