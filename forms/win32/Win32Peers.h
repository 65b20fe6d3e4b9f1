// SPDX-License-Identifier: MIT
// Inside the Win32 backend: what its two halves share.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "forms/Peers.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

inline std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

// Throws the error of the Win32 call named `what`, with GetLastError's code.
[[noreturn]] void Fail(const char* what);

// A function of a system DLL that older Windows may not have; null then.
template <class Function>
Function Lookup(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  if (!handle) handle = LoadLibraryW(module);
  return handle ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name)))
                : nullptr;
}

// The form's window, for the boxes it owns.
HWND WindowOf(FormPeer& form);
// The form whose closing ends the program.
void MakeMain(FormPeer& form);

// Whether work aside has run long enough for the busy pointer.
bool AsideBusy();
