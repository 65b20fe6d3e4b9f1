// SPDX-License-Identifier: MIT
#include "tools/Strength.h"

#include <chrono>
#include <cmath>
#include <iterator>
#include <vector>

#include "answer/AnswerCheck.h"
#include "answer/PieceDigest.h"

namespace {

// A published figure, so that the author can weigh it: hashcat 6.2.6's MD5
// benchmark on one NVIDIA GeForce RTX 4090 (2022).
constexpr double kGpuRate = 164.1e9;
// Seconds in a day: the base of the longer units in Duration, and the limit below which a piece is
// called weak.
constexpr double kDay = 86400;

// One alphabet a searcher might try. size is the number of characters in it, a double because it
// is raised to the piece's length; holds tells whether a unit belongs to it.
struct CharacterClass {
  const char* english;
  const char* chinese;
  double size;
  bool (*holds)(char16_t);
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsLetter(char16_t c) { return IsLower(c) || IsUpper(c); }
bool IsAlnum(char16_t c) { return IsLetter(c) || IsDigit(c); }
// What the search sees is the folded byte: a non-ASCII unit is '?'.
bool IsPrintable(char16_t c) { return FoldUnit(c) >= 0x20 && FoldUnit(c) < 0x7F; }
// Accepts everything, so the last row of the table fits whatever the rows before it refuse.
bool IsAny(char16_t) { return true; }

// Smallest first.
constexpr CharacterClass kClasses[] = {
    {"digits", "数字", 10, IsDigit},
    {"lower-case letters", "小写字母", 26, IsLower},
    {"upper-case letters", "大写字母", 26, IsUpper},
    {"letters", "字母", 52, IsLetter},
    {"letters and digits", "字母和数字", 62, IsAlnum},
    {"printable ASCII", "可打印 ASCII 字符", 95, IsPrintable},
    {"7-bit ASCII", "7 位 ASCII 字符", 128, IsAny},
};

// Takes the first row that holds every unit, which is the smallest alphabet because the table is
// sorted by size. "abc1" fails digits, both single cases and letters, and lands on letters and
// digits, 62. One 'é' among letters folds to '?' and makes it printable ASCII, 95. A new row must
// keep the order.
const CharacterClass& ClassOf(TextView piece) {
  for (const CharacterClass& c : kClasses) {
    bool all = true;
    for (char16_t unit : piece) all = all && c.holds(unit);
    if (all) return c;
  }
  // The last row accepts any unit, so the loop has already returned by then; this gives the
  // function a value on every path.
  return kClasses[std::size(kClasses) - 1];
}

std::string Duration(double seconds, Language language) {
  struct Unit {
    const char* english;
    const char* chinese;
    double seconds;
  };
  // Largest first: the loop below stops at the first unit that fits at least once, so 5400 seconds
  // become "1.5 hours" and not "90.0 minutes".
  static constexpr Unit kUnits[] = {{"years", "年", 365.25 * kDay},
                                    {"days", "天", kDay},
                                    {"hours", "小时", 3600},
                                    {"minutes", "分钟", 60},
                                    {"seconds", "秒", 1}};
  for (const Unit& unit : kUnits) {
    if (seconds >= unit.seconds) {
      // From a million units on, one decimal would print a long row of digits, so two significant
      // digits are used instead: 25,000,000 years print as 2.5e+07.
      return Format(seconds / unit.seconds < 1e6 ? "%.1f %s" : "%.2g %s", seconds / unit.seconds,
                    Say(language, unit.english, unit.chinese));
    }
  }
  // Reached below one second, where one decimal could round to zero: 0.049 stays "0.049 seconds".
  return Format("%.2g %s", seconds, Say(language, "seconds", "秒"));
}

// "1, 2 and 3", "1、2、3"
std::string Pieces(const std::vector<int>& pieces, Language language) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      text += language == Language::kChinese ? "、" : i + 1 == pieces.size() ? " and " : ", ";
    }
    text += std::to_string(pieces[i]);
  }
  return text;
}

}  // namespace

double MeasureCoreRate() {
  using Clock = std::chrono::steady_clock;
  // Seven units, the length that the index count % 7 below relies on.
  Text piece = u"aaaaaaa";
  std::size_t count = 0;
  volatile char16_t sink = 0;  // keeps the digests from being optimised away
  const Clock::time_point start = Clock::now();
  Clock::duration elapsed{};
  while (elapsed < std::chrono::milliseconds(200)) {
    // The clock is read once per thousand digests, so that reading it hardly weighs on the result.
    for (int i = 0; i < 1000; ++i, ++count) {
      // Changes the input between digests. A position is rewritten seven steps after its last
      // change, and the letter has then moved on by 7 of 26, so it always differs from the one it
      // replaces.
      piece[count % 7] = static_cast<char16_t>(u'a' + count % 26);
      sink = static_cast<char16_t>(sink ^ PieceDigestHex(piece)[0]);
    }
    elapsed = Clock::now() - start;
  }
  // Divides by the time really taken, not by 200 ms, since the last batch runs past the limit:
  // 2,000,000 digests in 0.25 s are 8 million a second.
  return static_cast<double>(count) / std::chrono::duration<double>(elapsed).count();
}

