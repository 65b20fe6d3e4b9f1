// SPDX-License-Identifier: MIT
// What the author is told about an answer says the same in both languages:
// the same warnings for the same positions, the same verdicts, the same
// digests; only the words differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/report/AnswerReport.h"
#include "tools/report/Strength.h"

namespace {

// Runs answers through the report and the strength measure and compares the text that comes out.
// Each row of this table is reported once in English and once in Chinese, and both reports have to
// match the row's warning count, first position and any-text flag. The later tests work on the
// measure itself: MeasureStrength turns an answer and a rate into figures, and the grade, the
// verdict and the piece lines are all read from those figures. The tests share no state, so they
// can run in any order.
struct Case {
  const char* name;
  std::u16string answer;
  std::size_t warnings;
  bool anyText;
  const char* firstWarningPositions;  // as both languages write them
};

class BothLanguages : public testing::TestWithParam<Case> {};

TEST_P(BothLanguages, SayTheSame) {
  const Case& c = GetParam();
  const AnswerReport en = ReportAnswer(c.answer, 1e7, Language::kEnglish);
  const AnswerReport zh = ReportAnswer(c.answer, 1e7, Language::kChinese);
  // Stops here on a refusal, since the fields compared below describe an accepted answer.
  ASSERT_TRUE(en.ok && zh.ok) << en.refusal;
  EXPECT_EQ(en.warnings.size(), c.warnings);
  EXPECT_EQ(zh.warnings.size(), c.warnings);
  if (c.warnings > 0) {
    // Only the position is looked for, because digits are written alike in both languages while
    // the words around them differ.
    EXPECT_NE(en.warnings[0].find(c.firstWarningPositions), std::string::npos) << en.warnings[0];
    EXPECT_NE(zh.warnings[0].find(c.firstWarningPositions), std::string::npos) << zh.warnings[0];
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(en.digests[i], zh.digests[i]);
  EXPECT_EQ(en.anyText, c.anyText);
  EXPECT_EQ(zh.anyText, c.anyText);
  // The sentence is there exactly when the flag is set; a flag without its sentence fails, and so
  // does a sentence without its flag.
  EXPECT_EQ(en.anyTextSentence.empty(), !c.anyText);
  EXPECT_EQ(zh.anyTextSentence.empty(), !c.anyText);
  // Text that was left untranslated would be equal in both languages and fail here.
  EXPECT_NE(en.strength, zh.strength);
}

// Every answer has 15 characters, counted as UTF-16 units. In the tab row the first warning has to
// name position 8, the tab, although the leading space stands at 1. The names become part of the
// test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, BothLanguages,
    testing::Values(Case{"Ascii", u"Tolvane-Demo-15", 0, false, ""},
                    Case{"AllChinese", u"请把答案回复到论坛公众号的谜底", 1, true, "1"},
                    Case{"OnePieceChinese", u"R\u00e4tsel-\u8c1c\u5e95\u8c1c\u5e95-420", 2, false,
                         "2"},
                    Case{"TabAndLeadingSpace", u" olvane\tDemo-15", 2, false, "8"},
                    Case{"QuestionMarks", u"Tolvane??emo-15", 1, false, "8"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// One character too few and one too many, 14 and 16. The refusal has to give the length it was
// handed.
TEST(AnswerReport, RefusesAnyOtherLengthInBothLanguages) {
  for (Language language : {Language::kEnglish, Language::kChinese}) {
    for (const std::u16string& answer :
         {std::u16string(u"Tolvane-Demo-1"), std::u16string(16, u'x')}) {
      const AnswerReport report = ReportAnswer(answer, 1e7, language);
      EXPECT_FALSE(report.ok);
      EXPECT_NE(report.refusal.find(std::to_string(answer.size())), std::string::npos)
          << report.refusal;
    }
  }
}

// Times as a person reads them: words, at most two figures below ten, whole
// numbers with separators beyond, never 1e+12 or 4.5e-05.
TEST(Strength, TimesInWords) {
  // A year is 365.25 days here, so 2 * kYear is 730.5 days and still reads as a plain "2 years".
  constexpr double kMinute = 60, kDay = 86400, kYear = 365.25 * kDay;
  const struct {
    double seconds;
    const char* english;
    const char* chinese;
  } cases[] = {{0.0000451, "under a second", "不到一秒"},
               {1, "1 second", "1 秒"},
               {59.4, "59 seconds", "59 秒"},
               {kMinute, "1 minute", "1 分钟"},
               {7.1 * kMinute, "7.1 minutes", "7.1 分钟"},
               {1.5 * kDay, "1.5 days", "1.5 天"},
               {136.2 * kDay, "136 days", "136 天"},
               {2 * kYear, "2 years", "2 年"},
               {1234.4 * kYear, "1,234 years", "1,234 年"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TimeInWords(c.seconds, Language::kEnglish), c.english) << c.seconds;
    EXPECT_EQ(TimeInWords(c.seconds, Language::kChinese), c.chinese) << c.seconds;
  }
}

// Four answers, three rates and two languages make 24 reports.
TEST(Strength, NoExponentAnywhereAPersonReads) {
  // From the weakest to the largest searches, on a fast and a slow device.
  const std::u16string controls = u"\x01\x02\x03\x04\x05\x06\x07\x01\x02\x03\x04\x05\x06\x07\x01";
  for (const std::u16string& answer :
       {std::u16string(u"000000000000000"), std::u16string(u"Tolvane-Demo-15"),
        std::u16string(u"Zq8#xW!p9&Lm2@K"), controls}) {
    for (double rate : {2e5, 1e7, 5e8}) {
      for (Language language : {Language::kEnglish, Language::kChinese}) {
        const std::string report = StrengthReport(answer, rate, language);
        EXPECT_EQ(report.find("e+"), std::string::npos) << report;
        // Looks for "e-0" and not "e-", which an ordinary hyphenated word could contain.
        EXPECT_EQ(report.find("e-0"), std::string::npos) << report;
      }
    }
  }
}

// Seven places of 95 printable characters give 95^7 candidates. At 1e7 a second that is about
// 6,983,373 seconds, or 80.8 days, which the last line expects as "81 days".
TEST(Strength, FiguresOfThePieces) {
  const Strength s = MeasureStrength(u"Zq8#xW!p9&Lm2@K", 1e7, Language::kEnglish);
  EXPECT_EQ(s.pieces[0].characters, "printable ASCII");
  EXPECT_DOUBLE_EQ(s.pieces[0].candidates, 69833729609375.0);  // 95^7
  EXPECT_DOUBLE_EQ(s.pieces[0].coreSeconds, 69833729609375.0 / 1e7);
  // The pieces' times add up and do not multiply, because each piece is searched by itself.
  EXPECT_DOUBLE_EQ(s.coreSeconds,
                   s.pieces[0].coreSeconds + s.pieces[1].coreSeconds + s.pieces[2].coreSeconds);
  // Counts pieces from 1, as the printed text does, while the array starts at 0: piece 1 is
  // pieces[0].
  EXPECT_EQ(s.dominant, 1);
  EXPECT_EQ(PieceCharacters(s, 1, Language::kEnglish), "Piece 1 (characters 1-7): printable ASCII");
  EXPECT_EQ(PieceTimes(s, 1, Language::kEnglish), "81 days on one core, 7.1 minutes on one GPU");
}

TEST(Strength, GradedAgainstWhatAnAnswerCanReach) {
  const struct {
    std::u16string answer;
    Grade grade;
    // Only the start of the verdict, so wording after it can change without touching this table.
    const char* says;
  } cases[] = {
      {u"Zq8#xW!p9&Lm2@K", Grade::kStrong,
       "Strong: as strong as a 15-character answer can be. A search of every "
       "candidate takes about 7.1 minutes on one GPU, and no answer makes it "
       "take longer than 7.1 minutes"},
      {u"Tolvane-Demo-15", Grade::kFair,
       "Fair: a search of every candidate takes about 6.3 seconds on one GPU. "
       "Piece 1 (characters 1-7) holds only letters: with letters, digits and "
       "signs together in it, a search takes up to 7.1 minutes."},
      {u"123456789012345", Grade::kWeak,
       "Weak: a search of every candidate takes only under a second on one "
       "GPU. Piece 1 (characters 1-7) is read as a run along the keyboard or "
       "the alphabet"},
      {u"Rätsel-谜底谜底-420", Grade::kWeak,
       "Weak: piece 2 needs no search at all. Put an ASCII character"},
      // What a search sees: a non-ASCII character is one symbol, '?', and a
      // common word is tried long before every string of letters.
      {u"🦊foxes-in-snow", Grade::kWeak,
       "Weak: a search of every candidate takes only under a second on one GPU. Piece 1 "
       "(characters 1-7) "
       "holds only lower-case letters and non-ASCII characters (each read as ?)"},
      {u"Moon月光下灯笼River3", Grade::kWeak,
       "Weak: a search of every candidate takes only under a second on one GPU. Piece 1 "
       "(characters 1-7) is "
       "read as the common word \"moon\" with capitals, then 3 non-ASCII characters (each read as "
       "?)"},
      {u"Lanterns3Blue42", Grade::kWeak,
       "Weak: a search of every candidate takes only under a second on one GPU. Piece 1 "
       "(characters 1-7) is "
       "read as the common word \"lantern\" with capitals, which a search tries long before the "
       "rest"},
  };
  for (const auto& c : cases) {
    const Strength s = MeasureStrength(c.answer, 1e7, Language::kEnglish);
    EXPECT_EQ(GradeOf(s), c.grade);
    EXPECT_TRUE(Verdict(s, Language::kEnglish).starts_with(c.says))
        << Verdict(s, Language::kEnglish);
    // The report has to close with the verdict and one line break, both built from the same
    // measured figures.
    EXPECT_TRUE(
        StrengthReport(s, Language::kEnglish).ends_with(Verdict(s, Language::kEnglish) + "\n"));
  }
}

}  // namespace
