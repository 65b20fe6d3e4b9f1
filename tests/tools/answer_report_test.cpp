// SPDX-License-Identifier: MIT
// What the author is told about an answer says the same in both languages:
// the same warnings for the same positions, the same verdicts, the same
// digests; only the words differ.
#include <gtest/gtest.h>

#include <string>

#include "tools/AnswerReport.h"

namespace {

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
  ASSERT_TRUE(en.ok && zh.ok) << en.refusal;
  EXPECT_EQ(en.warnings.size(), c.warnings);
  EXPECT_EQ(zh.warnings.size(), c.warnings);
  if (c.warnings > 0) {
    EXPECT_NE(en.warnings[0].find(c.firstWarningPositions), std::string::npos) << en.warnings[0];
    EXPECT_NE(zh.warnings[0].find(c.firstWarningPositions), std::string::npos) << zh.warnings[0];
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(en.digests[i], zh.digests[i]);
  EXPECT_EQ(en.anyText, c.anyText);
  EXPECT_EQ(zh.anyText, c.anyText);
  EXPECT_EQ(en.anyTextSentence.empty(), !c.anyText);
  EXPECT_EQ(zh.anyTextSentence.empty(), !c.anyText);
  EXPECT_NE(en.strength, zh.strength);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BothLanguages,
    testing::Values(Case{"Ascii", u"Tolvane-Demo-15", 0, false, ""},
                    Case{"AllChinese", u"请把答案回复到论坛公众号的谜底", 1, true, "1"},
                    Case{"OnePieceChinese", u"R\u00e4tsel-\u8c1c\u5e95\u8c1c\u5e95-420", 2, false, "2"},
                    Case{"TabAndLeadingSpace", u" olvane\tDemo-15", 2, false, "8"},
                    Case{"QuestionMarks", u"Tolvane??emo-15", 1, false, "8"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(AnswerReport, RefusesAnyOtherLengthInBothLanguages) {
  for (Language language : {Language::kEnglish, Language::kChinese}) {
    for (const std::u16string& answer : {std::u16string(u"Tolvane-Demo-1"), std::u16string(16, u'x')}) {
      const AnswerReport report = ReportAnswer(answer, 1e7, language);
      EXPECT_FALSE(report.ok);
      EXPECT_NE(report.refusal.find(std::to_string(answer.size())), std::string::npos) << report.refusal;
    }
  }
}

}  // namespace
