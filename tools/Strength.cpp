// SPDX-License-Identifier: MIT
#include "tools/Strength.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "answer/AnswerCheck.h"
#include "answer/PieceDigest.h"

namespace {

// A published figure, so that the author can weigh it: hashcat 6.2.6's MD5
// benchmark on one NVIDIA GeForce RTX 4090 (2022).
constexpr double kGpuRate = 164.1e9;
constexpr const char* kGpuName =
    "NVIDIA GeForce RTX 4090, 164.1 billion MD5/s (hashcat 6.2.6 benchmark)";
constexpr double kDay = 86400;

struct CharacterClass {
  const char* name;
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
    {"digits", 10, IsDigit},
    {"lower-case letters", 26, IsLower},
    {"upper-case letters", 26, IsUpper},
    {"letters", 52, IsLetter},
    {"letters and digits", 62, IsAlnum},
    {"printable ASCII", 95, IsPrintable},
    {"7-bit ASCII", 128, IsAny},
};

const CharacterClass& ClassOf(TextView piece) {
  for (const CharacterClass& c : kClasses) {
    bool all = true;
    for (char16_t unit : piece) all = all && c.holds(unit);
    if (all) return c;
  }
  return kClasses[std::size(kClasses) - 1];
}

// One-block digests per second on this core, measured for a fifth of a second.
double MeasureCoreRate() {
  using Clock = std::chrono::steady_clock;
  Text piece = u"aaaaaaa";
  std::size_t count = 0;
  volatile char16_t sink = 0;  // keeps the digests from being optimised away
  const Clock::time_point start = Clock::now();
  Clock::duration elapsed{};
  while (elapsed < std::chrono::milliseconds(200)) {
    for (int i = 0; i < 1000; ++i, ++count) {
      piece[count % 7] = static_cast<char16_t>(u'a' + count % 26);
      sink = static_cast<char16_t>(sink ^ PieceDigestHex(piece)[0]);
    }
    elapsed = Clock::now() - start;
  }
  return static_cast<double>(count) / std::chrono::duration<double>(elapsed).count();
}

std::string Duration(double seconds) {
  struct Unit {
    const char* name;
    double seconds;
  };
  static constexpr Unit kUnits[] = {
      {"years", 365.25 * kDay}, {"days", kDay}, {"hours", 3600}, {"minutes", 60}, {"seconds", 1}};
  char text[64];
  for (const Unit& unit : kUnits) {
    if (seconds >= unit.seconds) {
      std::snprintf(text, sizeof text, seconds / unit.seconds < 1e6 ? "%.1f %s" : "%.2g %s",
                    seconds / unit.seconds, unit.name);
      return text;
    }
  }
  std::snprintf(text, sizeof text, "%.2g seconds", seconds);
  return text;
}

}  // namespace

void PrintStrengthReport(std::ostream& out, TextView answer) {
  const double coreRate = MeasureCoreRate();
  char line[256];
  std::snprintf(line, sizeof line, "%.1f million MD5/s", coreRate / 1e6);
  out << "\nHow long each piece resists an exhaustive search:\n"
      << "  one CPU core: " << line << ", measured on this machine just now\n"
      << "  one GPU: " << kGpuName << "\n";
  double coreTotal = 0, gpuTotal = 0, longest = 0;
  int dominant = 1;
  std::vector<int> weak;
  for (int i = 0; i < 3; ++i) {
    const TextView piece = answer.substr(kPieceStart[i], kPieceLength[i]);
    const CharacterClass& c = ClassOf(piece);
    const double candidates = std::pow(c.size, static_cast<double>(piece.size()));
    const double core = candidates / coreRate, gpu = candidates / kGpuRate;
    coreTotal += core;
    gpuTotal += gpu;
    if (candidates > longest) longest = candidates, dominant = i + 1;
    std::snprintf(line, sizeof line,
                  "  piece %d: %zu units of %s, %.0f^%zu = %.2g candidates: ", i + 1, piece.size(),
                  c.name, c.size, piece.size(), candidates);
    out << line << Duration(core) << " on one core, " << Duration(gpu) << " on one GPU\n";
    if (gpu < kDay) weak.push_back(i + 1);
  }
  out << "The pieces are searched independently, so the whole answer falls in the sum of the\n"
      << "three: " << Duration(coreTotal) << " on one core, " << Duration(gpuTotal)
      << " on one GPU. Piece " << dominant << " dominates.\n";
  if (!weak.empty()) {
    out << "WARNING: " << (weak.size() == 1 ? "piece " : "pieces ");
    for (std::size_t i = 0; i < weak.size(); ++i) {
      out << (i == 0 ? "" : i + 1 == weak.size() ? " and " : ", ") << weak[i];
    }
    out << " can be found by search within a day on one GPU.\n";
  }
}
