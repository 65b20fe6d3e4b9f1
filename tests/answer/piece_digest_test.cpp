// SPDX-License-Identifier: MIT
// The piece digest: the 7-bit fold, MD5 and upper-case hex.
#include <gtest/gtest.h>

#include <string>

#include "answer/Md5.h"
#include "answer/PieceDigest.h"

namespace {

// Narrows unit by unit, which is lossless only for ASCII such as hex digits.
std::string ToAscii(const Text& text) { return std::string(text.begin(), text.end()); }

// Hashes the given bytes without any fold. It uses the same Md5 as PieceDigest, so a comparison
// with it tests the fold and not MD5 itself.
std::string Md5HexOfBytes(std::string_view bytes) {
  const HexDigest hex =
      HexUpper(Md5({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
  return std::string(hex.begin(), hex.end());
}

struct FoldCase;
void PrintTo(const FoldCase& c, std::ostream* os);

struct FoldCase {
  const char* name;
  Text piece;
  std::string bytes;  // what the piece must be hashed as
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

// The fold starts at 0x80: 0x7F is kept, 0x80 becomes '?'. It works per UTF-16 unit, so one emoji
// gives two question marks. The 130 units of the last case fill two 64-byte blocks and start a
// third.
const FoldCase kFoldCases[] = {
    {"AsciiKeepsItsBytes", u"Tolvane", "Tolvane"},
    {"DelIsStillAscii", u"a\u007Fb",
     "a\x7F"
     "b"},
    {"FirstNonAsciiUnitFolds", u"a\u0080b", "a?b"},
    {"AccentedLetterFolds", u"caf\u00E9", "caf?"},
    {"CjkFolds", u"\u8BF7\u628A\u7B54\u6848", "????"},
    {"FullWidthDigitFolds", u"\uFF11\uFF15", "??"},
    {"SurrogatePairGivesTwo", u"x\U0001F600y", "x??y"},
    {"LoneSurrogatesFold", u"\xD800-\xDFFF", "?-?"},
    {"SpacesAreKept", u" a b ", " a b "},
    {"QuestionMarkIsItself", u"??", "??"},
    {"EmptyIsTheEmptyMessage", u"", ""},
    {"LongerThanOneBlock", Text(130, u'\u00FF'), std::string(130, '?')},
};

class Fold : public testing::TestWithParam<FoldCase> {};

TEST_P(Fold, PieceIsHashedAsItsFoldedBytes) {
  EXPECT_EQ(ToAscii(PieceDigest(GetParam().piece)), Md5HexOfBytes(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(PieceDigest, Fold, testing::ValuesIn(kFoldCases),
                         [](const auto& info) { return info.param.name; });

// Fixed values from outside, so a fault in Md5 that the fold cases share on both sides would show
// here.
TEST(PieceDigest, KnownDigestsFromAnotherTool) {
  // Values printed by coreutils md5sum.
  EXPECT_EQ(ToAscii(PieceDigest(u"Tolvane")), "349CC83A8280FFCAAB4ADC0CF19BBAF1");
  EXPECT_EQ(ToAscii(PieceDigest(u"")), "D41D8CD98F00B204E9800998ECF8427E");
  // Hashed as "x?_z".
  EXPECT_EQ(ToAscii(PieceDigest(u"x\u00E9_z")), "EA1B6C1FF49FC002DD9DA7E536397213");
}

TEST(PieceDigest, IsAlwaysThirtyTwoUpperCaseHexDigits) {
  for (const Text& piece : {Text(u"abcdefg"), Text(u"\uFFFF\uFFFF"), Text(u"zzzz")}) {
    const Text digest = PieceDigest(piece);
    // An assertion that stops the test, because the loop below would pass on an empty digest.
    ASSERT_EQ(digest.size(), 32u);
    for (char16_t unit : digest) {
      EXPECT_TRUE((unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'F'))
          << "unit " << static_cast<int>(unit);
    }
  }
}

}  // namespace
