// SPDX-License-Identifier: MIT
#include "tools/report/SealedStrength.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "tools/report/Strength.h"
#include "tools/report/Verse.h"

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
     [](char16_t c) {
       return c >= 0x20 && c < 0x7F && !std::isalnum(static_cast<unsigned char>(c));
     }},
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

constexpr double kYear = 365.25 * 86400;

// Past the universe's age a time is said so.
std::string Duration(double seconds, Language l) {
  if (seconds / kYear < 1e10) return TimeInWords(seconds, l);
  return Say(l, "longer than the universe has existed (over 10 billion years)",
             "比宇宙存在的时间还长（超过一百亿年）");
}

// A hundred GPUs for a year finds a weak answer; a fair one holds out
// longer than that, a strong one beyond any budget: a million GPU-years.
constexpr double kFairGpuYears = 100;
constexpr double kStrongGpuYears = 1e6;

// How many characters the classes `run` draws on hold, and their names.
double Alphabet(TextView run, Language l, std::string* names) {
  double alphabet = 0;
  for (const Class& c : kClasses) {
    if (std::none_of(run.begin(), run.end(), c.holds)) continue;
    if (names)
      *names +=
          (names->empty() ? "" : Say(l, ", ", "、")) + std::string(Say(l, c.english, c.chinese));
    alphabet += c.size;
  }
  return alphabet;
}

// The cheapest way a search reaches the answer: split into runs, each read
// as a pattern, a line of verse or every candidate of its characters (never
// two such runs side by side: they are one run), times ten for each run
// after the first, for the choice of what comes next.
struct Path {
  double guesses = std::numeric_limits<double>::infinity();
  std::string what;
  bool exhaustiveOnly = true;
};

// How a search reads a run where it is not every candidate: a pattern, one
// with an s put after it (a search's rules add one to every word), or a
// line of verse; the cheapest.
std::optional<PatternReading> ReadRun(TextView run, Language l) {
  std::optional<PatternReading> best = ReadAsPattern(run, l);
  const auto take = [&](std::optional<PatternReading> other) {
    if (other && (!best || other->guesses < best->guesses)) best = std::move(other);
  };
  if (run.size() > 4 && (run.back() == u's' || run.back() == u'S')) {
    if (std::optional<PatternReading> stem = ReadAsPattern(run.substr(0, run.size() - 1), l)) {
      take(PatternReading{2 * stem->guesses, stem->what + Say(l, " and an s", "加 s")});
    }
  }
  take(ReadAsVerse(run, l));
  return best;
}

Path Search(TextView answer, Language l) {
  const std::size_t n = answer.size();
  // best[i][e]: the first i units, the last run read exhaustively (e = 1) or not.
  std::vector<std::array<Path, 2>> best(n + 1);
  best[0][0].guesses = 1;
  for (std::size_t to = 1; to <= n; ++to) {
    for (std::size_t from = 0; from < to; ++from) {
      const TextView run = answer.substr(from, to - from);
      const double next = from == 0 ? 1 : 10;
      const std::optional<PatternReading> read = ReadRun(run, l);
      const std::string separator = from == 0 ? "" : Say(l, ", then ", "，然后是");
      for (std::size_t e = 0; e < 2; ++e) {
        const Path& before = best[from][e];
        if (!std::isfinite(before.guesses)) continue;
        if (read && before.guesses * read->guesses * next < best[to][0].guesses) {
          best[to][0] = {before.guesses * read->guesses * next,
                         before.what + separator + read->what, false};
        }
        if (e == 1) continue;
        const double each = std::pow(Alphabet(run, l, nullptr), static_cast<double>(run.size()));
        if (before.guesses * each * next < best[to][1].guesses) {
          std::string names;
          Alphabet(run, l, &names);
          best[to][1] = {
              before.guesses * each * next,
              before.what + separator +
                  Format(Say(l, run.size() == 1 ? "%zu character of %s" : "%zu characters of %s",
                             "%zu 个字符，%s"),
                         run.size(), names.c_str()),
              before.exhaustiveOnly};
        }
      }
    }
  }
  return best[n][0].guesses <= best[n][1].guesses ? best[n][0] : best[n][1];
}

}  // namespace

