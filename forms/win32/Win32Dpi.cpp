// SPDX-License-Identifier: MIT
#include "forms/win32/Win32Dpi.h"

#include "forms/win32/Win32Peers.h"

// GetDpiForWindow and AdjustWindowRectExForDpi come with Windows 10; before
// that every window has the system's DPI.
UINT DpiOf(HWND window) {
  static const auto getDpiForWindow = Lookup<UINT(WINAPI*)(HWND)>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow && window) {
    // Zero means an invalid window handle; the screen's DPI below then stands in.
    if (UINT dpi = getDpiForWindow(window)) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

SIZE WindowSizeForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi) {
  static const auto adjustForDpi = Lookup<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(
      L"user32.dll", "AdjustWindowRectExForDpi");
  RECT rect = {0, 0, width, height};
  // The fallback measures the frame at the system's DPI, whatever `dpi` says; FALSE means no menu
  // bar.
  if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, dpi)) {
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  }
  // The frame grows outward from the client area, so left and top turn negative: a 300 × 100
  // client with borders of 8 and a top of 31 gives {-8, -31, 308, 108}, hence 316 × 139.
  return {rect.right - rect.left, rect.bottom - rect.top};
}
