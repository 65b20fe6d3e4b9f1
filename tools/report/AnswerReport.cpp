// SPDX-License-Identifier: MIT
#include "tools/report/AnswerReport.h"

#include "answer/AnswerCheck.h"
#include "answer/CaseMapping.h"
#include "answer/PieceDigest.h"
#include "basics/Utf8.h"
#include "tools/report/Strength.h"

namespace {

// What a position holds that the author should hear of; kNone for nothing.
enum class Notice { kNone, kQuestionMark, kFolded, kTab, kLineBreak, kControl };

// The order of the tests decides. A '?' is caught before the fold test, which it would also meet;
// tabs and line breaks are caught before the wider control range that holds most of them. U+2028
// and U+2029 are not ASCII, so they too must be named as line breaks before the fold test.
Notice NoticeOf(char16_t c) {
  if (c == u'?') return Notice::kQuestionMark;
  if (c == u'\t') return Notice::kTab;
  if (c == u'\n' || c == u'\r' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029') {
    return Notice::kLineBreak;
  }
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return Notice::kControl;
  if (FoldUnit(c) == '?') return Notice::kFolded;
  return Notice::kNone;
}

// "position 4 is" / "positions 1-15 are", "第 4 位" / "第 1–15 位"
std::string Where(std::size_t first, std::size_t last, Language language) {
  // Both ends count from 1 and are included.
  if (language == Language::kChinese) {
    return first == last ? Format("第 %zu 位", first) : Format("第 %zu–%zu 位", first, last);
  }
  return first == last ? Format("position %zu is", first)
                       : Format("positions %zu-%zu are", first, last);
}

std::string Warning(Notice notice, std::size_t first, std::size_t last, Language l) {
  const bool one = first == last;
  const std::string where = Where(first, last, l);
  const char* what = nullptr;
  switch (notice) {
    case Notice::kQuestionMark:
      // The two fold notices return whole sentences of their own, as they tell of other text being
      // accepted. The remaining kinds only set what, and share the ending about typing below.
      return where + (l == Language::kChinese ? "是“?”：该处任何非 ASCII 字符也会被接受"
                      : one ? " '?': any non-ASCII character there will be accepted too"
                            : " '?': any non-ASCII characters there will be accepted too");
    case Notice::kFolded:
      return where + (l == Language::kChinese
                          ? "不是 ASCII 字符，按“?”计算：该处的“?”或任何其他非 ASCII 字符都会被接受"
                      : one ? " not ASCII and is hashed as '?': '?' and any other non-ASCII "
                              "character there will be accepted too"
                            : " not ASCII and are hashed as '?': '?' and any other non-ASCII "
                              "characters there will be accepted too");
    case Notice::kTab:
      what = Say(l, one ? " a tab" : " tabs", "是制表符");
      break;
    case Notice::kLineBreak:
      what = Say(l,
                 one ? " a line break (a pasted one ends the text there)"
                     : " line breaks (a pasted one ends the text there)",
                 "是换行（粘贴时文本在此截断）");
      break;
    case Notice::kControl:
      what = Say(l, one ? " a control character" : " control characters", "是控制字符");
      break;
    case Notice::kNone:
      return {};
  }
  return where + what +
         Say(l,
             one ? ": solvers cannot type it into the field"
                 : ": solvers cannot type them into the field",
             "：解题者无法在输入框中输入");
}

std::vector<std::string> Warnings(TextView answer, Language l, bool sealed) {
  std::vector<std::string> warnings;
  for (std::size_t i = 0; i < answer.size();) {
    Notice notice = NoticeOf(answer[i]);
    // A sealed puzzle takes the answer exactly as typed: nothing is folded.
    if (sealed && (notice == Notice::kQuestionMark || notice == Notice::kFolded))
      notice = Notice::kNone;
    // The run is measured by what NoticeOf says, not by the notice a seal may have silenced, so a
    // silenced run is still stepped over whole. With i = 3 and end = 5 the warning names positions
    // 4-5.
    std::size_t end = i + 1;
    while (end < answer.size() && NoticeOf(answer[end]) == NoticeOf(answer[i])) ++end;
    if (notice != Notice::kNone) warnings.push_back(Warning(notice, i + 1, end, l));
    i = end;
  }
  // Spaces get no notice in the loop; only one at either end is worth a warning, and both ends can
  // have one.
  if (answer.front() == u' ') {
    warnings.push_back(Say(l, "position 1 is a space: solvers rarely type a leading space",
                           "第 1 位是空格：解题者很少输入开头的空格"));
  }
  if (answer.back() == u' ') {
    warnings.push_back(
        Format(Say(l, "position %zu is a space: solvers rarely type a trailing space",
                   "第 %zu 位是空格：解题者很少输入结尾的空格"),
               answer.size()));
  }
  return warnings;
}

// The mapping writes into a buffer of the digest's own size, one unit for each unit, which holds
// because hex digits keep their length in either case.
std::string InCase(const HexDigest& digest, LetterCase letterCase) {
  HexDigest mapped;
  SystemCaseMapping().Map(TextView(digest.data(), digest.size()), letterCase, mapped.data());
  return EncodeUtf8(TextView(mapped.data(), mapped.size()));
}

}  // namespace

AnswerReport ReportAnswer(TextView answer, double coreRate, Language l, bool sealed) {
  AnswerReport report;
  // On a wrong length only the refusal is filled in and ok stays false. Everything below relies on
  // the full length, the slicing into pieces above all.
  if (answer.size() != AnswerLength) {
    report.refusal =
        Format(Say(l,
                   "the answer has %zu characters; it needs exactly %zu (an emoji, and a "
                   "few rare characters, count as two)",
                   "答案有 %zu 个字符，必须正好 %zu 个（表情符号和少数生僻字算 2 个）"),
               answer.size(), AnswerLength);
    return report;
  }
  report.ok = true;
  report.warnings = Warnings(answer, l, sealed);
  if (sealed) return report;
  bool anyText = true;
  for (std::size_t i = 0; i < 3; ++i) {
    // The pieces lie end to end: characters 1-7, 8-11 and 12-15.
    const TextView piece = answer.substr(kPieceStart[i], kPieceLength[i]);
    report.digests[i] =
        InCase(PieceDigestHex(piece), i == 0 ? LetterCase::Upper : LetterCase::Lower);
    // One ASCII character in any piece clears this for the whole answer.
    anyText = anyText && AcceptsAnyText(piece);
  }
  report.anyText = anyText;
  if (anyText) {
    report.anyTextSentence = Say(
        l,
        "Any 15 non-ASCII characters solve this puzzle: every character of this answer is hashed "
        "as '?', so any Chinese sentence of 15 characters is accepted.",
        "任何 15 个非 ASCII 字符都能解开这个谜题：这个答案的每个字符都按“?”计算，"
        "所以任何 15 个字的中文句子都会被接受。");
  }
  // The core rate is a divisor in there, so it must be above zero.
  report.figures = MeasureStrength(answer, coreRate, l);
  report.strength = StrengthReport(report.figures, l);
  return report;
}
