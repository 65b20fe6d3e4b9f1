// SPDX-License-Identifier: MIT
// UTF-8 in and out: the digest tool's input and the error report's text.
#include "basics/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Runs one table of byte strings through both decoders, DecodeUtf8, which must refuse malformed
// input and say at which byte, and DecodeUtf8Lenient, which must give text for every row, then
// checks EncodeUtf8 by a round trip.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::optional<Text> text;
  std::size_t errorOffset;
  Text lenient;  // each byte that starts no valid sequence is one U+FFFD
};

// Lenient decoding replaces byte by byte: ED A0 80, a surrogate in three bytes, gives three
// U+FFFD, while the strict decoder reports one offset, 1, where the sequence starts.
const DecodeCase kDecodeCases[] = {
    {"Ascii", "Tolvane", u"Tolvane", 0, u"Tolvane"},
    {"TwoThreeAndFourBytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", u"\u00E9\u4E2D\U0001F600", 0,
     u"\u00E9\u4E2D\U0001F600"},
    {"Empty", "", u"", 0, u""},
    {"LoneContinuation", "ab\x80", std::nullopt, 2, u"ab\uFFFD"},
    {"TruncatedAtEnd", "a\xE4\xB8", std::nullopt, 1, u"a\uFFFD\uFFFD"},
    {"Overlong", "\xC0\xAF", std::nullopt, 0, u"\uFFFD\uFFFD"},
    {"EncodedSurrogate", "x\xED\xA0\x80", std::nullopt, 1, u"x\uFFFD\uFFFD\uFFFD"},
    {"AboveUnicode", "\xF4\x90\x80\x80", std::nullopt, 0, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"Latin1", "caf\xE9", std::nullopt, 3, u"caf\uFFFD"},
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, AcceptsOnlyValidUtf8) {
  Utf8Error error{};
  EXPECT_EQ(DecodeUtf8(GetParam().bytes, &error), GetParam().text);
  // Accepted rows carry 0 as a placeholder, so the offset is compared only where decoding must
  // fail.
  if (!GetParam().text) EXPECT_EQ(error.offset, GetParam().errorOffset);
}

TEST_P(Decode, LenientlyShowsWhatIsThere) {
  EXPECT_EQ(DecodeUtf8Lenient(GetParam().bytes), GetParam().lenient);
}

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Utf8, Decode, testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return info.param.name; });

TEST(Utf8, EncodeRoundTripsAndReplacesLoneSurrogates) {
  const Text text = u"a\u00E9\u4E2D\U0001F600";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
  EXPECT_EQ(EncodeUtf8(u"x\xD800y\xDC00"), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

}  // namespace
