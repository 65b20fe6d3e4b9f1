// SPDX-License-Identifier: MIT
// The sealed grade: the whole answer, nothing folded, judged by what a
// search tries first (common words, keyboard runs, years, well-known verse)
// before every candidate of its characters; the rate scaled with the
// parameters; and the usual kind's pointer to sealing.
#include <gtest/gtest.h>

#include <cmath>

#include "basics/Utf8.h"
#include "tools/report/SealedStrength.h"
#include "tools/report/Verse.h"

namespace {

const char* Name(Grade grade) {
  return grade == Grade::kWeak ? "weak" : grade == Grade::kFair ? "fair" : "strong";
}

TEST(SealedStrength, GradesWhatASearchTriesFirst) {
  struct Case {
    TextView answer;
    Grade grade;
  };
  const Case cases[] = {
      {u"Password1234567", Grade::kWeak},
      {u"Lanterns3Blue42", Grade::kWeak},
      {u"qwertyuiop12345", Grade::kWeak},
      // Tang verse (Zhang Jiuling), Song ci (Su Shi), punctuation left out;
      // typed in Traditional characters the same.
      {u"海上生明月天涯共此时情人怨遥夜", Grade::kWeak},
      {u"海上生明月天涯共此時情人怨遙夜", Grade::kWeak},
      {u"明月几时有把酒问青天不知天上宫", Grade::kWeak},
      // A Song shi (Lu You) the page's anthology does not hold.
      {u"山重水复疑无路柳暗花明又一村", Grade::kWeak},
      // Picked at random.
      {u"Zq8#xW!p9&Lm2@K", Grade::kStrong},
      {u"k7Rw2mQx9vT4bNp", Grade::kStrong},
      {u"灯塔钥匙北石阶下面藏就在边的石", Grade::kStrong},
      {u"mzqvkxbtrwpldjh", Grade::kStrong},
  };
  for (const Case& c : cases) {
    const SealedStrength s = MeasureSealedStrength(c.answer, {}, Language::kEnglish);
    EXPECT_STREQ(Name(s.grade), Name(c.grade))
        << EncodeUtf8(c.answer) << ": " << s.reading << ", " << s.gpuSeconds << " s";
  }
}

TEST(SealedStrength, CountsEveryCandidateOfARandomAnswer) {
  struct Case {
    TextView answer;
    double alphabet;
    const char* characters;
  };
  const Case cases[] = {
      {u"k7Rw2mQx9vT4bNp", 62, "digits, lower-case letters, upper-case letters"},
      {u"Zq8#xW!p9&Lm2@K", 95, "digits, lower-case letters, upper-case letters, ASCII symbols"},
      // Nothing is folded to '?': Chinese characters count as what they are.
      {u"灯塔钥匙北石阶下面藏就在边的石", 20992, "Chinese characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.characters);
    const SealedStrength s = MeasureSealedStrength(c.answer, {}, Language::kEnglish);
    EXPECT_EQ(s.alphabet, c.alphabet);
    EXPECT_EQ(s.characters, c.characters);
    EXPECT_EQ(s.reading, "");
    EXPECT_DOUBLE_EQ(s.candidates, std::pow(c.alphabet, 15));
    EXPECT_DOUBLE_EQ(s.gpuRate, 15400);
  }
}

TEST(SealedStrength, SaysHowASearchReadsIt) {
  const SealedStrength words = MeasureSealedStrength(u"Password1234567", {}, Language::kEnglish);
  EXPECT_NE(words.reading.find("the common word"), std::string::npos) << words.reading;
  EXPECT_NE(words.reading.find("a run along the keyboard"), std::string::npos) << words.reading;
  const SealedStrength verse =
      MeasureSealedStrength(u"海上生明月天涯共此时情人怨遥夜", {}, Language::kChinese);
  EXPECT_NE(verse.reading.find("名诗中的一句"), std::string::npos) << verse.reading;
  // Natively the whole collection: a ci beside the page's anthology, and a
  // shi it does not hold.
  for (TextView line :
       {TextView(u"明月几时有把酒问青天不知天上宫"), TextView(u"山重水复疑无路柳暗花明又一村")}) {
    EXPECT_TRUE(ReadAsVerse(line, Language::kEnglish)) << EncodeUtf8(line);
  }
  // Short runs of Chinese are words, not lines: nothing is read as verse.
  EXPECT_FALSE(ReadAsVerse(u"明月", Language::kEnglish));
  EXPECT_FALSE(ReadAsVerse(u"Lamp-4417-North", Language::kEnglish));
}

TEST(SealedStrength, MoreMemoryOrPassesMakeEachGuessDearer) {
  const double base = MeasureSealedStrength(u"Lantern3-Blue42", {}, Language::kEnglish).gpuRate;
  EXPECT_DOUBLE_EQ(
      MeasureSealedStrength(u"Lantern3-Blue42", {2 * 19456, 2, 1}, Language::kEnglish).gpuRate,
      base / 2);
  // Two passes touch 5 blocks per block of memory, three passes 8.
  EXPECT_DOUBLE_EQ(
      MeasureSealedStrength(u"Lantern3-Blue42", {19456, 3, 1}, Language::kEnglish).gpuRate,
      base * 5 / 8);
}

TEST(SealedStrength, ReportOpensWithTheVerdictInWords) {
  for (Language l : {Language::kEnglish, Language::kChinese}) {
    for (TextView answer : {TextView(u"Password1234567"), TextView(u"Zq8#xW!p9&Lm2@K")}) {
      const SealedStrength s = MeasureSealedStrength(answer, {}, l);
      const std::string report = SealedStrengthReport(s, l);
      EXPECT_EQ(report.rfind(SealedVerdict(s, l), 0), 0u) << report;
      EXPECT_EQ(report.find("e+"), std::string::npos) << report;
      EXPECT_EQ(report.find("^"), std::string::npos) << report;
    }
  }
  const SealedStrength weak = MeasureSealedStrength(u"Password1234567", {}, Language::kEnglish);
  EXPECT_EQ(SealedVerdict(weak, Language::kEnglish).rfind("Weak: a search reads it as ", 0), 0u);
}

// The usual kind's report points to sealing: short of strong, as the way on;
// strong, with what a search of the sealed answer would take.
TEST(SealedStrength, UsualKindSaysWhatSealingWouldMakeOfIt) {
  const struct {
    TextView answer;
    const char* opens;
  } cases[] = {{u"Tolvane-Demo-15", "Seal it:"},
               {u"Zq8#xW!p9&Lm2@K", "Sealed, the same answer would hold"}};
  for (const auto& c : cases) {
    const Strength pieces = MeasureStrength(c.answer, 1, Language::kEnglish);
    const SealedStrength sealed = MeasureSealedStrength(c.answer, {}, Language::kEnglish);
    EXPECT_EQ(SealAdvice(pieces, sealed, Language::kEnglish).rfind(c.opens, 0), 0u)
        << SealAdvice(pieces, sealed, Language::kEnglish);
    EXPECT_FALSE(SealAdvice(pieces, sealed, Language::kChinese).empty());
  }
}

}  // namespace
