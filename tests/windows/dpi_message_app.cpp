// SPDX-License-Identifier: MIT
// Tolvane, with WM_DPICHANGED sent to its main window from inside the
// process, as another program can do on Windows: once with a DPI of 0, once
// with a DPI far beyond any screen's, and once with 144 DPI and an lParam
// that points nowhere. The window must take 144 DPI's size from its design,
// ignore the other two, and go on. (Wine marshals this message between
// processes, so only a sender inside the process reaches the window with
// such an lParam.)
#include <windows.h>

#include "forms/Forms.h"
#include "ui/Unit1.h"

namespace {

constexpr UINT kWmDpiChanged = 0x02E0;

void CALLBACK SendFromInside(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND main = FindWindowW(L"TForm", L"Quendral");
  const auto nowhere = static_cast<LPARAM>(0x10);
  SendMessageW(main, kWmDpiChanged, MAKEWPARAM(0, 0), nowhere);
  SendMessageW(main, kWmDpiChanged, MAKEWPARAM(60000, 60000), nowhere);
  SendMessageW(main, kWmDpiChanged, MAKEWPARAM(144, 144), nowhere);
}

}  // namespace

int main() {
  Application->Initialize();
  Application->MainFormOnTaskBar = true;
  Application->CreateForm(Form1);
  SetTimer(nullptr, 0, 500, SendFromInside);
  Application->Run();
  return 0;
}
