// SPDX-License-Identifier: MIT
// A program's digest block as the tests build it, from the markers the
// program itself uses: "head", the block with these 96 digits, "tail" (or
// what the test puts around it).
#pragma once

#include <string>
#include <string_view>

#include "answer/DigestBlock.h"
#include "answer/PuzzleWords.h"
#include "answer/SealBlock.h"

inline std::string Utf16Le(std::u16string_view units) {
  std::string bytes;
  for (char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

inline std::string Ascii16(std::string_view ascii) {
  return Utf16Le(std::u16string(ascii.begin(), ascii.end()));
}

inline std::string DigestBlockBytes(std::string_view digits) {
  return Utf16Le(kDigestBlockOpen) + Ascii16(digits) + Utf16Le(kDigestBlockClose);
}

inline std::string ProgramWithBlock(std::string_view digits, std::string_view before = "head",
                                    std::string_view after = "tail") {
  return std::string(before) + DigestBlockBytes(digits) + std::string(after);
}

// The author's words block: each slot filled up after its text.
inline std::string WordsBlockBytes(std::u16string_view caption, std::u16string_view message) {
  std::u16string slots(caption);
  slots.resize(kCaptionUnits, kWordsFiller);
  slots += message;
  slots.resize(kCaptionUnits + kMessageUnits, kWordsFiller);
  return Utf16Le(kWordsBlockOpen) + Utf16Le(slots) + Utf16Le(kWordsBlockClose);
}

// The seal block of a puzzle of the pieces kind: every field '0'.
inline std::string PiecesSealBlockBytes() {
  return Utf16Le(kSealBlockOpen) + Utf16Le(kSealVersion) + Utf16Le(kPiecesKind) +
         Ascii16(std::string(kSealFieldUnits, '0')) + Utf16Le(kSealBlockClose);
}
