// SPDX-License-Identifier: MIT
#include "answer/LocaleCaseMapping.h"

#include <windows.h>

#include "answer/OsError.h"

namespace {

// Maps letter case through LCMapStringW in the locale read during static initialisation, and turns
// a failed call into an OsError with the system's code and description.
[[noreturn]] void RaiseLastOsError() {
  // Taken before any other call, which could overwrite the thread's last error.
  const DWORD code = GetLastError();
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  Text description(reinterpret_cast<const char16_t*>(buffer), length);
  LocalFree(buffer);
  // System messages usually end in a line break, which would otherwise trail in the exception's
  // text.
  while (!description.empty() && (description.back() == u'\n' || description.back() == u'\r')) {
    description.pop_back();
  }
  throw OsError(code, description);
}

}  // namespace

void LocaleCaseMapping::Map(TextView text, LetterCase letterCase, char16_t* out) const {
  const DWORD flags = LCMAP_LINGUISTIC_CASING |
                      (letterCase == LetterCase::Upper ? LCMAP_UPPERCASE : LCMAP_LOWERCASE);
  const int size = static_cast<int>(text.size());
  if (size == 0) return;  // LCMapStringW rejects empty text
  // With an explicit length LCMapStringW neither needs nor writes a terminating null, so `out`
  // needs just `size` units.
  const int written = LCMapStringW(locale_, flags, reinterpret_cast<const wchar_t*>(text.data()),
                                   size, reinterpret_cast<wchar_t*>(out), size);
  if (written == 0) RaiseLastOsError();
}

std::uint32_t StartupLocale() {
  const LCID locale = GetThreadLocale();
  return locale != 0 ? locale : 0x0409;
}

namespace {
// Read once, while the program starts, as the platform's own run-time does.
const LocaleCaseMapping systemMapping(StartupLocale());
}  // namespace

const CaseMapping& SystemCaseMapping() { return systemMapping; }
