// The platform's basic types. Handles, WORD, UINT, WPARAM and BOOL are 16 bits; LONG, DWORD
// and LPARAM are 32 bits, so arithmetic in the module wraps exactly as it did on the 16-bit
// desktop. Pointers are native.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using UINT = std::uint16_t;
using BOOL = std::int16_t;
using SHORT = std::int16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using WPARAM = std::uint16_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using ATOM = std::uint16_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Every handle is a 16-bit number drawn from one space shared by all kinds of object, so a
// handle of one kind is never taken for another and a freed one is not handed out again soon.
using HANDLE = WORD;
using HWND = HANDLE;
using HINSTANCE = HANDLE;
using HMODULE = HANDLE;
using HTASK = HANDLE;
using HGLOBAL = HANDLE;
using HRSRC = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HMENU = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HBITMAP = HANDLE;
using HBRUSH = HANDLE;
using HPEN = HANDLE;
using HFONT = HANDLE;
using HPALETTE = HANDLE;
using HRGN = HANDLE;

constexpr HANDLE NULL_HANDLE = 0;

// Procedures handed to the platform. FARPROC is the untyped form that MakeProcInstance takes and
// gives; the typed forms are what the platform calls.
using FARPROC = void (*)();
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = DWORD (*)(int code, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND, UINT message, UINT id, DWORD time);

constexpr WORD LOWORD(DWORD value) {
  return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(DWORD value) {
  return static_cast<WORD>(value >> 16);
}
constexpr BYTE LOBYTE(WORD value) {
  return static_cast<BYTE>(value & 0xFF);
}
constexpr LONG MAKELONG(WORD low, WORD high) {
  return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return MAKELONG(low, high);
}
inline LPCSTR MAKEINTRESOURCE(WORD id) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
// A resource name is an integer id when its pointer value fits in 16 bits.
inline bool IS_INTRESOURCE(LPCSTR name) {
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

struct POINT {
  SHORT x;
  SHORT y;
};

struct RECT {
  SHORT left;
  SHORT top;
  SHORT right;
  SHORT bottom;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
