// SPDX-License-Identifier: MIT
#include "tools/core/Language.h"

#include <cstdarg>
#include <cstdio>

// Formatting takes two passes: the first vsnprintf only measures, the second writes into a string
// of that size. Count groups the digits that Format prints.
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

std::string Count(double value) {
  const std::string digits = Format("%.0f", value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // For 1028, i = 1 leaves three digits, giving 1,028.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}
