// SPDX-License-Identifier: MIT
#include "tools/digests/SealedStrength.h"

#include <cctype>
#include <cmath>

#include "tools/digests/Strength.h"

namespace {

// Published: hashcat on one NVIDIA GeForce RTX 5090 runs about 15,400
// Argon2id guesses a second at 19 MiB and 2 passes. A guess costs memory
// bandwidth in proportion to the memory times (3 x passes - 1) blocks
// touched, so other parameters scale it by that (docs/authors.md).
constexpr double kGpuRateAtDefault = 15400;

double GpuRate(const SealParameters& p) {
  const SealParameters d;
  return kGpuRateAtDefault * (static_cast<double>(d.memoryKiB) * (3.0 * d.passes - 1)) /
         (static_cast<double>(p.memoryKiB) * (3.0 * p.passes - 1));
}

struct Class {
  const char* english;
  const char* chinese;
  double size;
  bool (*holds)(char16_t);
};

constexpr Class kClasses[] = {
    {"digits", "数字", 10, [](char16_t c) { return c >= u'0' && c <= u'9'; }},
    {"lower-case letters", "小写字母", 26, [](char16_t c) { return c >= u'a' && c <= u'z'; }},
    {"upper-case letters", "大写字母", 26, [](char16_t c) { return c >= u'A' && c <= u'Z'; }},
    {"ASCII symbols", "ASCII 符号", 33,
     [](char16_t c) { return c >= 0x20 && c < 0x7F && !std::isalnum(static_cast<unsigned char>(c)); }},
    // The CJK Unified Ideographs block: every common Chinese character.
    {"Chinese characters", "汉字", 20992, [](char16_t c) { return c >= 0x4E00 && c <= 0x9FFF; }},
    // Any other character: counted as a script's worth, a modest guess.
    {"other characters", "其他字符", 1000,
     [](char16_t c) { return c < 0x20 || (c >= 0x7F && (c < 0x4E00 || c > 0x9FFF)); }},
};

// Past a million billion a count is said in words, not digits.
std::string Amount(double value, Language l) {
  if (value < 1e15) return Count(std::round(value));
  return Say(l, "more than a million billion", "超过一千万亿");
}

// Past the universe's age a time is said so.
std::string Duration(double seconds, Language l) {
  constexpr double kYear = 365.25 * 86400;
  if (seconds / kYear < 1e10) return TimeInWords(seconds, l);
  return Say(l, "longer than the universe has existed (over 10 billion years)", "比宇宙存在的时间还长（超过一百亿年）");
}

}  // namespace

SealedStrength MeasureSealedStrength(TextView answer, const SealParameters& parameters, Language l) {
  SealedStrength s;
  for (const Class& c : kClasses) {
    bool used = false;
    for (char16_t unit : answer) used = used || c.holds(unit);
    if (!used) continue;
    if (!s.characters.empty()) s.characters += Say(l, ", ", "、");
    s.characters += Say(l, c.english, c.chinese);
    s.alphabet += c.size;
  }
  s.candidates = std::pow(s.alphabet, static_cast<double>(answer.size()));
  s.gpuRate = GpuRate(parameters);
  s.gpuSeconds = s.candidates / s.gpuRate;
  return s;
}

std::string SealedStrengthReport(const SealedStrength& s, Language l) {
  std::string report;
  report += l == Language::kChinese
                ? Format("封存：整个答案是一个秘密：在%s中共 %s 种可能。\n", s.characters.c_str(),
                         Amount(s.candidates, l).c_str())
                : Format("Sealed: the whole answer is one secret: %s candidates over %s.\n",
                         Amount(s.candidates, l).c_str(), s.characters.c_str());
  report += Format(Say(l, "At about %s guesses a second on one GPU (an RTX 5090 running Argon2id), a search takes %s.\n",
                       "按一块 GPU（RTX 5090 运行 Argon2id）每秒约 %s 次猜测，搜索需要 %s。\n"),
                   Count(std::round(s.gpuRate)).c_str(), Duration(s.gpuSeconds, l).c_str());
  report += Say(l,
                "That holds only for characters picked at random: a phrase, a quote or a name falls much "
                "faster, as a search tries lists of those first (a million of them in about a minute).\n",
                "这只对随机挑选的字符成立：短语、名言或名字会快得多被找到，因为搜索会先试这些列表"
                "（一百万条大约一分钟）。\n");
  return report;
}

std::string SealAdvice(const Strength& pieces, Language l) {
  if (GradeOf(pieces) == Grade::kStrong) return {};
  return Say(l,
             "Seal it: a sealed puzzle makes a search try the whole answer at once, at Argon2id's "
             "price for each guess, and keeps the message locked until it is solved.",
             "建议封存：封存的谜题让搜索只能整个答案一起猜，每猜一次都要付出 Argon2id 的代价，"
             "而且消息在解出之前一直锁着。");
}
