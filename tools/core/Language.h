// SPDX-License-Identifier: MIT
// The languages the author's tools speak. Every text is written once, in
// English and in Simplified Chinese side by side, where it is used.
#pragma once

#include <string>

enum class Language { kEnglish, kChinese };

inline const char* Say(Language language, const char* english, const char* chinese) {
  return language == Language::kChinese ? chinese : english;
}

// printf-style formatting of a text chosen with Say.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