bool AcceptsAnyText(TextView piece) {
  for (char16_t unit : piece) {
    if (unit < 0x80) return false;
  }
  // The loop finds nothing to object to in an empty piece, so that case is refused here. A piece
  // with even one ASCII unit was refused above.
  return !piece.empty();
}

// Builds one line per piece, then the totals and warnings drawn from them. coreRate is a divisor,
// so it must be above zero.
std::string StrengthReport(TextView answer, double coreRate, Language language) {
  const Language l = language;
  std::string out = Say(l, "How long each piece resists an exhaustive search:\n",
                        "每一段能抵挡穷举搜索多久：\n");
  out += Format(Say(l, "  one CPU core: %.1f million MD5/s, measured on this device just now\n",
                    "  一个 CPU 核心：每秒 %.1f 百万次 MD5，刚在本设备上测得\n"),
                coreRate / 1e6);
  out += Say(l, "  one GPU: NVIDIA GeForce RTX 4090, 164.1 billion MD5/s (hashcat 6.2.6 benchmark)\n",
             "  一块 GPU：NVIDIA GeForce RTX 4090，每秒 1641 亿次 MD5（hashcat 6.2.6 基准测试）\n");
  // Only pieces that must be searched add to these. dominant holds a piece number counted from 1,
  // and 0 means that no piece needed a search.
  double coreTotal = 0, gpuTotal = 0, longest = 0;
  int dominant = 0;
  std::vector<int> weak, anyText;
  for (int i = 0; i < 3; ++i) {
    const TextView piece = answer.substr(kPieceStart[i], kPieceLength[i]);
    // Such a piece has no search time, so it skips the arithmetic: it adds nothing to the totals
    // and cannot be listed as weak, and has a sentence of its own further down.
    if (AcceptsAnyText(piece)) {
      anyText.push_back(i + 1);
      out += Format(Say(l,
                        "  piece %d: %zu units, none of them ASCII: any %zu non-ASCII characters "
                        "are accepted, nothing to search\n",
                        "  第 %d 段：%zu 个码元都不是 ASCII：任何 %zu 个非 ASCII 字符都会被接受，"
                        "无须搜索\n"),
                    i + 1, piece.size(), piece.size());
      continue;
    }
    const CharacterClass& c = ClassOf(piece);
    // The size of the alphabet to the power of the length. Seven printable characters give 95^7,
    // about 7.0e13 candidates, which at 164.1e9 a second take some 426 seconds on the GPU, shown
    // as "7.1 minutes".
    const double candidates = std::pow(c.size, static_cast<double>(piece.size()));
    const double core = candidates / coreRate, gpu = candidates / kGpuRate;
    coreTotal += core;
    gpuTotal += gpu;
    // The comparison is strict, so of equally long pieces the first is named.
    if (candidates > longest) longest = candidates, dominant = i + 1;
    out += Format(Say(l, "  piece %d: %zu units of %s, %.0f^%zu = %.2g candidates: %s on one core, "
                         "%s on one GPU\n",
                      "  第 %d 段：%zu 个码元，属于%s，%.0f^%zu = %.2g 种可能：一个核心 %s，"
                      "一块 GPU %s\n"),
                  i + 1, piece.size(), Say(l, c.english, c.chinese), c.size, piece.size(),
                  candidates, Duration(core, l).c_str(), Duration(gpu, l).c_str());
    // Judged by the time to try all candidates, the longest the search can take; a hit may come
    // sooner.
    if (gpu < kDay) weak.push_back(i + 1);
  }
  const bool chinese = language == Language::kChinese;
  // When all three pieces are of this kind, their own lines above already say so and this summary
  // is left out.
  if (!anyText.empty() && anyText.size() < 3) {
    const bool one = anyText.size() == 1;
    out += chinese ? Format("第 %s 段接受任何长度相同的非 ASCII 文本：无须搜索。\n",
                            Pieces(anyText, l).c_str())
                   : Format("%s %s %s accepted for any non-ASCII text of %s length: there is "
                            "nothing to search.\n",
                            one ? "Piece" : "Pieces", Pieces(anyText, l).c_str(),
                            one ? "is" : "are", one ? "its" : "their");
  }
  // The times add up rather than multiply, because each piece is confirmed on its own: three
  // pieces of 7.1 minutes take about 21 minutes, not the time for one text of their joint length.
  // With no searched piece there is no total to give.
  if (dominant != 0) {
    out += Format(Say(l, "The pieces are searched independently, so the whole answer falls in the "
                         "sum of the\nthree: %s on one core, %s on one GPU. Piece %d dominates.\n",
                      "各段分别搜索，所以整个答案所需时间是各段之和：一个核心 %s，一块 GPU %s。"
                      "第 %d 段耗时最长。\n"),
                  Duration(coreTotal, l).c_str(), Duration(gpuTotal, l).c_str(), dominant);
  }
  if (!weak.empty()) {
    out += chinese ? Format("警告：第 %s 段用一块 GPU 一天之内就能搜出。\n", Pieces(weak, l).c_str())
                   : Format("WARNING: %s %s can be found by search within a day on one GPU.\n",
                            weak.size() == 1 ? "piece" : "pieces", Pieces(weak, l).c_str());
  }
  return out;
}
