// SPDX-License-Identifier: MIT
// The answer check: length gate, the 7/4/4 cut, the comparisons in their
// cases and order, and what a failing case mapping does.
#include <gtest/gtest.h>

#include <vector>

#include "answer/AnswerCheck.h"
#include "answer/OsError.h"
#include "answer/PuzzleWords.h"

namespace {

// md5sum of "Tolvane", "-Dem" and "o-15": the demo puzzle "Tolvane-Demo-15".
const ExpectedDigests kDemo = {u"349CC83A8280FFCAAB4ADC0CF19BBAF1",
                               u"cc5c83d72ddbdf877eb9bedd3539ed31",
                               u"7a0aaac919208e9a38193dec22feeb14"};

// md5sum of "Qu?ndr-", "l7.?" and "x?_z": an answer with '?' at positions 3,
// 11 and 13.
const ExpectedDigests kWithQuestionMarks = {u"8243D1328FE6A90D46D5DF84EAF33A78",
                                            u"68043adcee2321f22a9da1bad3dfec46",
                                            u"ea1b6c1ff49fc002dd9da7e536397213"};

// Watches the check from the outside: which pieces it digests and which
// comparisons it gets to, using the real digest and the system's mapping.
std::vector<Text> digested;

// The name is passed to AnswerMatches as a plain function, so there is no object to hold the
// record and it goes into the namespace-scope vector. That vector outlives a test, so whoever
// reads it must clear it first. Each piece is stored as an owned Text, so the record doesn't
// depend on the caller's buffer.
HexDigest RecordingPieceDigest(TextView piece) {
  digested.emplace_back(piece);
  return PieceDigestHex(piece);
}

// Counts comparisons by counting Map calls: the tests rely on the check mapping one digest per
// comparison. The real mapping still does the work, so the verdict stays the true one. The vectors
// are mutable because Map is const.
class RecordingCaseMapping final : public CaseMapping {
 public:
  void Map(TextView text, LetterCase letterCase, char16_t* out) const override {
    cases.push_back(letterCase);
    // A snapshot of how many pieces were digested when this comparison began. Were digests
    // computed one by one between comparisons, the snapshots would read 1, 2, 3 instead of 3, 3,
    // 3.
    piecesDigestedBefore.push_back(digested.size());
    SystemCaseMapping().Map(text, letterCase, out);
  }
  mutable std::vector<LetterCase> cases;
  mutable std::vector<std::size_t> piecesDigestedBefore;
};

// Declared ahead of the table so that gtest finds PrintTo by argument-dependent lookup and shows a
// failing case by name rather than as raw bytes.
struct CheckCase;
void PrintTo(const CheckCase& c, std::ostream* os);

// A count of 0 means the length gate stopped the text. A count of 3 fits both the answer and a
// text wrong only in piece 3, so the verdict needs its own field.
struct CheckCase {
  const char* name;
  Text text;
  bool matches;
  std::size_t comparisons;  // how far the check gets before it stops
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// Positions count from 1, so position 12 is index 11, the first unit of piece 3. "Tolvane-DemO-15"
// therefore passes two comparisons and fails the third, while position 11 still belongs to piece
// 2. Length is in UTF-16 units: 13 units and an emoji make 15 and get through the gate, 14 and an
// emoji make 16 and don't.
const CheckCase kDemoCases[] = {
    {"TheAnswer", u"Tolvane-Demo-15", true, 3},
    {"Position7Wrong", u"Tolvanf-Demo-15", false, 1},
    {"Position8Wrong", u"Tolvane_Demo-15", false, 2},
    {"Position11Wrong", u"Tolvane-DeMo-15", false, 2},
    {"Position12Wrong", u"Tolvane-DemO-15", false, 3},
    {"Position15Wrong", u"Tolvane-Demo-16", false, 3},
    {"Empty", u"", false, 0},
    {"FourteenUnits", u"Tolvane-Demo-1", false, 0},
    {"SixteenUnitsTrailingSpace", u"Tolvane-Demo-15 ", false, 0},
    {"LeadingSpaceIsPartOfPiece1", u" Tolvane-Demo-1", false, 1},
    {"TrailingSpaceIsPartOfPiece3", u"Tolvane-Demo-1 ", false, 3},
    {"AllLowerCase", u"tolvane-demo-15", false, 1},
    {"AllUpperCase", u"TOLVANE-DEMO-15", false, 1},
    {"SurrogatePairCountsAsTwoUnits", u"Tolvane-Demo-\U0001F600", false, 3},
    {"SurrogatePairMakesSixteen", u"Tolvane-Demo-1\U0001F600", false, 0},
};

// gtest builds a new fixture for each case, so the mapping starts empty by itself; only the shared
// digest record has to be cleared.
class DemoPuzzle : public testing::TestWithParam<CheckCase> {
 protected:
  void SetUp() override { digested.clear(); }
  RecordingCaseMapping mapping;
};

TEST_P(DemoPuzzle, VerdictAndHowFarTheCheckGets) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(AnswerMatches(c.text, kDemo, mapping, RecordingPieceDigest), c.matches);
  EXPECT_EQ(mapping.cases.size(), c.comparisons);
  // The early return is needed as well as the check: a text that failed the gate can't be cut, and
  // substr(7, 4) on the empty one would throw.
  if (c.comparisons == 0) {
    EXPECT_TRUE(digested.empty()) << "no digest may be computed for a text of length "
                                  << c.text.size();
    return;
  }
  const TextView text = c.text;
  // All three pieces are expected even where the first comparison already fails.
  ASSERT_EQ(digested, (std::vector<Text>{Text(text.substr(0, 7)), Text(text.substr(7, 4)),
                                         Text(text.substr(11, 4))}));
  const std::vector<LetterCase> order = {LetterCase::Upper, LetterCase::Lower, LetterCase::Lower};
  // Takes the first `comparisons` entries of the full order, so 2 gives Upper, Lower. A table
  // entry above 3 would run past the end of the vector.
  EXPECT_EQ(mapping.cases, std::vector<LetterCase>(order.begin(), order.begin() + c.comparisons));
  for (std::size_t before : mapping.piecesDigestedBefore) {
    EXPECT_EQ(before, 3u) << "all three digests come before any comparison";
  }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(AnswerMatches, DemoPuzzle, testing::ValuesIn(kDemoCases),
                         [](const auto& info) { return info.param.name; });

struct FoldingCase;
void PrintTo(const FoldingCase& c, std::ostream* os);

struct FoldingCase {
  const char* name;
  Text text;
  bool matches;
};

// Non-ASCII units are hashed as '?', so at a '?' of the answer any of them
// passes, and elsewhere none does.
void PrintTo(const FoldingCase& c, std::ostream* os) { *os << c.name; }

const FoldingCase kFoldingCases[] = {
    {"TheAnswerItself", u"Qu?ndr-l7.?x?_z", true},
    {"AccentedLetters", u"Qu\u00E9ndr-l7.\u00E0x\u00FC_z", true},
    {"CjkIdeographs", u"Qu\u4E2Dndr-l7.\u6587x\u5B57_z", true},
    {"FullWidthQuestionMarks", u"Qu\uFF1Fndr-l7.\uFF1Fx\uFF1F_z", true},
    {"LoneSurrogates", u"Qu\xD800ndr-l7.\xDC00x\xDFFF_z", true},
    {"AsciiLetterInsteadOfQuestionMark", u"QuXndr-l7.?x?_z", false},
    {"NonAsciiWhereTheAnswerIsAscii", u"Qu?nd\u00E9-l7.?x?_z", false},
};

class QuestionMarkPuzzle : public testing::TestWithParam<FoldingCase> {};

TEST_P(QuestionMarkPuzzle, SameVerdictForAnyNonAsciiAtAQuestionMark) {
  EXPECT_EQ(AnswerMatches(GetParam().text, kWithQuestionMarks, SystemCaseMapping()),
            GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(AnswerMatches, QuestionMarkPuzzle, testing::ValuesIn(kFoldingCases),
                         [](const auto& info) { return info.param.name; });

// The stored digests are compared as they stand; only the computed one is mapped. allUpper keeps a
// good piece 1 and fails at piece 2, allLower fails at piece 1 already. The last line shows that
// the same text passes with the right cases.
TEST(AnswerMatches, DigestsStoredInTheWrongCaseRejectTheAnswer) {
  const ExpectedDigests allUpper = {kDemo.piece1, u"CC5C83D72DDBDF877EB9BEDD3539ED31",
                                    u"7A0AAAC919208E9A38193DEC22FEEB14"};
  const ExpectedDigests allLower = {u"349cc83a8280ffcaab4adc0cf19bbaf1", kDemo.piece2,
                                    kDemo.piece3};
  EXPECT_FALSE(AnswerMatches(u"Tolvane-Demo-15", allUpper, SystemCaseMapping()));
  EXPECT_FALSE(AnswerMatches(u"Tolvane-Demo-15", allLower, SystemCaseMapping()));
  EXPECT_TRUE(AnswerMatches(u"Tolvane-Demo-15", kDemo, SystemCaseMapping()));
}

TEST(AnswerMatches, RunsAfreshEachTime) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(AnswerMatches(u"Tolvane-Demo-15", kDemo, SystemCaseMapping()));
    // Wrong in the last unit only, so the check goes all the way to piece 3 between two accepted
    // runs; anything left over from one run would show in the next.
    EXPECT_FALSE(AnswerMatches(u"Tolvane-Demo-1x", kDemo, SystemCaseMapping()));
  }
}

// Throws before anything is written to the output, on the first comparison the check gets to.
class RefusingCaseMapping final : public CaseMapping {
 public:
  void Map(TextView, LetterCase, char16_t*) const override {
    throw OsError(5, u"Access is denied.");
  }
};

TEST(AnswerMatches, CaseMappingFailureReachesTheCallerWithCodeAndMessage) {
  RefusingCaseMapping refusing;
  // A try block rather than EXPECT_THROW, since the code and the message are looked at too. FAIL
  // catches the case where nothing is thrown.
  try {
    AnswerMatches(u"Tolvane-Demo-15", kDemo, refusing);
    FAIL() << "expected an OsError";
  } catch (const OsError& error) {
    EXPECT_EQ(error.Code(), 5u);
    EXPECT_STREQ(error.what(), "System Error.  Code: 5.\nAccess is denied.");
  }
  // Nine units stop at the length gate, so the refusing mapping is never asked.
  EXPECT_NO_THROW(AnswerMatches(u"too short", kDemo, refusing));
}

TEST(ProgramCheck, UsesTheActiveCaseMapping) {
  RefusingCaseMapping refusing;
  {
    // The inner block ends the override before the last check, which must run with the usual
    // mapping again. The text has 15 units, so it reaches the first comparison whatever digests
    // were built in, and the test holds for any puzzle.
    CaseMappingOverride override(refusing);
    EXPECT_THROW(AnswerMatches(u"Tolvane-Demo-15"), OsError);
  }
  EXPECT_NO_THROW(AnswerMatches(u"Tolvane-Demo-15"));
}

TEST(ProgramCheck, AcceptsTheDemoAnswerWhenBuiltWithTheDemoDigests) {
  const ExpectedDigests builtIn = BuiltInDigests();
  // With other digests the demo answer is rightly refused, so the test is skipped instead of
  // failing.
  if (builtIn.piece1 != kDemo.piece1 || builtIn.piece2 != kDemo.piece2 ||
      builtIn.piece3 != kDemo.piece3) {
    GTEST_SKIP() << "built with another puzzle's digests";
  }
  EXPECT_TRUE(AnswerMatches(u"Tolvane-Demo-15"));
  EXPECT_FALSE(AnswerMatches(u"Tolvane-Demo-16"));
}

TEST(PuzzleWords, ABuildThatNamesNoWordsSaysTheDemosWordsExactly) {
  if (PuzzleCaption() != kDefaultCaption) GTEST_SKIP() << "built with an author's words";
  EXPECT_EQ(PuzzleCaption(), u"Quendral");
  EXPECT_EQ(SuccessMessage(), u"请把答案回复到论坛公众号！");
}

}  // namespace
