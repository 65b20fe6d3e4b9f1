// SPDX-License-Identifier: MIT
// Hex digits: what checksums, digests and dumps are written in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class HexLetters { kLower, kUpper, kEither };

bool IsHexDigit(char c, HexLetters letters = HexLetters::kEither);

// Whether `text` is all hex digits (and not empty).
bool IsHex(std::string_view text, HexLetters letters = HexLetters::kEither);

// Bytes in lower-case hex, two digits each, high half first, as sha256sum and
// md5sum write them.
std::string LowerHex(std::span<const std::uint8_t> bytes);
std::string LowerHex(std::string_view bytes);

// Bytes from hex digits of either case, two to a byte; nothing if `text` is
// not that.
std::optional<std::string> DecodeHex(std::string_view text);
