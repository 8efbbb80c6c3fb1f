#include "show/picture_set.h"

#include <algorithm>

#include "frame/saver_main.h"
#include "show/picture_decoding.h"
#include "show/saver_strings.h"

PictureSlot PictureSlots[kPictureSlotCount];
HPALETTE ShowPalette;

namespace {

constexpr int kCountTextSize = 20;
// The resource holds a whole bitmap file; the DIB starts after its file header.
constexpr std::size_t kFileHeaderBytes = 14;
constexpr WORD kFewestColorsForAllPictures = 16;
constexpr int kMostBitsForFirstPictureOnly = 4;

// Decimal text: blanks and tabs, one optional sign, digits up to the first non-digit,
// accumulated in 32 bits; the low 16 bits, negated after a "-". No digits give 0.
SHORT ParseDecimalCount(LPCSTR text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  DWORD value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
  auto count = static_cast<SHORT>(LOWORD(value));
  return negative ? static_cast<SHORT>(-count) : count;
}

// A locked picture resource, given back when it goes out of scope.
class LockedPicture {
 public:
  LockedPicture(HINSTANCE instance, WORD identifier) {
    HRSRC found = FindResource(instance, MAKEINTRESOURCE(identifier), kPictureResourceType);
    if (found == 0) return;
    memory_ = LoadResource(instance, found);
    if (memory_ == 0) return;
    data_ = static_cast<const BYTE*>(LockResource(memory_));
  }
  ~LockedPicture() {
    if (data_ != nullptr) GlobalUnlock(memory_);
    if (memory_ != 0) FreeResource(memory_);
  }
  LockedPicture(const LockedPicture&) = delete;
  LockedPicture& operator=(const LockedPicture&) = delete;

  // The DIB inside the resource, or null when it could not be read.
  const BYTE* Dib() const { return data_ != nullptr ? data_ + kFileHeaderBytes : nullptr; }

 private:
  HGLOBAL memory_ = 0;
  const BYTE* data_ = nullptr;
};

bool DisplayShowsAllPictures() {
  HWND desktop = GetDesktopWindow();
  HDC dc = GetDC(desktop);
  auto colors = static_cast<WORD>(GetDeviceCaps(dc, NUMCOLORS));
  auto bitsPerPixel = static_cast<SHORT>(GetDeviceCaps(dc, BITSPIXEL));
  ReleaseDC(desktop, dc);
  return colors > kFewestColorsForAllPictures || bitsPerPixel > kMostBitsForFirstPictureOnly;
}

void RecordSize(PictureSlot& slot) {
  BITMAP description;
  GetObject(slot.bitmap, sizeof description, &description);
  slot.width = description.bmWidth;
  slot.height = description.bmHeight;
}

}  // namespace

SHORT PictureCount() {
  char text[kCountTextSize];
  LoadString(InstanceHandle, kPictureCountString, text, kCountTextSize);
  return ParseDecimalCount(text);
}

// More than twenty pictures do not fit the slots: the rest are never touched.
SHORT UsablePictureCount() {
  return std::min<SHORT>(PictureCount(), static_cast<SHORT>(kPictureSlotCount));
}

WORD LoadPictureSet() {
  int count = UsablePictureCount();
  for (int i = 0; i < count; ++i) {
    PictureSlot& slot = PictureSlots[i];
    auto identifier = static_cast<WORD>(kFirstPictureId + i);
    slot.bitmap = i == 0 ? LoadFirstPicture(InstanceHandle, identifier, &ShowPalette)
                         : LoadOtherPicture(InstanceHandle, identifier, ShowPalette);
    if (slot.bitmap != 0) RecordSize(slot);
  }
  return 1;
}

HBITMAP LoadFirstPicture(HINSTANCE instance, WORD identifier, HPALETTE* paletteOut) {
  LockedPicture picture(instance, identifier);
  if (picture.Dib() == nullptr) return 0;
  HPALETTE palette = CreateDibPalette(picture.Dib());
  HBITMAP bitmap = CreateBitmapFromDib(picture.Dib(), palette, DIB_RGB_COLORS);
  *paletteOut = palette;
  return bitmap;
}

HBITMAP LoadOtherPicture(HINSTANCE instance, WORD identifier, HPALETTE palette) {
  LockedPicture picture(instance, identifier);
  if (picture.Dib() == nullptr) return 0;
  if (!DisplayShowsAllPictures()) return 0;
  return CreateBitmapFromDib(picture.Dib(), palette, DIB_RGB_COLORS);
}

void ReleasePictureSet() {
  int count = UsablePictureCount();
  for (int i = 0; i < count; ++i) {
    if (PictureSlots[i].bitmap != 0) DeleteObject(PictureSlots[i].bitmap);
    if (PictureSlots[i].secondHandle != 0) DeleteObject(PictureSlots[i].secondHandle);
  }
  if (ShowPalette != 0) DeleteObject(ShowPalette);
}
