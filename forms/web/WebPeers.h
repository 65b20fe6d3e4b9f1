// SPDX-License-Identifier: MIT
// Inside the web backend: what its two halves share.
//
// Texts cross the bridge as UTF-16 code units, lone surrogates and all: a
// JavaScript string is that already. From the program to the page a text is
// two arguments, its address and its length, which the page reads with
// TolvaneForms.fromProgram. From the page to the program it is the result of
// the call: TolvaneForms.toProgram puts it into memory of the program's
// malloc, its length first, and FromPage takes it over. No call leaves
// anything behind for a later one.
#pragma once

#include <cstdint>
#include <string_view>

#include "basics/Text.h"

// A text the page handed over (see above); frees its memory.
Text FromPage(std::uint32_t* handed);

inline int Units(std::u16string_view text) { return static_cast<int>(text.size()); }
