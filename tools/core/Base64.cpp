// SPDX-License-Identifier: MIT
#include "tools/core/Base64.h"

#include <array>
#include <cstdint>

namespace {

// Encoding and decoding share this one alphabet: the encoder indexes it by six-bit value, while
// the decoder and IsBase64Char use an inverse table built from it at compile time, so the
// directions cannot disagree. Both work in groups of three bytes to four characters, held in the
// low 24 bits of an integer.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeValues() {
  std::array<std::int8_t, 256> values{};
  // -1 marks a byte outside the alphabet. '=' gets it too, so padding in a wrong place fails the
  // ordinary lookup.
  values.fill(-1);
  for (int i = 0; i < 64; ++i)
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return values;
}
constexpr std::array<std::int8_t, 256> kValues = MakeValues();

std::uint32_t Byte(char c) { return static_cast<unsigned char>(c); }

}  // namespace

bool IsBase64Char(char c) { return kValues[Byte(c)] >= 0; }

std::string EncodeBase64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
    const std::uint32_t group = Byte(bytes[i]) << 16 | Byte(bytes[i + 1]) << 8 | Byte(bytes[i + 2]);
    for (std::uint32_t shift : {18u, 12u, 6u, 0u}) text += kAlphabet[group >> shift & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing low bytes stay zero: "M" alone is 0x4D0000, giving 19 and 16, then two signs of
    // padding: "TQ==".
    std::uint32_t group = Byte(bytes[i]) << 16;
    if (rest == 2) group |= Byte(bytes[i + 1]) << 8;
    text += kAlphabet[group >> 18 & 63];
    text += kAlphabet[group >> 12 & 63];
    text += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::uint32_t padding =
        last ? std::uint32_t{text[i + 3] == '='} + (text[i + 2] == '=') : 0u;
    // A count of 1 with '=' in third place means the fourth character is not '=', as in "TQ=A".
    if (padding == 1 && text[i + 2] == '=') return std::nullopt;  // "x=y=" style
    std::uint32_t group = 0;
    for (std::uint32_t k = 0; k < 4 - padding; ++k) {
      const std::int8_t value = kValues[Byte(text[i + k])];
      if (value < 0) return std::nullopt;
      group |= static_cast<std::uint32_t>(value) << (18 - 6 * k);
    }
    // With two signs of padding one byte remains, so the low 16 bits must be clear: "TR==" gives
    // 0x4D1000 and is refused.
    const std::uint32_t count = 3 - padding;
    // Bits beyond the last byte must be zero, or two texts would give one result.
    if ((group & ((1u << (8 * padding)) - 1)) != 0) return std::nullopt;
    for (std::uint32_t k = 0; k < count; ++k)
      bytes += static_cast<char>(group >> (16 - 8 * k) & 0xFF);
  }
  return bytes;
}
