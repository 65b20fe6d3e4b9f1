// SPDX-License-Identifier: MIT
// The application title the system derives from the executable's path: the
// file name, cut at its first '.', with every character after the first in
// lower case ("C:\Games\TOLVANE.Final.exe" gives "Tolvane").
#pragma once

#include <string>
#include <string_view>

using LowerCaseFunction = std::u16string (*)(std::u16string_view);

std::u16string ApplicationTitle(std::u16string_view modulePath, char16_t separator,
                                LowerCaseFunction lowerCase);
