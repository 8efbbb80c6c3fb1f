/*
 * Runs the picture show from the messages of the saver window. Creation loads the pictures, the
 * strings and the delay, then starts a one-second timer. Each tick either waits out another step
 * of a long delay or draws a randomly chosen picture and starts the delay again, with
 * PictureDelayLeft carrying the rest from step to step. A nonzero ShowPalette is realized before a
 * picture is drawn and again when the system's palette messages arrive.
 */
#include "show/slideshow.h"

#include "frame/saver_window.h"
#include "show/picture_set.h"
#include "show/saver_strings.h"

UINT PictureTimer;
RECT ClientRect;
WORD PictureDelayLeft;

namespace {

constexpr UINT kFirstPictureDelay = 1000;
// The longest step the 16-bit timer interval holds in whole seconds. Longer delays are waited
// out in several steps, so that a delay of 120 means two minutes.
constexpr WORD kLongestStepSeconds = 65;

DWORD RandomState = kFirstRandomSeed;

// The 32-bit state wraps on overflow, and bits 16 to 30 of it give a number from 0 to 32767.
WORD NextRandom() {
  RandomState = RandomState * 214013u + 2531011u;
  return static_cast<WORD>((RandomState >> 16) & 0x7FFF);
}

void RestartTimer(HWND window, WORD seconds) {
  WORD step = seconds > kLongestStepSeconds ? kLongestStepSeconds : seconds;
  // A delay of 120 runs as 65 seconds with 55 left, then as 55 with 0 left; the tick after that
  // shows a picture.
  PictureDelayLeft = seconds - step;
  KillTimer(window, kPictureTimerId);
  PictureTimer = SetTimer(window, kPictureTimerId, static_cast<UINT>(step * 1000), nullptr);
}

// The palette stays selected in the window's context until the context is released.
void RealizeShowPalette(HDC dc, BOOL background) {
  SelectPalette(dc, ShowPalette, background);
  RealizePalette(dc);
}

SHORT HalfOf(SHORT value) {
  return static_cast<SHORT>(value / 2);
}

void DrawPicture(HWND window, const PictureSlot& slot) {
  HDC dc = GetDC(window);
  // This also measures ClientRect afresh, and the centring below depends on it.
  ClearToBlack(window, dc, &ClientRect);
  // A picture wider than the window gets a negative x and loses both edges evenly: 640 and 800
  // give 320 - 400 = -80.
  auto x = static_cast<SHORT>(HalfOf(ClientRect.right) - HalfOf(slot.width));
  auto y = static_cast<SHORT>(HalfOf(ClientRect.bottom) - HalfOf(slot.height));
  if (ShowPalette != 0) RealizeShowPalette(dc, FALSE);
  BITMAP description;
  GetObject(slot.bitmap, sizeof description, &description);
  HDC memory = CreateCompatibleDC(dc);
  SelectObject(memory, slot.bitmap);
  BitBlt(dc, x, y, description.bmWidth, description.bmHeight, memory, 0, 0, SRCCOPY);
  DeleteDC(memory);
  ReleaseDC(window, dc);
}

// An empty slot leaves the screen as it is, but the delay still starts again.
void ShowNextPicture(HWND window) {
  SHORT slot = RandomInRange(0, UsablePictureCount());
  if (PictureSlots[slot].bitmap != 0) {
    DrawPicture(window, PictureSlots[slot]);
  }
  if (PictureTimer != 0) RestartTimer(window, DelaySeconds);
}

void OnTimer(HWND window) {
  if (PictureDelayLeft != 0) {
    RestartTimer(window, PictureDelayLeft);
    return;
  }
  ShowNextPicture(window);
}

// Undoes the ShowCursor(FALSE) of OnCreate; the -1 makes the window's creation fail.
LRESULT RefuseCreation() {
  ShowCursor(TRUE);
  return -1;
}

LRESULT OnCreate(HWND window) {
  ShowWindow(window, SW_SHOW);
  ShowCursor(FALSE);
  if (LoadPictureSet() == 0) return RefuseCreation();
  LoadSaverStrings();
  if (ReadDelaySetting() == 0) return RefuseCreation();
  PictureTimer = SetTimer(window, kPictureTimerId, kFirstPictureDelay, nullptr);
  SeedRandomSource(LOWORD(GetTickCount()));
  ShowCursor(TRUE);
  return 0;
}

void OnDestroy(HWND window) {
  ReleasePictureSet();
  if (PictureTimer != 0) KillTimer(window, kPictureTimerId);
}

void OnEraseBackground(HWND window) {
  HDC dc = GetDC(window);
  if (ShowPalette != 0) RealizeShowPalette(dc, FALSE);
  ClearToBlack(window, dc, &ClientRect);
  ReleaseDC(window, dc);
}

void OnQueryNewPalette(HWND window) {
  HDC dc = GetDC(window);
  RealizeShowPalette(dc, FALSE);
  // The picture shown is not redrawn: the screen stays black until the next tick.
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  ReleaseDC(window, dc);
}

void OnPaletteChanged(HWND window) {
  HDC dc = GetDC(window);
  RealizeShowPalette(dc, TRUE);
  // Matches the pixels already on the screen to the changed system palette, without a redraw.
  UpdateColors(dc);
  ReleaseDC(window, dc);
}

}  // namespace

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window);
    case WM_DESTROY:
      OnDestroy(window);
      break;
    case WM_ERASEBKGND:
      OnEraseBackground(window);
      return 0;
    case WM_TIMER:
      OnTimer(window);
      break;
    case WM_QUERYNEWPALETTE:
      if (ShowPalette == 0) break;
      OnQueryNewPalette(window);
      return 1;
    case WM_PALETTECHANGED:
      // The window that caused the change gets this message too, and must not answer its own
      // change by realizing again.
      if (wParam != window && ShowPalette != 0) OnPaletteChanged(window);
      break;
    default:
      break;
  }
  return DefaultSaverProc(window, message, wParam, lParam);
}

void ClearToBlack(HWND window, HDC dc, RECT* rect) {
  GetClientRect(window, rect);
  FillRect(dc, rect, GetStockObject(BLACK_BRUSH));
}

// Gives low to low + count - 1, but 0 and not low when count is zero or negative.
SHORT RandomInRange(SHORT low, SHORT count) {
  if (count <= 0) return 0;
  return static_cast<SHORT>(low + NextRandom() % count);
}

void SeedRandomSource(WORD seed) {
  RandomState = seed;
}
