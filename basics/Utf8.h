// SPDX-License-Identifier: MIT
// Conversions between UTF-8 and the program's UTF-16 Text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "basics/Text.h"

struct Utf8Error {
  std::size_t offset;  // of the first byte that is not valid UTF-8
};

// Strict: overlong forms, encoded surrogates and values above U+10FFFF are
// refused. On failure `error` (if given) says where.
std::optional<Text> DecodeUtf8(std::string_view bytes, Utf8Error* error = nullptr);
// For text that must be shown whatever it holds (an error's message): each
// byte that starts no valid sequence becomes U+FFFD.
Text DecodeUtf8Lenient(std::string_view bytes);

// A lone surrogate, which UTF-8 cannot carry, becomes U+FFFD.
std::string EncodeUtf8(TextView text);
