// SPDX-License-Identifier: MIT
// A sealed puzzle's files: the key stamped into a program of the pieces
// kind and read back, in its text form too, what stamping and reading
// refuse, and the file check, which opens the seal with the answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/DigestBlockFixture.h"
#include "tools/check/Identify.h"
#include "tools/check/PuzzleCheck.h"
#include "tools/core/Base64.h"
#include "tools/core/Hex.h"
#include "tools/recipe/PuzzleRecipe.h"
#include "tools/stamp/Stamp.h"

namespace {

const std::string kDemo =
    "349CC83A8280FFCAAB4ADC0CF19BBAF1cc5c83d72ddbdf877eb9bedd3539ed317a0aaac919208e9a38193dec22feeb"
    "14";
const Text kAnswer = u"灯塔的钥匙就藏在北边的石阶下面";
const Words kWords{u"Lighthouse", u"Next clue: the lighthouse key is 4417"};
// Small parameters: the seal is what is tested, not its cost.
const SealChoice kChoice{{64, 1, 1}, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}};

std::string PiecesProgram() {
  return ProgramWithBlock(kDemo, "head",
                          "data" + WordsBlockBytes(u"Quendral", u"请把答案回复到论坛公众号！") +
                              "more" + PiecesSealBlockBytes() + "tail");
}

// The program stamped with a key, or the fault.
StampFault Stamped(std::string& file, const PuzzleKey& key, const Words& words = kWords) {
  return StampPuzzle(file, key, words);
}

std::string SealedProgram(const PuzzleKey& key = SealFor(kAnswer, kWords, kChoice)) {
  std::string file = PiecesProgram();
  EXPECT_EQ(Stamped(file, key), StampFault::kNone);
  return file;
}

TEST(SealedFiles, StampedAndReadBack) {
  PuzzleKey key;
  ASSERT_EQ(ReadKey(PiecesProgram(), key), StampFault::kNone);
  EXPECT_EQ(key, PuzzleKey(PieceDigests{kDemo})) << "the pieces kind has no seal";

  const std::string file = SealedProgram();
  ASSERT_EQ(ReadKey(file, key), StampFault::kNone);
  const SealedBlocks expected = SealFor(kAnswer, kWords, kChoice);
  EXPECT_EQ(key, PuzzleKey(expected));

  std::string digits;
  ASSERT_EQ(ReadDigests(file, digits), StampFault::kNone);
  EXPECT_EQ(digits, std::string(96, '0')) << "no digest of any piece";
  Text caption;
  ASSERT_EQ(ReadCaption(file, caption), StampFault::kNone);
  EXPECT_EQ(caption, kWords.caption);
  EXPECT_EQ(file.find(Utf16Le(u"lighthouse key")), std::string::npos) << "the message is sealed";
  EXPECT_EQ(file.find(Utf16Le(kAnswer)), std::string::npos);

  // Through the hex the build and the tools take, unit for unit.
  EXPECT_EQ(ReadSealedMessageHex(SealedMessageHex(expected.message)), expected.message);
  EXPECT_FALSE(ReadSealedMessageHex(std::string(480, 'G')));

  // Every block is written, whatever the file was: the sealed program
  // stamped with the demo's key and words is the demo's program again.
  std::string again = file;
  ASSERT_EQ(Stamped(again, PieceDigests{kDemo}, {u"Quendral", u"请把答案回复到论坛公众号！"}),
            StampFault::kNone);
  EXPECT_EQ(again, PiecesProgram());
}

// The key's one text form, which tolvane-stamp --read prints and the stamper
// and the check take back: each kind reads back as itself, and what is not
// a writable key in three words is refused.
TEST(SealedFiles, TheKeysTextFormReadsBack) {
  const SealedBlocks sealed = SealFor(kAnswer, kWords, kChoice);
  const auto words = [](const std::string& text) {
    std::vector<std::string> split;
    for (std::size_t at = 0, end; at <= text.size(); at = end + 1) {
      end = std::min(text.find(' ', at), text.size());
      split.push_back(text.substr(at, end - at));
    }
    return split;
  };
  for (const PuzzleKey& key : {PuzzleKey(PieceDigests{kDemo}), PuzzleKey(sealed)}) {
    const std::string text = KeyText(key);
    ASSERT_EQ(words(text).size(), 3u) << text;
    EXPECT_EQ(ReadKeyText(words(text)), key) << text;
  }
  EXPECT_EQ(KeyText(PieceDigests{kDemo}),
            kDemo.substr(0, 32) + ' ' + kDemo.substr(32, 32) + ' ' + kDemo.substr(64));
  const std::string message = SealedMessageHex(sealed.message);
  const std::vector<std::string> refused[] = {
      {kDemo.substr(0, 31), kDemo.substr(31, 33), kDemo.substr(64)},  // cut elsewhere
      {kDemo.substr(0, 32), kDemo.substr(32, 32)},                    // two words
      {"349cc83a8280ffcaab4adc0cf19bbaf1", kDemo.substr(32, 32), kDemo.substr(64)},  // case
      {"sealed", sealed.fields.substr(1), message},        // a digit short
      {"sealed", sealed.fields, message.substr(4)},        // the message a unit short
      {"Sealed", sealed.fields, message},                  // not the kind's word
      {"sealed", "A" + sealed.fields.substr(1), message},  // upper case
  };
  for (const std::vector<std::string>& key : refused) {
    std::string text;
    for (const std::string& word : key) text += word.substr(0, 12) + "… ";
    EXPECT_FALSE(ReadKeyText(key)) << text;
  }
}

