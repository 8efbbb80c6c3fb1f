// The sizes and colours of the platform's standard look: a VGA-era Windows 3.1 desktop with its
// default colour scheme.
#include <array>

#include "kernel/kernel_state.h"
#include "user/control_paint.h"
#include "user/system_colors.h"
#include "user/user_state.h"
#include "win16/windows.h"

namespace win16 {
namespace {

// Indexed directly by the COLOR_ constants, so the order of the entries must follow their numbers,
// 0 to 20. An entry left out in the middle would shift all later colours by one.
constexpr std::array<COLORREF, COLOR_BTNHIGHLIGHT + 1> kSystemColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

}  // namespace

// Tells a colour index + 1 from a brush handle by range alone: 1 to 21 are colours, so
// COLOR_WINDOW + 1 = 6 becomes the system brush for index 5. The offset leaves 0 free to mean no
// brush; 0 and values above 21 come back unchanged.
HBRUSH ResolveClassBrush(HBRUSH background) {
  if (background >= 1 && background <= kSystemColors.size()) {
    return SystemColorBrush(background - 1);
  }
  return background;
}

}  // namespace win16

using namespace win16;

// An index outside the table gives 0, which is also the value of black, so the result alone does
// not show a bad index.
DWORD GetSysColor(int index) {
  if (index < 0 || index >= static_cast<int>(kSystemColors.size())) return 0;
  return kSystemColors[index];
}

namespace {

// The sizes of the standard look at the scale of 1, which a scaled display multiplies; 0 for a
// metric that is no size of the look.
int LookSize(int index) {
  switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return 17;
    case SM_CYCAPTION:
      return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXMIN:
      return 100;
    case SM_CYMIN:
      return 27;
    default:
      return 0;
  }
}

}  // namespace

// On a scaled display the look's sizes grow with the scale, as a display driver of large fonts
// gave them; the double-click's reach stays the pointer's few pixels.
int GetSystemMetrics(int index) {
  const Surface& screen = Ctx().host->Screen();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return screen.width;
    case SM_CYSCREEN:
      return screen.height;
    case SM_CYFULLSCREEN:
      return screen.height - GetSystemMetrics(SM_CYCAPTION);
    case SM_MOUSEPRESENT:
      return 1;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_PENWINDOWS:
      return Ctx().kernel->penModule;
    default:
      return LookSize(index) * LookScale();
  }
}