SealedStrength MeasureSealedStrength(TextView answer, const SealParameters& parameters,
                                     Language l) {
  SealedStrength s;
  s.alphabet = Alphabet(answer, l, &s.characters);
  const Path path = Search(answer, l);
  s.candidates = path.guesses;
  s.reading = path.exhaustiveOnly ? std::string() : path.what;
  s.gpuRate = GpuRate(parameters);
  s.gpuSeconds = s.candidates / s.gpuRate;
  const double gpuYears = s.gpuSeconds / kYear;
  s.grade = gpuYears >= kStrongGpuYears ? Grade::kStrong
            : gpuYears >= kFairGpuYears ? Grade::kFair
                                        : Grade::kWeak;
  return s;
}

std::string SealedVerdict(const SealedStrength& s, Language l) {
  const std::string time = Duration(s.gpuSeconds, l);
  switch (s.grade) {
    case Grade::kStrong:
      return Format(
          Say(l,
              "Strong: a search takes %s on one GPU, and a hundred GPUs cannot shorten it to "
              "a lifetime. Never publish the answer, nor a hint that narrows it.",
              "强：用一块 GPU 搜索需要 %s，一百块 GPU "
              "也缩短不到一生之内。切勿公开答案，也不要给出缩小范围的提示。"),
          time.c_str());
    case Grade::kFair:
      return Format(
          Say(l,
              "Fair: a search takes %s on one GPU; a determined searcher with many GPUs could "
              "find it. Add characters picked at random to make it strong.",
              "中：用一块 GPU 搜索需要 %s；下定决心、拥有许多 GPU "
              "的人可能找到它。加入随机挑选的字符可使它变强。"),
          time.c_str());
    case Grade::kWeak:
      break;
  }
  if (!s.reading.empty()) {
    return Format(
        Say(l,
            "Weak: a search reads it as %s, which it tries long before random characters, and "
            "finds it in %s on one GPU, sealed or not. Pick characters at random instead.",
            "弱：搜索会把它读作%s，远在随机字符之前就会试到，用一块 GPU 只需 "
            "%s，封存也无济于事。请改用随机挑选的字符。"),
        s.reading.c_str(), time.c_str());
  }
  return Format(Say(l,
                    "Weak: a search of every candidate takes only %s on one GPU. Use more kinds of "
                    "characters, picked at random.",
                    "弱：用一块 GPU 穷举搜索只需 %s。请用更多种类、随机挑选的字符。"),
                time.c_str());
}

std::string SealedStrengthReport(const SealedStrength& s, Language l) {
  std::string report = SealedVerdict(s, l) + "\n";
  if (!s.reading.empty()) {
    report += Format(Say(l, "Read as %s: about %s candidates.\n", "读作%s：约 %s 种可能。\n"),
                     s.reading.c_str(), Amount(s.candidates, l).c_str());
  } else {
    report += l == Language::kChinese
                  ? Format("整个答案是一个秘密：在%s中共 %s 种可能。\n", s.characters.c_str(),
                           Amount(s.candidates, l).c_str())
                  : Format("The whole answer is one secret: %s candidates over %s.\n",
                           Amount(s.candidates, l).c_str(), s.characters.c_str());
  }
  report += Format(Say(l,
                       "At about %s guesses a second on one GPU (an RTX 5090 running Argon2id), a "
                       "search takes %s.\n",
                       "按一块 GPU（RTX 5090 运行 Argon2id）每秒约 %s 次猜测，搜索需要 %s。\n"),
                   Count(std::round(s.gpuRate)).c_str(), Duration(s.gpuSeconds, l).c_str());
  return report;
}

std::string SealAdvice(const Strength& pieces, const SealedStrength& sealed, Language l) {
  if (GradeOf(pieces) == Grade::kStrong) {
    return Format(
        Say(l,
            "Sealed, the same answer would hold a search for %s on one GPU instead, and keep "
            "the message locked until it is solved; each solver then waits about a second "
            "for the box.",
            "若封存，同一个答案能让一块 GPU 搜索 "
            "%s，而且消息在解出之前一直锁着；解题者每次要等大约一秒才会看到提示框。"),
        Duration(sealed.gpuSeconds, l).c_str());
  }
  return Say(l,
             "Seal it: a sealed puzzle makes a search try the whole answer at once, at Argon2id's "
             "price for each guess, and keeps the message locked until it is solved.",
             "建议封存：封存的谜题让搜索只能整个答案一起猜，每猜一次都要付出 Argon2id 的代价，"
             "而且消息在解出之前一直锁着。");
}