TEST(SealedFiles, StampingAndReadingRefuseWhatWouldLoseTheSeal) {
  std::string sealed = SealedProgram();
  Words words;
  EXPECT_EQ(ReadWords(sealed, words), StampFault::kSealed) << "its message slot holds no text";
  EXPECT_EQ(StampWords(sealed, kWords), StampFault::kSealed);
  EXPECT_EQ(StampDigests(sealed, kDemo), StampFault::kSealed);

  std::string noSeal = ProgramWithBlock(kDemo, "head", WordsBlockBytes(u"Quendral", u"m") + "tail");
  EXPECT_EQ(Stamped(noSeal, SealFor(kAnswer, kWords, kChoice)), StampFault::kNoSeal);
  std::string file = PiecesProgram();
  SealedBlocks bad = SealFor(kAnswer, kWords, kChoice);
  bad.fields[3] = 'A';
  EXPECT_EQ(Stamped(file, bad), StampFault::kBadSeal) << "lower-case hex only";
  bad.fields.pop_back();
  EXPECT_EQ(Stamped(file, bad), StampFault::kBadSeal);
  EXPECT_EQ(file, PiecesProgram()) << "nothing written";

  // A sealed puzzle's digests are all '0': one digit of a piece's digest
  // there is no sealed file any maker writes.
  const std::string zeros = DigestBlockBytes(std::string(96, '0'));
  std::string digit(96, '0');
  digit[40] = '7';
  ASSERT_NE(sealed.find(zeros), std::string::npos);
  sealed.replace(sealed.find(zeros), zeros.size(), DigestBlockBytes(digit));
  PuzzleKey key;
  EXPECT_EQ(ReadKey(sealed, key), StampFault::kBrokenSeal);
}

