// SPDX-License-Identifier: MIT
// The languages the author's tools speak. Every text is written once, in
// English and in Simplified Chinese side by side, where it is used.
#pragma once

#include <cstddef>
#include <string>

enum class Language { kEnglish, kChinese };

inline const char* Say(Language language, const char* english, const char* chinese) {
  return language == Language::kChinese ? chinese : english;
}

// printf-style formatting of a text chosen with Say.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A whole number with its thousands separated, as both languages write it:
// "1,028,071,702,528". Exact up to 2^53.
std::string Count(double value);
inline std::string Count(std::size_t value) { return Count(static_cast<double>(value)); }
