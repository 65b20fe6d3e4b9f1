// SPDX-License-Identifier: MIT
// The digest of one piece of a candidate: fold each UTF-16 code unit to one
// byte (7-bit ASCII, anything else becomes '?'), take MD5 of those bytes and
// write it as 32 upper-case hexadecimal digits.
#pragma once

#include <array>
#include <cstdint>

#include "answer/Md5.h"
#include "basics/Text.h"

using HexDigest = std::array<char16_t, 32>;

// A unit below 0x80 keeps its value; every other unit, each surrogate half
// included, becomes '?'.
constexpr std::uint8_t FoldUnit(char16_t unit) {
  return unit < 0x80 ? static_cast<std::uint8_t>(unit) : std::uint8_t{'?'};
}

// High half first, digits "0123456789ABCDEF".
HexDigest HexUpper(const Md5Digest& digest);

// The same digest without building a Text, for the check's own use.
HexDigest PieceDigestHex(TextView piece);

Text PieceDigest(TextView piece);
