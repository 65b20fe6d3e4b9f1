// SPDX-License-Identifier: MIT
// Standard base64 (RFC 4648, section 4): padded, no line breaks. The one
// alphabet every tool reads and writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A character of the alphabet: A-Z, a-z, 0-9, '+' and '/'; the padding '='
// is not one.
bool IsBase64Char(char c);

std::string EncodeBase64(std::string_view bytes);

// Strict: a length that is not a multiple of 4, a character outside the
// alphabet, misplaced padding or non-zero bits in the padding give nothing, so
// decoding and encoding again always gives the text back.
std::optional<std::string> DecodeBase64(std::string_view text);
