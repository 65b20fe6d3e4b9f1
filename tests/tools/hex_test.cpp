// SPDX-License-Identifier: MIT
// Hex digits as checksums and digests are written: which are digits in which
// letter case, and bytes written as sha256sum writes them.
#include "tools/core/Hex.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(Hex, DigitsInEachLetterCase) {
  const struct {
    std::string_view text;
    bool lower, upper, either;
  } cases[] = {
      {"0123456789", true, true, true}, {"abcdef", true, false, true},
      {"ABCDEF", false, true, true},    {"aB", false, false, true},
      {"g", false, false, false},       {"0x1f", false, false, false},
      {"", false, false, false},        {"12 34", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsHex(c.text, HexLetters::kLower), c.lower) << c.text;
    EXPECT_EQ(IsHex(c.text, HexLetters::kUpper), c.upper) << c.text;
    EXPECT_EQ(IsHex(c.text), c.either) << c.text;
  }
}

TEST(Hex, BytesInLowerCaseHighHalfFirst) {
  EXPECT_EQ(LowerHex(std::string_view("\x00\x0f\xf0\xff\x5a", 5)), "000ff0ff5a");
  EXPECT_EQ(LowerHex(std::string_view()), "");
}

}  // namespace
