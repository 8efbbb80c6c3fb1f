// KERNEL: module instance, resources, strings, global memory, profile files, procedure instances.
#pragma once

#include "win16/types.h"

// Resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
// Macros rather than constants, because MAKEINTRESOURCE casts an integer to a pointer, which a
// constant expression may not do. The result carries a number, not an address, so it must not be
// read as text.
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// Global memory flags.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// System metrics.
constexpr int SM_CXSCREEN = 0;
// Indices for GetSystemMetrics, which user.h declares; the gaps are numbers with no name here.
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_PENWINDOWS = 41;

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// The middle of three steps: FindResource gives the HRSRC taken here, and LockResource turns the
// HGLOBAL returned into a pointer. Both handles are 16-bit numbers and cannot serve as addresses.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
DWORD GlobalSize(HGLOBAL memory);
// TRUE unless all `bytes` from `address` lie in one block of global memory or one locked
// resource.
BOOL IsBadReadPtr(const void* address, UINT bytes);

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file);
// The result is unsigned and 16 bits wide, so a default of -1 can only come back as 65535.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

int lstrcmpi(LPCSTR a, LPCSTR b);
int lstrlen(LPCSTR text);
LPSTR AnsiUpper(LPSTR text);
// No buffer size is passed, so the caller must make room for the longest text the format can give.
int wsprintf(LPSTR buffer, LPCSTR format, ...);

// The count wraps at 32 bits, so measure a span by unsigned subtraction, not by comparing two
// times: from 0xFFFFFFF0 to 0x00000010 is 0x20.
DWORD GetTickCount();

// The pen extensions' registration entry, as GetProcAddress hands it out.
using REGISTERPENAPP = void (*)(WORD flags, BOOL registerApp);

// Typed wrappers around the untyped procedure-instance calls, so callers cast in one place.
template <class Procedure>
Procedure MakeProcInstanceOf(Procedure procedure, HINSTANCE instance) {
  // Procedure is deduced from the argument, so a DLGPROC comes back as a DLGPROC. A function
  // pointer survives the cast to FARPROC and back, but may be called only through its real type.
  return reinterpret_cast<Procedure>(
      MakeProcInstance(reinterpret_cast<FARPROC>(procedure), instance));
}
// Takes the pointer MakeProcInstanceOf returned, not the procedure it was made from.
template <class Procedure>
void FreeProcInstanceOf(Procedure procedure) {
  FreeProcInstance(reinterpret_cast<FARPROC>(procedure));
}
