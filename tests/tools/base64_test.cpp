// SPDX-License-Identifier: MIT
// Base64 as RFC 4648 writes it, and nothing else read as base64.
#include "tools/core/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Checks encoding and decoding against the same table, then that other spellings are refused.
struct Base64Case {
  std::string_view bytes, text;
};
TEST(Base64, Rfc4648Vectors) {
  for (const Base64Case& c : {Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                              Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                              Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"},
                              Base64Case{std::string_view("\xff\xfe\x00", 3), "//4A"}}) {
    EXPECT_EQ(EncodeBase64(c.bytes), c.text);
    EXPECT_EQ(DecodeBase64(c.text), std::string(c.bytes));
  }
}

TEST(Base64, RefusesAnythingButTheCanonicalForm) {
  // "Zh==" differs from "Zg==" only in spare bits that no byte uses.
  for (std::string_view text :
       {"Zg=", "Zh==", "Zm9=", "Zg=a", "Z===", "Zm9v\n", "Zm 9", "Zg==Zg=="}) {
    EXPECT_FALSE(DecodeBase64(text)) << text;
  }
}

}  // namespace
