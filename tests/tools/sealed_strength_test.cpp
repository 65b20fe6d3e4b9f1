// SPDX-License-Identifier: MIT
// The sealed strength report: the whole answer over the kinds of characters
// it uses, nothing folded, the rate scaled with the parameters, and the
// warning about guessable answers every time.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/digests/SealedStrength.h"

namespace {

TEST(SealedStrength, CountsTheWholeAnswerOverItsCharacters) {
  struct Case {
    TextView answer;
    double alphabet;
    const char* characters;
  };
  const Case cases[] = {
      {u"123456789012345", 10, "digits"},
      {u"lanternsbluered", 26, "lower-case letters"},
      {u"Lantern3-Blue42", 95, "digits, lower-case letters, upper-case letters, ASCII symbols"},
      // Nothing is folded to '?': Chinese characters count as what they are.
      {u"灯塔的钥匙就藏在北边的石阶下面", 20992, "Chinese characters"},
      {u"caf\u00E9-cr\u00E8me-br\u00FBl", 1059, "lower-case letters, ASCII symbols, other characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.characters);
    const SealedStrength s = MeasureSealedStrength(c.answer, {}, Language::kEnglish);
    EXPECT_EQ(s.alphabet, c.alphabet);
    EXPECT_EQ(s.characters, c.characters);
    EXPECT_DOUBLE_EQ(s.candidates, std::pow(c.alphabet, 15));
    EXPECT_DOUBLE_EQ(s.gpuRate, 15400);
  }
}

TEST(SealedStrength, MoreMemoryOrPassesMakeEachGuessDearer) {
  const double base = MeasureSealedStrength(u"Lantern3-Blue42", {}, Language::kEnglish).gpuRate;
  EXPECT_DOUBLE_EQ(MeasureSealedStrength(u"Lantern3-Blue42", {2 * 19456, 2, 1}, Language::kEnglish).gpuRate,
                   base / 2);
  // Two passes touch 5 blocks per block of memory, three passes 8.
  EXPECT_DOUBLE_EQ(MeasureSealedStrength(u"Lantern3-Blue42", {19456, 3, 1}, Language::kEnglish).gpuRate,
                   base * 5 / 8);
}

TEST(SealedStrength, ReportIsReadableAndAlwaysWarns) {
  for (Language l : {Language::kEnglish, Language::kChinese}) {
    for (TextView answer : {TextView(u"123456789012345"), TextView(u"Lantern3-Blue42")}) {
      const std::string report = SealedStrengthReport(MeasureSealedStrength(answer, {}, l), l);
      EXPECT_EQ(report.find("e+"), std::string::npos) << report;
      EXPECT_EQ(report.find("^"), std::string::npos) << report;
      EXPECT_NE(report.find(l == Language::kEnglish ? "a phrase, a quote or a name" : "短语、名言或名字"),
                std::string::npos)
          << report;
    }
  }
  // Fifteen digits: 10^15 guesses at 15,400 a second, some two thousand years.
  const std::string digits =
      SealedStrengthReport(MeasureSealedStrength(u"123456789012345", {}, Language::kEnglish), Language::kEnglish);
  EXPECT_NE(digits.find("2,058 years"), std::string::npos) << digits;
}

// The usual kind's report points to sealing whenever its grade is short of
// strong, and only then.
TEST(SealedStrength, AdviceToSealFollowsTheUsualKindsGrade) {
  const struct {
    TextView answer;
    bool advised;
  } cases[] = {{u"Tolvane-Demo-15", true}, {u"Lanterns3Blue42", true}, {u"Zq8#xW!p9&Lm2@K", false}};
  for (const auto& c : cases) {
    const Strength pieces = MeasureStrength(c.answer, 1, Language::kEnglish);
    SCOPED_TRACE(testing::Message() << "grade " << static_cast<int>(GradeOf(pieces)));
    EXPECT_EQ(!SealAdvice(pieces, Language::kEnglish).empty(), c.advised);
    EXPECT_EQ(!SealAdvice(pieces, Language::kChinese).empty(), c.advised);
  }
}

}  // namespace
