// SPDX-License-Identifier: MIT
// Standard base64 (RFC 4648, section 4): padded, no line breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string EncodeBase64(std::string_view bytes);

// Strict: a length that is not a multiple of 4, a character outside the
// alphabet, misplaced padding or non-zero bits in the padding give nothing, so
// decoding and encoding again always gives the text back.
std::optional<std::string> DecodeBase64(std::string_view text);
