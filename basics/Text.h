// SPDX-License-Identifier: MIT
// Text as the program sees it: UTF-16 code units. Lengths and positions count
// code units, so a character outside the Basic Multilingual Plane counts twice.
#pragma once

#include <string>
#include <string_view>

using Text = std::u16string;
using TextView = std::u16string_view;
