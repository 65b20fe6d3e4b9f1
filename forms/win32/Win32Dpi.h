// SPDX-License-Identifier: MIT
// Per-monitor DPI, as far as the running Windows offers it.
#pragma once

#include <windows.h>

constexpr UINT kWmDpiChanged = 0x02E0;  // WM_DPICHANGED, Windows 8.1; our headers target Vista
// Screens run from 96 DPI (some from 72) to 500% of it.
constexpr UINT kLeastDpi = 48, kMostDpi = 960;

// The window's DPI; without a window, or before Windows 10, the system's.
UINT DpiOf(HWND window);
// The window size whose client area is width × height at `dpi`.
SIZE WindowSizeForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi);
