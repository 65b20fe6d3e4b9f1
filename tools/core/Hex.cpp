// SPDX-License-Identifier: MIT
#include "tools/core/Hex.h"

#include <algorithm>

// Checks, writes and reads hex digits. DecodeHex validates the whole text through IsHex before
// converting, so its digit arithmetic never meets another character.
bool IsHexDigit(char c, HexLetters letters) {
  const bool lower = c >= 'a' && c <= 'f', upper = c >= 'A' && c <= 'F';
  return (c >= '0' && c <= '9') || (letters != HexLetters::kUpper && lower) ||
         (letters != HexLetters::kLower && upper);
}

bool IsHex(std::string_view text, HexLetters letters) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [&](char c) { return IsHexDigit(c, letters); });
}

std::string LowerHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::string LowerHex(std::string_view bytes) {
  return LowerHex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::string> DecodeHex(std::string_view text) {
  // Empty text is let through here, though IsHex refuses it, and decodes to no bytes.
  if (text.size() % 2 != 0 || (!text.empty() && !IsHex(text))) return std::nullopt;
  // Digits sort before letters in ASCII; setting bit 0x20 lowers a letter, so 'B' becomes 'b' and
  // gives 11.
  const auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    bytes += static_cast<char>(value(text[i]) << 4 | value(text[i + 1]));
  }
  return bytes;
}
