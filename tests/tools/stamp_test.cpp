// SPDX-License-Identifier: MIT
// The stamper on small synthetic files: a bare program, a page carrying its
// program as base64, a PE file. Each fault is refused and leaves the file as
// it was; what is written is read back.
#include "tools/stamp/Stamp.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "answer/DigestBlock.h"
#include "answer/PuzzleWords.h"
#include "tests/support/DigestBlockFixture.h"
#include "tools/core/Base64.h"
#include "tools/core/Binary.h"

namespace {

// Three runs of 32 hex digits, one for each piece: the first in upper case, the other two in lower
// case. The case is part of the form, since the tests below expect the same digits in the wrong
// case to be refused.
const std::string kDemo =
    "349CC83A8280FFCAAB4ADC0CF19BBAF1"
    "cc5c83d72ddbdf877eb9bedd3539ed31"
    "7a0aaac919208e9a38193dec22feeb14";
const std::string kOther =
    "A4D9CDD3736E0D9A9DA5A137EBE08014"
    "80b0d68e7ba8d4904d462aa1a52574b9"
    "07811dc6c422334ce36a09ff5cd6fe71";
// Pieces 2 and 3 alike: both slots must still be written.
const std::string kEqualPieces =
    "0123456789ABCDEF0123456789ABCDEF"
    "00112233445566778899aabbccddeeff"
    "00112233445566778899aabbccddeeff";

std::string Open() { return Utf16Le(kDigestBlockOpen); }
std::string Close() { return Utf16Le(kDigestBlockClose); }
std::string Block(std::string_view digits) { return DigestBlockBytes(digits); }
// The default prefix is six bytes long, and WithUnit counts on that to find a digit. Its control
// bytes, and the one that opens the suffix, make the block stand among bytes that are not text.
std::string Program(std::string_view digits, std::string_view before = "code\x01\x02",
                    std::string_view after = "\x03more code") {
  return ProgramWithBlock(digits, before, after);
}

std::string Page(const std::string& program, std::string_view before = "<script>var w=\"") {
  return std::string(before) + "data:application/octet-stream;base64," + EncodeBase64(program) +
         "\";</script>";
}

// Gives the fault's description in place of the digits, so that a failed comparison prints why the
// file could not be read.
std::string Read(std::string_view file) {
  std::string digits;
  const StampFault fault = ReadDigests(file, digits);
  return fault == StampFault::kNone ? digits : std::string(Describe(fault));
}

// The name becomes part of the test's name, where gtest takes only letters, digits and
// underscores.
struct FaultCase {
  const char* name;
  std::string file;
  StampFault fault;
};

class StampRefuses : public testing::TestWithParam<FaultCase> {};

TEST_P(StampRefuses, NamesTheFaultAndLeavesTheFile) {
  std::string file = GetParam().file;
  // The second call stands in the failure message, which gtest evaluates only when the comparison
  // fails, so a passing test stamps once.
  EXPECT_EQ(StampDigests(file, kOther), GetParam().fault) << Describe(StampDigests(file, kOther));
  EXPECT_EQ(file, GetParam().file);
  std::string digits;
  // Reading must name the same fault as stamping.
  EXPECT_EQ(ReadDigests(file, digits), GetParam().fault);
}

const std::string kUpperInPiece2 =
    kDemo.substr(0, 32) + "CC5C83D72DDBDF877EB9BEDD3539ED31" + kDemo.substr(64);
// Overwrites one UTF-16LE unit of the block, low byte first. Digit 40 lies 80 bytes into the
// digits, thus at Open().size() + 86. This holds only for a program made with Program's default
// prefix.
std::string WithUnit(std::string program, std::size_t digit, char low, char high) {
  const std::size_t at = Open().size() + 6 + 2 * digit;  // after Program's "code\1\2"
  program[at] = low;
  program[at + 1] = high;
  return program;
}

// Blocks are counted by their opening marker: a stray one before a whole block already makes two.
// The closing marker must follow the 96th digit at once, so a 97th digit breaks it. WideUnit turns
// a digit into the unit 0x0133, whose low byte alone would pass for '3', so both bytes have to be
// looked at. The "A" added to the base64 leaves a character outside the groups of four. A file
// that opens with "MZ" is held to the PE form even though its block is whole.
INSTANTIATE_TEST_SUITE_P(
    Table, StampRefuses,
    testing::Values(
        FaultCase{"NoMarker", "just some bytes of a program", StampFault::kNoBlock},
        FaultCase{"TwoMarkers", Program(kDemo) + Program(kDemo), StampFault::kTwoBlocks},
        FaultCase{"OpeningMarkerTwiceOneBlock", Open() + Program(kDemo), StampFault::kTwoBlocks},
        FaultCase{"ClosingMarkerMissing", "code" + Open() + Ascii16(kDemo) + "end",
                  StampFault::kBrokenClose},
        FaultCase{"ClosingMarkerCutOff", "code" + Open() + Ascii16(kDemo) + Close().substr(0, 5),
                  StampFault::kBrokenClose},
        FaultCase{"BlockCutShort", "code" + Open() + Ascii16(kDemo.substr(0, 40)),
                  StampFault::kBrokenClose},
        FaultCase{"ClosingMarkerOneUnitLate", "code" + Open() + Ascii16(kDemo + "0") + Close(),
                  StampFault::kBrokenClose},
        FaultCase{"NotHex", WithUnit(Program(kDemo), 40, 'g', 0), StampFault::kNotDigests},
        FaultCase{"WideUnit", WithUnit(Program(kDemo), 5, '3', 1), StampFault::kNotDigests},
        FaultCase{"Piece1InLowerCase",
                  Program("349cc83a8280ffcaab4adc0cf19bbaf1" + kDemo.substr(32)),
                  StampFault::kNotDigests},
        FaultCase{"Piece2InUpperCase", Program(kUpperInPiece2), StampFault::kNotDigests},
        FaultCase{"PageWithoutProgram", "<html>data:application/octet-stream;base64,\"</html>",
                  StampFault::kNoProgram},
        FaultCase{"PageWithTwoPrograms", Page(Program(kDemo)) + Page(Program(kDemo)),
                  StampFault::kTwoPrograms},
        FaultCase{"PageBase64NotCanonical",
                  "x data:application/octet-stream;base64," + EncodeBase64(Program(kDemo)) + "A\"",
                  StampFault::kBadBase64},
        FaultCase{"PageProgramWithoutBlock", Page("no block here"), StampFault::kNoBlock},
        FaultCase{"PeCutShort", "MZ" + Program(kDemo), StampFault::kNotPe}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// Here the argument is at fault and not the file, hence kBadDigests where the table has
// kNotDigests: one digit short, one too many, piece 1 in lower case, piece 2 in upper case, and a
// last digit that is not hex.
TEST(Stamp, RefusesDigestsNotInTheBlocksForm) {
  for (const std::string& digits :
       {kOther.substr(0, 95), kOther + "0", "a4d9cdd3736e0d9a9da5a137ebe08014" + kOther.substr(32),
        kOther.substr(0, 32) + "80B0D68E7BA8D4904D462AA1A52574B9" + kOther.substr(64),
        kOther.substr(0, 95) + "g"}) {
    std::string file = Program(kDemo);
    EXPECT_EQ(StampDigests(file, digits), StampFault::kBadDigests) << digits;
    EXPECT_EQ(file, Program(kDemo));
  }
}

TEST(Stamp, WritesTheDigestsAndNothingElse) {
  std::string file = Program(kDemo);
  ASSERT_EQ(StampDigests(file, kOther), StampFault::kNone);
  // Comparing the whole file also holds the bytes before and after the block to what they were.
  EXPECT_EQ(file, Program(kOther));
  EXPECT_EQ(Read(file), kOther);
}

TEST(Stamp, WritesBothSlotsWhenPieces2And3AreAlike) {
  std::string file = Program(kDemo);
  ASSERT_EQ(StampDigests(file, kEqualPieces), StampFault::kNone);
  EXPECT_EQ(Read(file), kEqualPieces);
}

TEST(Stamp, LastStampWins) {
  std::string twice = Page(Program(kDemo)), once = twice;
  ASSERT_EQ(StampDigests(twice, kEqualPieces), StampFault::kNone);
  ASSERT_EQ(StampDigests(twice, kOther), StampFault::kNone);
  ASSERT_EQ(StampDigests(once, kOther), StampFault::kNone);
  // The first stamp must leave no trace: a page stamped twice equals, byte for byte, one stamped
  // only with the last digests.
  EXPECT_EQ(twice, once);
}

TEST(Stamp, TheDemoOntoTheDemoChangesNothing) {
  for (const std::string& original : {Program(kDemo), Page(Program(kDemo))}) {
    std::string file = original;
    ASSERT_EQ(StampDigests(file, kDemo), StampFault::kNone);
    EXPECT_EQ(file, original);
  }
}

// The block may begin at any byte of a base64 group of three.
TEST(Stamp, PageProgramWithTheBlockAtEachOffsetOfAGroup) {
  // Prefixes of 0, 1, 2 and 3 bytes start the block at offsets 0, 1, 2 and again 0 of a group, the
  // last time with a whole group before it.
  for (std::string before : {"", "x", "xy", "xyz"}) {
    const std::string page = Page(Program(kDemo, before));
    std::string stamped = page;
    ASSERT_EQ(StampDigests(stamped, kOther), StampFault::kNone) << before.size();
    // Off a group's edge, a base64 character can carry bits of both the block and its neighbour.
    // Equality with a page encoded afresh shows that the neighbour's bits survive.
    EXPECT_EQ(stamped, Page(Program(kOther, before))) << before.size();
    EXPECT_EQ(stamped.size(), page.size());
    EXPECT_EQ(Read(stamped), kOther);
  }
}

TEST(Stamp, PageNamesItsProgramTypeOnItsOwnToo) {
  // The runtime also holds the data URL's prefix as a string of its own.
  const std::string page =
      "var p=\"data:application/octet-stream;base64,\";" + Page(Program(kDemo));
  std::string stamped = page;
  // The first prefix is closed by its quote at once and carries no base64, so it must not count as
  // a second program, which would give kTwoPrograms.
  ASSERT_EQ(StampDigests(stamped, kOther), StampFault::kNone);
  EXPECT_EQ(Read(stamped), kOther);
}

// A PE file's headers as far as its checksum, then a block.
std::string Pe(std::string_view digits, std::size_t padding = 0) {
  // The four bytes at 0x3C hold the offset of the PE signature, here 0x40, right after this
  // 64-byte header. The 0x11 bytes stand for the 20-byte file header and 96 bytes of optional
  // header, so the checksum field starts out as 0x11111111 and not as zero.
  std::string pe(0x40, '\0');
  pe[0] = 'M';
  pe[1] = 'Z';
  pe[0x3C] = 0x40;
  pe += std::string("PE\0\0", 4) + std::string(20 + 96, '\x11');
  return pe + Block(digits) + std::string(padding, '\x7f');
}
// DOS header, signature, file header, then the checksum's place 64 bytes into the optional header:
// 64 + 4 + 20 + 64 = 152.
constexpr std::size_t kChecksumField = 0x40 + 4 + 20 + 64;

// The field is little-endian, so the loop runs from its last byte to its first: 78 56 34 12 gives
// 0x12345678. The cast keeps bytes from 0x80 up from being sign-extended where char is signed.
std::uint32_t StoredChecksum(std::string_view pe) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) {
    value = value << 8 | static_cast<unsigned char>(pe[kChecksumField + i]);
  }
  return value;
}

TEST(Stamp, PeGetsItsChecksumMadeAnew) {
  // The checksum adds up 16-bit words, so an odd length leaves a last byte without a partner.
  for (std::size_t padding : {0, 1}) {  // even and odd lengths
    std::string pe = Pe(kDemo, padding);
    ASSERT_EQ(StampDigests(pe, kOther), StampFault::kNone);
    EXPECT_EQ(Read(pe), kOther);
    EXPECT_EQ(StoredChecksum(pe), PeChecksum(pe));
    EXPECT_NE(StoredChecksum(pe), 0u);
    // The same digests, but never stamped: its field still holds 0x11111111 while the stamped
    // file's holds the real checksum. Both give one result only if the field is left out of the
    // sum.
    std::string unchecked = Pe(kOther, padding);
    EXPECT_EQ(PeChecksum(unchecked), StoredChecksum(pe)) << "the field itself counts as zero";
  }
}

// The author's words: a block of two slots beside the digests, each filled
// up after its text.
std::string WordsBlockOf(std::u16string_view caption, std::u16string_view message) {
  // The first resize fills the caption's slot, so the message starts at unit kCaptionUnits
  // whatever the caption's length; the second fills the message's. resize would also cut a longer
  // text without a word, so callers must pass texts that fit.
  std::u16string slots(caption);
  slots.resize(kCaptionUnits, kWordsFiller);
  slots += message;
  slots.resize(kCaptionUnits + kMessageUnits, kWordsFiller);
  return Utf16Le(kWordsBlockOpen) + Utf16Le(slots) + Utf16Le(kWordsBlockClose);
}
std::string WithWords(std::u16string_view caption, std::u16string_view message) {
  return Program(kDemo) + "data" + WordsBlockOf(caption, message) + "tail";
}

TEST(Words, WrittenInTheirSlotsAndReadBack) {
  const std::u16string caption(40, u'灯');  // each slot filled to its last unit
  // 23 units, the lantern taking two as a surrogate pair, and 100 more make 123; the substr(0,
  // 120) below cuts this to exactly a full slot.
  const std::u16string message =
      u"Well done! \U0001F3EE\nSay \u05E9\u05DC\u05D5\u05DD " + std::u16string(100, u'x');
  std::string file = WithWords(kDefaultCaption, kDefaultSuccessMessage);
  ASSERT_EQ(StampWords(file, {caption, message.substr(0, 120)}), StampFault::kNone);
  EXPECT_EQ(file, WithWords(caption, message.substr(0, 120)));
  // A shorter text after a longer one: the rest of its slot is filled again.
  ASSERT_EQ(StampWords(file, {u"Lantern 3", u"Well done!"}), StampFault::kNone);
  // Any of the 40 caption units left from the first stamp would show here, as the expected block
  // has filler after the text.
  EXPECT_EQ(file, WithWords(u"Lantern 3", u"Well done!"));
  Words read;
  ASSERT_EQ(ReadWords(Page(file), read), StampFault::kNone);
  EXPECT_EQ(read.caption, u"Lantern 3");
  EXPECT_EQ(read.message, u"Well done!");
  // The digest block in the same program is untouched by stamping words.
  EXPECT_EQ(Read(file), kDemo);
}

TEST(Words, APageAndAPeKeepTheirForm) {
  std::string page = Page(WithWords(kDefaultCaption, kDefaultSuccessMessage));
  ASSERT_EQ(StampWords(page, {u"Lantern 3", u"Well done!"}), StampFault::kNone);
  EXPECT_EQ(page, Page(WithWords(u"Lantern 3", u"Well done!")));
}

// Filler is refused inside a text because it marks where the text ends in its slot. StampWords
// gives kBadWords for every case, and UnfitWords says which rule was broken.
TEST(Words, UnfitWordsAreRefusedAndTheFileLeft) {
  const std::string original = WithWords(kDefaultCaption, kDefaultSuccessMessage);
  const struct {
    Words words;
    const char* says;
  } cases[] = {
      {{u"", u"m"}, "the caption is empty"},
      {{u"c", u""}, "the message is empty"},
      {{std::u16string(41, u'c'), u"m"}, "the caption has 41 characters; it can hold 40"},
      {{u"c", std::u16string(121, u'm')}, "the message has 121 characters; it can hold 120"},
      {{u"two\nlines", u"m"}, "the caption holds a control character or a line break"},
      {{u"c", u"tab\there"},
       "the message holds a control character; only line breaks may stand in it"},
      {{u"c", u"\u0085"},
       "the message holds a control character; only line breaks may stand in it"},
      {{u"c", std::u16string(1, u'\xD83C')}, "the message is not valid text (a lone surrogate)"},
      {{std::u16string{u'a', u'\xDC00', u'b'}, u"m"},
       "the caption is not valid text (a lone surrogate)"},
      {{u"c", std::u16string(1, kWordsFiller)},
       "the message holds a control character; only line breaks may stand in it"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> unfit = UnfitWords(c.words, Language::kEnglish);
    // UnfitWords returns nothing for words that fit, so a case wrongly let through shows up as
    // "fit".
    EXPECT_EQ(unfit.value_or("fit"), c.says);
    std::string file = original;
    EXPECT_EQ(StampWords(file, c.words), StampFault::kBadWords) << c.says;
    EXPECT_EQ(file, original);
  }
  // A whole surrogate pair is valid text, and a line break may stand in the message though not in
  // the caption.
  EXPECT_FALSE(UnfitWords({u"\U0001F3EE", u"line one\nline two"}, Language::kEnglish));
}

TEST(Words, ABrokenBlockIsNamed) {
  std::string units = WithWords(u"c", u"m");
  Words words;
  // A unit after the caption's end: not a slot the stamper wrote.
  std::string stray = units;
  // Four bytes past the marker is the slot's third unit. The caption "c" takes the first and
  // filler the second, so this is a unit that is not filler after the text has ended.
  stray[units.find(Utf16Le(kWordsBlockOpen)) + Utf16Le(kWordsBlockOpen).size() + 4] = 'x';
  EXPECT_EQ(ReadWords(stray, words), StampFault::kBrokenWords);
  EXPECT_EQ(ReadWords(Program(kDemo), words), StampFault::kNoWords);
  EXPECT_EQ(ReadWords(units + WordsBlockOf(u"c", u"m"), words), StampFault::kTwoWordsBlocks);
  // Takes off the four bytes of "tail" and six more, so the closing marker is no longer whole.
  std::string cut = units.substr(0, units.size() - 10);
  EXPECT_EQ(ReadWords(cut, words), StampFault::kBrokenWords);
}

}  // namespace
