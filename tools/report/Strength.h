// SPDX-License-Identifier: MIT
// How long each piece of an answer resists an exhaustive search, for the
// puzzle author: the pieces are hashed separately, so each is searched alone.
// One set of figures, which the digest tool prints as text and the author's
// page draws as rows; every number in words a person reads (no 1e+12).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "basics/Text.h"
#include "tools/core/Language.h"

// One-block MD5 digests per second on this core: the best of five runs, a
// fifth of a second in all.
double MeasureCoreRate();

// A piece whose every unit is non-ASCII is hashed as that many '?': any text
// of that many non-ASCII units is accepted in its place.
bool AcceptsAnyText(TextView piece);

struct PieceStrength {
  std::size_t units = 0;
  bool anyText = false;    // nothing to search; the figures below are 0
  std::string characters;  // the smallest class that holds it, as folded: "letters", "digits", ...
  double classSize = 0;    // characters in that class ('?' one more, where the piece has non-ASCII)
  std::string
      pattern;  // how a search reads it, where that is faster than the class: "the common word ..."
  double candidates = 0;  // classSize to the power units, or fewer by the pattern
  double coreSeconds = 0, gpuSeconds = 0;
};

struct Strength {
  double coreRate = 0;  // MD5 per second on one core of this device
  PieceStrength pieces[3];
  double coreSeconds = 0, gpuSeconds = 0;  // the whole answer: the pieces' sum
  int dominant = 0;  // the piece with the most candidates; 0 if none is searched
  std::vector<int> anyText;
};

// answer: 15 units.
Strength MeasureStrength(TextView answer, double coreRate, Language language);

// A run a search tries long before every candidate of its class: a common
// word (either way round, any capitals), a year, a run along a keyboard row
// or the alphabet, one character repeated. Its guesses, and it in words.
struct PatternReading {
  double guesses = 0;
  std::string what;
};
std::optional<PatternReading> ReadAsPattern(TextView run, Language language);

// "under a second", "7 minutes", "1.1 days", "2 years"
std::string TimeInWords(double seconds, Language language);

// One piece as a row: "Piece 1: 7 units of letters", and its times, "1.5 days
// on one core, 6.3 seconds on one GPU" (or that there is nothing to search).
std::string PieceCharacters(const Strength& strength, int piece, Language language);
std::string PieceTimes(const Strength& strength, int piece, Language language);

// The reference GPU and this device's measured rate, one sentence each.
std::string RatesNote(const Strength& strength, Language language);
// The whole answer's time on one core and one GPU, and which piece dominates.
std::string TotalSentence(const Strength& strength, Language language);
// The most any answer makes a search take on the reference GPU: every piece
// from the 95 characters a keyboard types (a minute or so more than 7).
double BestGpuSeconds();

// Graded against that: strong from a quarter of it, fair from a hundredth,
// weak below, or when a piece needs no search.
enum class Grade { kWeak, kFair, kStrong };
Grade GradeOf(const Strength& strength);
// The grade in a sentence, with the search's time, and what the author can
// still do, or that nothing more can be done.
std::string Verdict(const Strength& strength, Language language);

// The report, several lines, each ending in a line break.
std::string StrengthReport(const Strength& strength, Language language);
inline std::string StrengthReport(TextView answer, double coreRate, Language language) {
  return StrengthReport(MeasureStrength(answer, coreRate, language), language);
}
