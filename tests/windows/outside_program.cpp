// SPDX-License-Identifier: MIT
// Another program on the same desktop, acting on Tolvane's window from
// outside, as accessibility software or a hostile program can.
//   outside_program set-text TEXT   makes its own window active, sets the
//                                   field's text, and reports on the box
//   outside_program foreign-command posts WM_COMMAND with handles that are not
//                                   the form's fields, and with our values in
//                                   the form's and the field's user data
//   outside_program accessible-name asks for the field's name as a screen
//                                   reader does (MSAA), and whether anything
//                                   but the field shows on the form
//   outside_program words ANSWER    reads the window's caption, sets the
//                                   field's text and reads the box's text
//                                   and size (Wine's task dialog shows its
//                                   text in STATIC children; Windows' draws it
//                                   itself, where no other program reads it)
// Prints one "name: value" line per observation.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

HWND FindTolvane() { return FindWindowW(L"TForm", nullptr); }

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(std::strlen(utf8.c_str()));
  return utf8;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(std::wcslen(text.c_str()));
  return text;
}

BOOL CALLBACK AddStaticText(HWND child, LPARAM all) {
  wchar_t className[32] = {};
  GetClassNameW(child, className, 32);
  if (_wcsicmp(className, L"Static") == 0 && IsWindowVisible(child)) {
    *reinterpret_cast<std::wstring*>(all) += TextOf(child);
  }
  return TRUE;
}

// The caption, then the box the answer brings: its text, with each line
// break as \n, and its size.
int Words(HWND main, const wchar_t* answer) {
  std::printf("caption: %s\n", Utf8(TextOf(main).c_str()).c_str());
  HWND field = FindWindowExW(main, nullptr, L"EDIT", nullptr);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer), SMTO_NORMAL, 500,
                      &result);
  HWND box = nullptr;
  for (int i = 0; i < 200 && !box; ++i, Sleep(50)) box = FindWindowW(nullptr, L"Tolvane");
  if (!box) {
    std::printf("box shown: no\n");
    return 1;
  }
  std::wstring text;
  EnumChildWindows(box, AddStaticText, reinterpret_cast<LPARAM>(&text));
  std::string shown;
  for (char c : Utf8(text.c_str()))
    shown += c == '\n' ? std::string("\\n") : c == '\r' ? std::string() : std::string(1, c);
  RECT frame{};
  GetWindowRect(box, &frame);
  std::printf("box text: %s\nbox size: %ldx%ld\n", shown.c_str(), frame.right - frame.left,
              frame.bottom - frame.top);
  return 0;
}

HWND OwnWindow() {
  HWND window = CreateWindowExW(0, L"STATIC", L"Outside", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                200, 80, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  MSG message;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(25);
  }
  return window;
}

void Report(const char* name, bool value) { std::printf("%s: %s\n", name, value ? "yes" : "no"); }

BOOL CALLBACK PrintButton(HWND child, LPARAM count) {
  wchar_t className[32] = {};
  GetClassNameW(child, className, 32);
  if (_wcsicmp(className, L"Button") == 0 && IsWindowVisible(child)) {
    wchar_t text[64] = {};
    GetWindowTextW(child, text, 64);
    char utf8[256] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("button: %s (id %d)\n", utf8, GetDlgCtrlID(child));
    ++*reinterpret_cast<int*>(count);
  }
  return TRUE;
}

int SetText(HWND main, const wchar_t* text) {
  HWND field = FindWindowExW(main, nullptr, L"EDIT", nullptr);
  HWND own = OwnWindow();
  Report("outside window active", GetForegroundWindow() == own);
  DWORD_PTR result = 0;
  // Tolvane answers once its box is closed: do not wait for that.
  SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 500,
                      &result);
  HWND box = nullptr;
  for (int i = 0; i < 200 && !box; ++i, Sleep(50)) box = FindWindowW(nullptr, L"Tolvane");
  Report("box shown", box != nullptr);
  if (!box) return 1;
  Report("box owned by the main window", GetWindow(box, GW_OWNER) == main);
  Report("main window takes input", IsWindowEnabled(main) != FALSE);
  int buttons = 0;
  EnumChildWindows(box, PrintButton, reinterpret_cast<LPARAM>(&buttons));
  std::printf("buttons: %d\n", buttons);
  return 0;
}

int ForeignCommand(HWND main) {
  HWND field = FindWindowExW(main, nullptr, L"EDIT", nullptr);
  HWND own = OwnWindow();
  const auto bogus = static_cast<LONG_PTR>(0x41414141);
  SetWindowLongPtrW(own, GWLP_USERDATA, bogus);
  const WPARAM change = MAKEWPARAM(GetDlgCtrlID(field), EN_CHANGE);
  PostMessageW(main, WM_COMMAND, change, reinterpret_cast<LPARAM>(own));
  PostMessageW(main, WM_COMMAND, change, static_cast<LPARAM>(bogus));
  // What a program can write into windows not its own.
  SetWindowLongPtrW(main, GWLP_USERDATA, bogus);
  SetWindowLongPtrW(field, GWLP_USERDATA, bogus);
  PostMessageW(main, WM_COMMAND, change, reinterpret_cast<LPARAM>(field));
  SendMessageTimeoutW(main, WM_SETFOCUS, reinterpret_cast<WPARAM>(own), 0, SMTO_NORMAL, 2000,
                      nullptr);
  Sleep(1500);
  Report("Tolvane still running", IsWindow(main) != FALSE);
  return 0;
}

int AccessibleName(HWND main) {
  HWND field = FindWindowExW(main, nullptr, L"EDIT", nullptr);
  CoInitialize(nullptr);
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(field, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible)))) {
    std::printf("field name: (no accessible object)\n");
    return 1;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  char utf8[256] = {};
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
    WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, nullptr, nullptr);
    SysFreeString(name);
  }
  std::printf("field name: %s\n", utf8);
  accessible->Release();
  int visible = 0;
  for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    visible += IsWindowVisible(child) != FALSE;
  }
  std::printf("visible children: %d\n", visible);
  CoUninitialize();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  HWND main = FindTolvane();
  Report("Tolvane found", main != nullptr);
  if (!main || argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"set-text" && argc == 3) return SetText(main, argv[2]);
  if (command == L"foreign-command") return ForeignCommand(main);
  if (command == L"accessible-name") return AccessibleName(main);
  if (command == L"words" && argc == 3) return Words(main, argv[2]);
  return 2;
}