TEST(SealedFiles, TheCheckOpensTheSealWithTheAnswer) {
  const std::string file = SealedProgram();
  Puzzle puzzle{SealFor(kAnswer, kWords, kChoice), kAnswer, {}, kWords};
  const PuzzleCheck sound =
      CheckPuzzleFile(puzzle, "f", file, std::nullopt, {}, {}, Language::kEnglish);
  EXPECT_TRUE(sound.faults.empty()) << (sound.faults.empty() ? "" : sound.faults[0]);

  struct Case {
    const char* name;
    Puzzle puzzle;
    std::string says;
  };
  Puzzle otherMessage = puzzle;
  otherMessage.words->message = u"Another message";
  Puzzle otherSeal = puzzle;
  otherSeal.key = SealFor(u"灯塔的钥匙就藏在南边的石阶下面", kWords, kChoice);
  Puzzle pieces{PieceDigests{kDemo}, u"Tolvane-Demo-15", {}, std::nullopt};
  const Case cases[] = {
      {"another message", otherMessage, "does not open with this answer to this puzzle's message"},
      {"another answer's seal", otherSeal, "its seal is not this puzzle's"},
      {"the pieces kind's puzzle", pieces, "it is a sealed puzzle's file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PuzzleCheck check =
        CheckPuzzleFile(c.puzzle, "f", file, std::nullopt, {}, {}, Language::kEnglish);
    ASSERT_FALSE(check.faults.empty());
    EXPECT_NE(check.faults[0].find(c.says), std::string::npos) << check.faults[0];
  }
  // Someone who knows the message's text XORs another in, and makes the
  // check's puzzle of the result: the tag, which only the answer keys, is
  // what refuses it.
  SealedBlocks rewritten = SealFor(kAnswer, kWords, kChoice);
  const Text other = u"Next clue: the harbour key is 9999999";
  ASSERT_EQ(other.size(), kWords.message.size());
  for (std::size_t i = 0; i < other.size(); ++i)
    rewritten.message[i] ^= kWords.message[i] ^ other[i];
  const std::string forged = SealedProgram(rewritten);
  const Puzzle forgedPuzzle{rewritten, kAnswer, {}, Words{kWords.caption, other}};
  const PuzzleCheck refused =
      CheckPuzzleFile(forgedPuzzle, "f", forged, std::nullopt, {}, {}, Language::kEnglish);
  ASSERT_FALSE(refused.faults.empty());
  EXPECT_NE(refused.faults[0].find("rewritten after it was sealed"), std::string::npos)
      << refused.faults[0];

  const PuzzleCheck unsealed =
      CheckPuzzleFile(puzzle, "f", PiecesProgram(), std::nullopt, {}, {}, Language::kEnglish);
  ASSERT_FALSE(unsealed.faults.empty());
  EXPECT_NE(unsealed.faults[0].find("not sealed"), std::string::npos) << unsealed.faults[0];
}

// A sealed puzzle's file holds no piece's MD5, in any of the forms a search
// would start from. The answer's pieces fold to "???????" and "????"; their
// digests as Python's hashlib gives them.
TEST(SealedFiles, TheCheckFindsAPiecesMd5AnywhereInTheFile) {
  const Puzzle puzzle{SealFor(kAnswer, kWords, kChoice), kAnswer, {}, kWords};
  std::string wide;
  for (char c : std::string("980017891FF67CF8A20F23AA810E7B5A")) wide += {c, '\0'};
  const struct {
    const char* name;
    std::string planted, says;
  } cases[] = {
      {"piece 1, upper case, UTF-16LE", wide, "the MD5 of piece 1 of the answer (UTF-16LE)"},
      {"piece 2, lower case", "e94f0bfab8c987a7437ba4e1697c1cc0",
       "the MD5 of piece 2 of the answer (UTF-8)"},
      {"piece 3, its bytes", *DecodeHex("e94f0bfab8c987a7437ba4e1697c1cc0"),
       "the MD5 of piece 3 of the answer (bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PuzzleCheck check = CheckPuzzleFile(puzzle, "f", SealedProgram() + c.planted,
                                              std::nullopt, {}, {}, Language::kEnglish);
    std::string faults;
    for (const std::string& fault : check.faults) faults += fault + "\n";
    EXPECT_NE(faults.find(c.says), std::string::npos) << faults;
  }
}

// Whether a received file is Tolvane's: a sealed page is genuine, but one
// whose seal asks more than every program allows (here 1 GiB of memory,
// where they stop at 256 MiB) opens for no answer, and is called changed.
TEST(SealedFiles, ASealEveryProgramRefusesIsNotGenuine) {
  const auto page = [](const std::string& program) {
    return "<script>var w=\"data:application/octet-stream;base64," + EncodeBase64(program) +
           "\";</script>";
  };
  const std::string demo = page(PiecesProgram());
  SealedBlocks greedy = SealFor(kAnswer, kWords, kChoice);
  ASSERT_EQ(greedy.fields.substr(0, 8), "00000040") << "the memory field leads the seal's fields";
  greedy.fields.replace(0, 8, "00100000");
  const std::string file = SealedProgram(greedy);
  const Identity refused = IdentifyFile(page(file), "", demo, Language::kEnglish);
  EXPECT_EQ(refused.verdict, FileVerdict::kChanged) << refused.what;
  EXPECT_NE(refused.what.find("every Tolvane program refuses"), std::string::npos) << refused.what;
  const Identity sound = IdentifyFile(page(SealedProgram()), "", demo, Language::kEnglish);
  EXPECT_EQ(sound.verdict, FileVerdict::kGenuine) << sound.what << " " << sound.details;

  // A seal block of a format no program reads: stamping and the check alike
  // refuse it.
  std::string older = SealedProgram();
  const std::string opening = Utf16Le(kSealBlockOpen) + Utf16Le(kSealVersion);
  ASSERT_NE(older.find(opening), std::string::npos);
  older.replace(older.find(opening), opening.size(), Utf16Le(kSealBlockOpen) + Utf16Le(u"01"));
  PuzzleKey read;
  EXPECT_EQ(ReadKey(older, read), StampFault::kUnknownSealFormat);
  const Identity unread = IdentifyFile(page(older), "", demo, Language::kEnglish);
  EXPECT_EQ(unread.verdict, FileVerdict::kChanged) << unread.what << " " << unread.details;
}

}  // namespace
