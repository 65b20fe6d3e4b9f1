// SPDX-License-Identifier: MIT
// The Win32 backend's application half: common controls 6, the message
// loop, the task dialog, and what the system knows of the program.
#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <string>

#include "forms/win32/Win32Peers.h"

// ---- Start-up and shut-down -------------------------------------------------

void backend::Initialize() {
  INITCOMMONCONTROLSEX controls = {};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
}

void backend::Finalize() {}

// ---- The loop ---------------------------------------------------------------

RunEnd backend::Run(FormPeer& mainForm) {
  MakeMain(mainForm);
  mainForm.Show();
  MSG message = {};
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) Fail("GetMessageW");
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return RunEnd::MainFormClosed;
}

// ---- The message box --------------------------------------------------------

namespace {

// A box's owner is disabled while the box is open, which keeps the program's
// one window from taking input. Without a visible owner (an error before the
// main window is shown) MB_TASKMODAL disables the thread's windows instead.
HWND OwnerWindow(FormPeer* owner) {
  HWND window = owner ? WindowOf(*owner) : nullptr;
  return window && IsWindowVisible(window) ? window : nullptr;
}

UINT Modality(HWND owner) { return owner ? MB_APPLMODAL : MB_TASKMODAL; }

// The task dialog where common controls 6 provide it, else a message box. The
// button is our own, so that it reads "OK" in every display language, as
// TDCBF_OK_BUTTON would not; it has OK's identity, and Escape closes the box.
void ShowTaskDialog(const std::wstring& text, const std::wstring& title, HWND owner) {
  using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
  static const auto taskDialogIndirect =
      Lookup<TaskDialogIndirectFunction>(L"comctl32.dll", "TaskDialogIndirect");
  if (taskDialogIndirect) {
    const TASKDIALOG_BUTTON ok = {IDOK, L"OK"};
    TASKDIALOGCONFIG config = {};
    config.cbSize = sizeof config;
    config.hwndParent = owner;  // no TDF_POSITION_RELATIVE_TO_WINDOW: centred on the monitor
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pButtons = &ok;
    config.cButtons = 1;
    config.nDefaultButton = IDOK;
    config.pszWindowTitle = title.c_str();
    config.pszContent = text.c_str();
    if (SUCCEEDED(taskDialogIndirect(&config, nullptr, nullptr, nullptr))) return;
  }
  MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | Modality(owner));
}

}  // namespace

void backend::ShowMessageBox(TextView text, TextView title, MessageIcon icon, FormPeer* owner) {
  HWND window = OwnerWindow(owner);
  if (icon == MessageIcon::Error) {
    // The system's box, its button in the display language as the system's
    // own error reports are; only the success box's "OK" is our fixed text.
    MessageBoxW(window, Wide(text).c_str(), Wide(title).c_str(),
                MB_OK | MB_ICONERROR | Modality(window));
  } else {
    ShowTaskDialog(Wide(text), Wide(title), window);
  }
}

// ---- System queries ---------------------------------------------------------

Text backend::ModulePath() {
  // Paths may be longer than MAX_PATH: grow until the whole path fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return std::u16string(path.begin(), path.end());
    }
    path.resize(path.size() * 2);
  }
}

char16_t backend::PathSeparator() { return u'\\'; }

Text backend::LowerCase(TextView text) {
  std::wstring wide = Wide(text);
  CharLowerW(wide.data());
  return std::u16string(wide.begin(), wide.end());
}
