// SPDX-License-Identifier: MIT
#include "tools/report/Strength.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "answer/AnswerCheck.h"
#include "answer/PieceDigest.h"
#include "tools/report/CommonWords.h"

namespace {

// A published figure, so that the author can weigh it: hashcat 6.2.6's MD5
// benchmark on one NVIDIA GeForce RTX 4090 (2022).
constexpr double kGpuRate = 164.1e9;
constexpr double kDay = 86400;

// One row of the table below: the names shown to the author, how many symbols a search must try at
// each place, and the test for belonging.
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

// The table runs from small to large, so the first class that takes every unit is the smallest:
// "abc" gets 26, "aB" 52, "a1" 62 and "a!" 95. An empty piece would pass as digits, which is why
// Exhaustive returns before it asks.
const CharacterClass& ClassOf(TextView piece) {
  for (const CharacterClass& c : kClasses) {
    bool all = true;
    for (char16_t unit : piece) all = all && c.holds(unit);
    if (all) return c;
  }
  // The last class takes any unit, so the loop has already returned; this line gives the function
  // a value on every path.
  return kClasses[std::size(kClasses) - 1];
}

// How a search reads a run of a piece: its candidates, and in words.
using Reading = PatternReading;

// Every candidate of the smallest class that holds the run, as folded: a
// non-ASCII unit is '?', one more symbol, whatever character it was.
Reading Exhaustive(TextView folded, Language l) {
  // The marks are set aside so that they do not push a run of plain letters up into the printable
  // class.
  Text rest;
  for (char16_t c : folded) {
    if (c != u'?') rest += c;
  }
  const bool marks = rest.size() != folded.size();
  Reading r;
  if (rest.empty()) {
    // A run of nothing but marks has a single candidate, since every place is known to be '?'.
    r.guesses = 1;
    r.what = Say(l, "non-ASCII characters (each read as ?)", "非 ASCII 字符（都按 ? 处理）");
    return r;
  }
  // '?' is one more symbol, but for the classes that hold it already.
  const CharacterClass& c = ClassOf(rest);
  // For "ab?" the class is the 26 small letters, which lack '?', so the base is 27 and the count
  // 27^3 = 19,683. Printable ASCII holds '?' already and stays at 95.
  const bool more = marks && !c.holds(u'?');
  r.guesses = std::pow(c.size + (more ? 1 : 0), static_cast<double>(folded.size()));
  r.what = Say(l, c.english, c.chinese);
  if (more)
    r.what +=
        Say(l, " and non-ASCII characters (each read as ?)", "和非 ASCII 字符（都按 ? 处理）");
  return r;
}

// The narrowing to char is exact only for ASCII, which Pattern makes sure of before it calls this.
std::string Lower(TextView run) {
  std::string lower;
  for (char16_t c : run) lower += static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
  return lower;
}

// Tries the readings one after another and returns the first that fits: one repeated character, a
// year, a row, then a word. Nothing means the run has no reading here, and the caller falls back
// on trying every candidate.
std::optional<Reading> Pattern(TextView run, Language l) {
  if (run.size() < 3 ||
      std::any_of(run.begin(), run.end(), [](char16_t c) { return c >= 0x7F || c < 0x20; })) {
    return std::nullopt;
  }
  const std::string lower = Lower(run);
  // Case is ignored here, so "aAa" counts as a repeat too.
  if (std::all_of(lower.begin(), lower.end(), [&](char c) { return c == lower[0]; })) {
    return Reading{95, Say(l, "one character repeated", "同一个字符重复")};
  }
  // The length and digit tests come first, so stoi sees four digits at most and cannot fail. 1900
  // to 2039 is 140 years, the count returned.
  if (lower.size() == 4 &&
      std::all_of(lower.begin(), lower.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      std::stoi(lower) >= 1900 && std::stoi(lower) <= 2039) {
    return Reading{140, Say(l, "a year", "一个年份")};
  }
  static constexpr std::string_view kRows[] = {
      "qwertyuiop", "asdfghjkl", "zxcvbnm", "1234567890", "abcdefghijklmnopqrstuvwxyz",
      "0123456789"};
  // Rows are also read from right to left: "ytrewq" turned round is "qwerty", which the first row
  // holds.
  const std::string backwards(lower.rbegin(), lower.rend());
  for (std::string_view row : kRows) {
    if (row.find(lower) != std::string_view::npos ||
        row.find(backwards) != std::string_view::npos) {
      // The count is two directions, times the six rows, times 26 for the longest row's starting
      // places: 312 in all.
      return Reading{2.0 * 6 * 26, Say(l, "a run along the keyboard or the alphabet",
                                       "沿键盘或字母表顺序的一串")};
    }
  }
  const bool letters =
      std::all_of(lower.begin(), lower.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  // Only words are left to try, and the list has none shorter than four letters.
  if (!letters || lower.size() < 4) return std::nullopt;
  std::size_t capitals = 0;
  // Capitals are counted in the run as given, because the lowered copy has lost them. "Hello" and
  // "HELLO" double the guesses, while "heLLo" with two inside costs 2^2 = 4 times as many.
  for (char16_t c : run) capitals += IsUpper(c) ? 1u : 0u;
  // A search tries a word as written, with a capital first, in capitals,
  // then with other letters capital.
  const double cases = capitals == 0 ? 1
                       : (capitals == run.size() || (capitals == 1 && IsUpper(run[0])))
                           ? 2
                           : std::pow(2.0, static_cast<double>(capitals));
  // Backwards only from five letters: shorter words turn up backwards by
  // chance in almost anything.
  for (const auto& [word, turned] : {std::pair{lower, false}, {backwards, true}}) {
    if (turned && word.size() < 5) continue;
    // A rank of 0 means no such word and skips the block. The word as written is looked up before
    // its reverse, so a run that is a word both ways is read forwards.
    if (const std::size_t rank = CommonWordRank(word)) {
      // A five-letter word from the 1,000 band, turned round and with one capital in front, costs
      // 1,000 x 2 x 2 = 4,000 guesses.
      Reading r{static_cast<double>(rank) * cases * (turned ? 2 : 1),
                Format(Say(l, "the common word \"%s\"", "常见词“%s”"), word.c_str())};
      if (turned) r.what += Say(l, " backwards", "（倒写）");
      if (capitals != 0) r.what += Say(l, " with capitals", "（含大写）");
      return r;
    }
  }
  return std::nullopt;
}

// The fewest candidates a search needs for a piece: the piece split into
// runs, each a pattern or every candidate of its class (never two such runs
// side by side: they are one run), times ten for every run after the first,
// for the choice of what comes next.
Reading Search(TextView piece, Language l) {
  // Folding comes first, so that the runs are made of what the digest is taken over, not of what
  // was typed.
  Text folded;
  for (char16_t c : piece) folded += static_cast<char16_t>(FoldUnit(c));
  const std::size_t n = folded.size();
  // Trying everything is the reading to beat: a split replaces it only if it needs strictly fewer
  // guesses.
  Reading best = Exhaustive(folded, l);
  // Each bit of cuts stands for one gap between two units, and a set bit cuts there. Seven units
  // have six gaps and so 64 splits; four units have 8. The piece must not be empty, or the shift
  // would be by a huge count.
  for (std::uint32_t cuts = 0; cuts < (1u << (n - 1)); ++cuts) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t from = 0, i = 1; i <= n; ++i) {
      // With four units and cuts = 2 only the middle gap is cut, giving the runs 0-2 and 2-4, the
      // end not included. The end of the piece always closes the last run.
      if (i == n || (cuts >> (i - 1) & 1)) runs.emplace_back(from, i), from = i;
    }
    // The price of choosing what comes next is put in at the start. If "love" were in the 100
    // band, "love123" would cost 10 x 100 x 312 = 312,000 guesses, against 62^7, about 3.5 million
    // million, for every candidate.
    Reading r{std::pow(10.0, static_cast<double>(runs.size() - 1)), {}};
    bool lastExhaustive = false, possible = true;
    for (const auto& [from, to] : runs) {
      const TextView run = TextView(folded).substr(from, to - from);
      const std::optional<Reading> pattern = Pattern(run, l);
      const Reading each = Exhaustive(run, l);
      // A pattern is taken when it is cheaper, and also when it is dearer but follows an
      // exhaustive run, as a second exhaustive run may not stand there.
      const bool usePattern = pattern && (pattern->guesses < each.guesses || lastExhaustive);
      // With no pattern to take, this split is dropped. Nothing is lost, because another value of
      // cuts joins the two runs into one.
      if (!usePattern && lastExhaustive) {
        possible = false;
        break;
      }
      const Reading& taken = usePattern ? *pattern : each;
      r.guesses *= taken.guesses;
      // The words are built along with the product, so the text always describes the very split
      // that was counted. A count of 1 can only come from a run of marks, since every other class
      // has at least ten symbols.
      r.what +=
          (r.what.empty() ? "" : Say(l, ", then ", "，然后是")) +
          (usePattern ? taken.what
           : taken.guesses == 1
               ? Format(Say(l, "%zu non-ASCII characters (each read as ?)",
                            "%zu 个非 ASCII 字符（都按 ? 处理）"),
                        to - from)
               : Format(Say(l, to - from == 1 ? "%zu character of %s" : "%zu characters of %s",
                            "%zu 个字符，%s"),
                        to - from, taken.what.c_str()));
      lastExhaustive = !usePattern;
    }
    if (possible && r.guesses < best.guesses) best = r;
  }
  return best;
}

// "1, 2 and 3", "1、2、3"
std::string Pieces(const std::vector<int>& pieces, Language language) {
  // The last separator differs in English only: 1 and 3 give "1 and 3", all three give "1, 2 and
  // 3".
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

// Lets the sealed grade use the same patterns. It passes the answer as typed, not folded, so there
// the test for non-ASCII units in Pattern does real work.
std::optional<PatternReading> ReadAsPattern(TextView run, Language language) {
  return Pattern(run, language);
}

// The best of five runs of 40 ms: a page's program runs slowly at first (the
// browser compiles it in tiers), and a busy moment only slows a run down, so
// the best run is the device's rate, and the same from load to load.
double MeasureCoreRate() {
  using Clock = std::chrono::steady_clock;
  // Seven units, as long as the first piece, which is the longest.
  Text piece = u"aaaaaaa";
  volatile char16_t sink = 0;  // keeps the digests from being optimised away
  double best = 0;
  for (int run = 0; run < 5; ++run) {
    std::size_t count = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    // The clock is read once in a thousand digests, so that reading it hardly weighs on the rate.
    while (elapsed < std::chrono::milliseconds(40)) {
      for (int i = 0; i < 1000; ++i, ++count) {
        // One letter changes before every digest, so the same input is not hashed twice in a row.
        piece[count % 7] = static_cast<char16_t>(u'a' + count % 26);
        sink = static_cast<char16_t>(sink ^ PieceDigestHex(piece)[0]);
      }
      elapsed = Clock::now() - start;
    }
    // The division is by the time really spent, as the last thousand digests may run past the 40
    // ms.
    best =
        std::max(best, static_cast<double>(count) / std::chrono::duration<double>(elapsed).count());
  }
  return best;
}

// A single ASCII unit makes this false, and so does an empty piece, which has nothing to accept.
bool AcceptsAnyText(TextView piece) {
  for (char16_t unit : piece) {
    if (unit < 0x80) return false;
  }
  return !piece.empty();
}

// The time is told in the largest unit that fits at least once: 5,400 seconds is 1.5 hours, not 90
// minutes.
std::string TimeInWords(double seconds, Language language) {
  struct Unit {
    const char* one;
    const char* many;
    const char* chinese;
    double seconds;
  };
  static constexpr Unit kUnits[] = {{"year", "years", "年", 365.25 * kDay},
                                    {"day", "days", "天", kDay},
                                    {"hour", "hours", "小时", 3600},
                                    {"minute", "minutes", "分钟", 60},
                                    {"second", "seconds", "秒", 1}};
  // Anything shorter than the smallest unit is dealt with here, so a time that reaches the loop
  // finds its unit there.
  if (seconds < 1) return Say(language, "under a second", "不到一秒");
  for (const Unit& unit : kUnits) {
    if (seconds < unit.seconds) continue;
    const double count = seconds / unit.seconds;
    // Two figures where they matter, whole numbers beyond.
    std::string number = count < 10 ? Format("%.1f", count) : Count(std::round(count));
    // A count of 2.0 is written as 2, and 9.97, which rounds to 10.0, as 10.
    if (number.ends_with(".0")) number.resize(number.size() - 2);
    if (language == Language::kChinese) return number + " " + unit.chinese;
    // The choice goes by the rounded text, not by the count: 1.04 years is written as "1 year".
    return number + " " + (number == "1" ? unit.one : unit.many);
  }
  return {};
}

// Measures each piece by itself and adds up the times. The answer must have its full length and
// the core rate must be above zero; ReportAnswer checks the first, its caller supplies the second.
Strength MeasureStrength(TextView answer, double coreRate, Language language) {
  Strength s;
  s.coreRate = coreRate;
  double longest = 0;
  for (int i = 0; i < 3; ++i) {
    const TextView piece = answer.substr(kPieceStart[i], kPieceLength[i]);
    PieceStrength& p = s.pieces[i];
    p.units = piece.size();
    if (AcceptsAnyText(piece)) {
      // Such a piece has no search to time, so it is only noted by its number and adds nothing to
      // the sums.
      p.anyText = true;
      s.anyText.push_back(i + 1);
      continue;
    }
    // What a search of this piece sees: folded, read as patterns where that
    // is faster than every candidate of its class.
    Text folded;
    for (char16_t c : piece) folded += static_cast<char16_t>(FoldUnit(c));
    // Both are needed: the first gives the class and its size for the report, the second the count
    // the times rest on.
    const Reading all = Exhaustive(folded, language), found = Search(piece, language);
    p.characters = all.what;
    // The root undoes the power in Exhaustive to get the symbols per place, the extra '?'
    // included: 27^7 gives back 27. Rounding removes the floating-point remainder.
    p.classSize = std::round(std::pow(all.guesses, 1.0 / static_cast<double>(piece.size())));
    p.candidates = found.guesses;
    // An empty pattern is the sign, in every sentence below, that the piece is counted by its
    // characters.
    if (found.guesses < all.guesses) p.pattern = found.what;
    p.coreSeconds = p.candidates / coreRate;
    p.gpuSeconds = p.candidates / kGpuRate;
    s.coreSeconds += p.coreSeconds;
    s.gpuSeconds += p.gpuSeconds;
    // Pieces are numbered from 1, so 0 is left to mean that none had anything to search. On a tie
    // the earlier piece stays.
    if (p.candidates > longest) longest = p.candidates, s.dominant = i + 1;
  }
  return s;
}

// "Piece 2 (characters 8-11)": where a piece stands in the answer.
std::string PieceAt(int piece, Language l) {
  // The piece number counts from 1 and the table from 0. Piece 2 starts at index 7 with four
  // units, so it spans characters 8 to 11.
  const std::size_t first = kPieceStart[piece - 1] + 1, last = first + kPieceLength[piece - 1] - 1;
  return Format(Say(l, "Piece %d (characters %zu-%zu)", "第 %d 段（第 %zu-%zu 个字符）"), piece,
                first, last);
}

std::string PieceCharacters(const Strength& s, int piece, Language l) {
  const PieceStrength& p = s.pieces[piece - 1];
  const std::string what = p.anyText           ? Say(l, "none of them ASCII", "都不是 ASCII")
                           : p.pattern.empty() ? p.characters
                                               : p.pattern;
  return PieceAt(piece, l) + Say(l, ": ", "：") + what;
}

std::string PieceTimes(const Strength& s, int piece, Language l) {
  const PieceStrength& p = s.pieces[piece - 1];
  // The times of such a piece were never worked out, so they must not be printed.
  if (p.anyText) {
    return Format(Say(l, "any %zu non-ASCII characters are accepted, nothing to search",
                      "任何 %zu 个非 ASCII 字符都会被接受，无须搜索"),
                  p.units);
  }
  return Format(Say(l, "%s on one core, %s on one GPU", "一个核心 %s，一块 GPU %s"),
                TimeInWords(p.coreSeconds, l).c_str(), TimeInWords(p.gpuSeconds, l).c_str());
}

std::string RatesNote(const Strength& s, Language l) {
  return Format(Say(l,
                    "One CPU core: %.1f million MD5/s, measured on this device just now. "
                    "One GPU: NVIDIA GeForce RTX 4090, 164.1 billion MD5/s (hashcat 6.2.6 "
                    "benchmark).",
                    "一个 CPU 核心：每秒 %.0f 万次 MD5，刚在本设备上测得。一块 GPU：NVIDIA "
                    "GeForce RTX 4090，每秒 1641 亿次 MD5（hashcat 6.2.6 基准测试）。"),
                // Chinese counts in ten thousands (万): 300,000 is 30 万.
                l == Language::kChinese ? s.coreRate / 1e4 : s.coreRate / 1e6);
}

std::string TotalSentence(const Strength& s, Language l) {
  // With no piece to search there is no total to tell and no piece to name.
  if (s.dominant == 0) return {};
  return Format(Say(l,
                    "The pieces are searched independently, so the whole answer falls in the "
                    "sum of the three: %s on one core, %s on one GPU. Piece %d dominates.",
                    "各段分别搜索，所以整个答案所需时间是各段之和：一个核心 %s，一块 GPU %s。"
                    "第 %d 段耗时最长。"),
                TimeInWords(s.coreSeconds, l).c_str(), TimeInWords(s.gpuSeconds, l).c_str(),
                s.dominant);
}

// The yardstick for the grades: seven, four and four units of printable ASCII, with no pattern in
// them. It comes to about 425 seconds, or 7.1 minutes.
double BestGpuSeconds() { return (std::pow(95.0, 7) + 2 * std::pow(95.0, 4)) / kGpuRate; }

Grade GradeOf(const Strength& s) {
  // One piece without a search makes the whole answer weak, however long the others would hold.
  if (!s.anyText.empty()) return Grade::kWeak;
  const double share = s.gpuSeconds / BestGpuSeconds();
  // Seven letters and digits in piece 1 take about 21 seconds, a twentieth of the best, and come
  // out fair. Seven small letters take about a twentieth of a second and come out weak.
  return share >= 0.25 ? Grade::kStrong : share >= 0.01 ? Grade::kFair : Grade::kWeak;
}

std::string Verdict(const Strength& s, Language l) {
  const std::string best = TimeInWords(BestGpuSeconds(), l), now = TimeInWords(s.gpuSeconds, l);
  const Grade grade = GradeOf(s);
  if (grade == Grade::kStrong) {
    return Format(
        Say(l,
            "Strong: as strong as a 15-character answer can be. A search of every "
            "candidate takes about %s on one GPU, and no answer makes it take longer "
            "than %s: the puzzle holds while no one runs one. Never publish the "
            "answer, nor a hint that narrows a piece.",
            "强：15 个字符的答案最强也就如此。用一块 GPU 穷举搜索约需 %s，任何答案都不会超过 %s："
            "只要没人去搜，谜题就守得住。切勿公开答案，也不要给出缩小某一段范围的提示。"),
        now.c_str(), best.c_str());
  }
  // What the author can still do: every piece something to search, and
  // piece 1, which weighs most, from all the characters a keyboard types.
  std::string advice;
  // Piece 1, which weighs most, if a search reads it as a pattern; else its
  // characters; else any other piece a search reads as a pattern.
  const auto read = !s.pieces[0].pattern.empty() ? std::begin(s.pieces)
                    : s.pieces[0].classSize < 95
                        ? std::end(s.pieces)
                        : std::find_if(std::begin(s.pieces), std::end(s.pieces),
                                       [](const PieceStrength& p) { return !p.pattern.empty(); });
  // The advice goes to the worst trouble first: a piece with nothing to search, then a pattern,
  // then too few kinds of characters. English advice begins with a space because it is put
  // straight after a sentence; Chinese needs none.
  if (!s.anyText.empty()) {
    advice = Format(Say(l, " Put an ASCII character (a letter, a digit, a sign) into piece %s.",
                        "请在第 %s 段中放入一个 ASCII 字符（字母、数字或符号）。"),
                    Pieces(s.anyText, l).c_str());
  } else if (read != std::end(s.pieces)) {
    // read points into the array of pieces, so its distance from the start, plus one, is the
    // piece's number.
    const int piece = static_cast<int>(read - std::begin(s.pieces)) + 1;
    advice = Format(
        Say(l, " %s is read as %s, which a search tries long before the rest: write it otherwise.",
            "%s会被读作%s，搜索会先试这些：请换一种写法。"),
        PieceAt(piece, l).c_str(), read->pattern.c_str());
  } else if (s.pieces[0].classSize < 95) {
    advice = Format(Say(l,
                        " %s holds only %s: with letters, digits and signs together in it, a "
                        "search takes up to %s.",
                        "%s只有%s：混入字母、数字和符号，搜索时间可达 %s。"),
                    PieceAt(1, l).c_str(), s.pieces[0].characters.c_str(), best.c_str());
  }
  // A fair answer has no piece that accepts any text, as GradeOf calls those weak, so the advice
  // here is about a pattern or the characters.
  if (grade == Grade::kFair) {
    return Format(Say(l, "Fair: a search of every candidate takes about %s on one GPU.",
                      "中：用一块 GPU 穷举搜索约需 %s。"),
                  now.c_str()) +
           advice;
  }
  const bool chinese = l == Language::kChinese, one = s.anyText.size() == 1;
  std::string out = chinese ? "弱：" : "Weak: ";
  // When some piece needs no search, the time for the rest would mislead, so the sentence names
  // those pieces instead.
  if (s.anyText.empty()) {
    out += Format(Say(l, "a search of every candidate takes only %s on one GPU.",
                      "用一块 GPU 穷举搜索只需 %s。"),
                  now.c_str());
  } else if (chinese) {
    out += Format("第 %s 段无须搜索。", Pieces(s.anyText, l).c_str());
  } else {
    out += Format("%s %s %s no search at all.", one ? "piece" : "pieces",
                  Pieces(s.anyText, l).c_str(), one ? "needs" : "need");
  }
  return out + advice;
}

std::string StrengthReport(const Strength& s, Language l) {
  std::string out =
      Say(l, "How long each piece resists an exhaustive search:\n", "每一段能抵挡穷举搜索多久：\n");
  out += Format(Say(l, "  one CPU core: %.1f million MD5/s, measured on this device just now\n",
                    "  一个 CPU 核心：每秒 %.0f 万次 MD5，刚在本设备上测得\n"),
                l == Language::kChinese ? s.coreRate / 1e4 : s.coreRate / 1e6);
  out +=
      Say(l, "  one GPU: NVIDIA GeForce RTX 4090, 164.1 billion MD5/s (hashcat 6.2.6 benchmark)\n",
          "  一块 GPU：NVIDIA GeForce RTX 4090，每秒 1641 亿次 MD5（hashcat 6.2.6 基准测试）\n");
  for (int i = 0; i < 3; ++i) {
    const PieceStrength& p = s.pieces[i];
    std::string what = PieceCharacters(s, i + 1, l);
    // The English text starts with "Piece", and inside a line it needs a small p. In Chinese the
    // first byte is part of a longer UTF-8 character and must stay as it is.
    what[0] = l == Language::kChinese ? what[0] : 'p';
    if (p.anyText) {
      out += "  " + what + Say(l, ": ", "：") + PieceTimes(s, i + 1, l) + "\n";
    } else if (!p.pattern.empty()) {
      // A pattern's count is no power of a class size, so it is given as "about" so many
      // candidates.
      out += Format(Say(l, "  %s, about %s candidates: %s\n", "  %s，约 %s 种可能：%s\n"),
                    what.c_str(), Count(p.candidates).c_str(), PieceTimes(s, i + 1, l).c_str());
    } else {
      // Here the sum can be shown in full, as in 26^7 = 8,031,810,176 for seven small letters.
      out +=
          Format(Say(l, "  %s, %.0f^%zu = %s candidates: %s\n", "  %s，%.0f^%zu = %s 种可能：%s\n"),
                 what.c_str(), p.classSize, p.units, Count(p.candidates).c_str(),
                 PieceTimes(s, i + 1, l).c_str());
    }
  }
  // When all three pieces are like this the line is left out, as the verdict below names them all
  // anyway.
  if (!s.anyText.empty() && s.anyText.size() < 3) {
    const bool one = s.anyText.size() == 1;
    out += l == Language::kChinese
               ? Format("第 %s 段接受任何长度相同的非 ASCII 文本：无须搜索。\n",
                        Pieces(s.anyText, l).c_str())
               : Format(
                     "%s %s %s accepted for any non-ASCII text of %s length: there is "
                     "nothing to search.\n",
                     one ? "Piece" : "Pieces", Pieces(s.anyText, l).c_str(), one ? "is" : "are",
                     one ? "its" : "their");
  }
  if (s.dominant != 0) out += TotalSentence(s, l) + "\n";
  out += Verdict(s, l) + "\n";
  return out;
}
