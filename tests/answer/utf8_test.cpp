// SPDX-License-Identifier: MIT
// UTF-8 in and out: the digest tool's input and the error report's text.
#include "answer/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Feeds DecodeUtf8 a table of well-formed and malformed byte strings, each of which must give its
// text or be refused at a given byte offset, then checks EncodeUtf8 by a round trip and on
// unpaired surrogates.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::optional<Text> text;
  std::size_t errorOffset;
};

// The offset is where the bad sequence starts, not where its bytes run out: a, E4, B8 ends at
// index 3 but reports 1, the place of E4.
const DecodeCase kDecodeCases[] = {
    {"Ascii", "Tolvane", u"Tolvane", 0},
    {"TwoThreeAndFourBytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", u"\u00E9\u4E2D\U0001F600", 0},
    {"Empty", "", u"", 0},
    {"LoneContinuation", "ab\x80", std::nullopt, 2},
    {"TruncatedAtEnd", "a\xE4\xB8", std::nullopt, 1},
    {"Overlong", "\xC0\xAF", std::nullopt, 0},
    {"EncodedSurrogate", "x\xED\xA0\x80", std::nullopt, 1},
    {"AboveUnicode", "\xF4\x90\x80\x80", std::nullopt, 0},
    {"Latin1", "caf\xE9", std::nullopt, 3},
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, AcceptsOnlyValidUtf8) {
  Utf8Error error{};
  EXPECT_EQ(DecodeUtf8(GetParam().bytes, &error), GetParam().text);
  if (!GetParam().text) EXPECT_EQ(error.offset, GetParam().errorOffset);
}

INSTANTIATE_TEST_SUITE_P(Utf8, Decode, testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return info.param.name; });

TEST(Utf8, EncodeRoundTripsAndReplacesLoneSurrogates) {
  const Text text = u"a\u00E9\u4E2D\U0001F600";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
  // The y keeps D800 and DC00 from forming a pair, so each becomes its own U+FFFD, which is EF BF
  // BD in UTF-8.
  EXPECT_EQ(EncodeUtf8(u"x\xD800y\xDC00"), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

}  // namespace
