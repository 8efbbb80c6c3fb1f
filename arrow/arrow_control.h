// The "cpArrow" spin control: an upward arrow above a downward one. A press on either half
// sends the parent WM_VSCROLL, repeated while the button is held, and SB_ENDSCROLL at the end.
#pragma once

#include "win16/windows.h"

constexpr LPCSTR kArrowClassName = "cpArrow";
// The half indexes that the hit test answers.
constexpr int kUpperHalf = 0;
constexpr int kLowerHalf = 1;
constexpr int kNoHalf = -1;
constexpr UINT kFirstRepeatDelay = 200;
constexpr UINT kRepeatInterval = 50;

// The tracking state, one for every "cpArrow" of the module.
extern WORD TrackedPress;  // WM_LBUTTONDOWN or WM_RBUTTONDOWN, 0 when idle
extern HWND ArrowParent;
extern RECT UpperHalfRect;  // screen coordinates, right and bottom outside
extern RECT LowerHalfRect;
extern RECT* InvertedHalf;  // the half shown inverted, or null
extern TIMERPROC RepeatThunk;
// The control whose press is tracked, so that its destruction or lost capture ends the press.
extern HWND TrackedArrow;
// A press without Shift owes its parent SB_ENDSCROLL at the release, timer or not.
extern WORD EndScrollOwed;

ATOM RegisterArrowControlClass(HINSTANCE instance);
LRESULT ARROWCONTROLPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void ArrowRepeatProc(HWND window, UINT message, UINT timerId, DWORD time);
int ArrowHalfAtCursor();
void ToggleArrowHalf(HWND window, int half);
SHORT MakeArrowWidthOdd(HWND window);
// Paints the plain look: both arrows on the button face, whatever the highlight.
void PaintArrowControl(HWND window);
