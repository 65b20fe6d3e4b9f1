// SPDX-License-Identifier: MIT
// How long a sealed puzzle's answer resists a search: the whole answer is
// one secret, searched at Argon2id's price for each guess, and nothing is
// folded. A search tries what people pick first: the usual grade's common
// words, years and keyboard runs anywhere in the answer, and lines of
// well-known verse; only then every character of the classes the answer
// draws on. The grade judges that search, not the random case.
#pragma once

#include <string>

#include "answer/Sealed.h"
#include "basics/Text.h"
#include "tools/core/Language.h"
#include "tools/report/Strength.h"

struct SealedStrength {
  std::string characters;  // the classes the answer draws on, in words
  double alphabet = 0;     // how many characters those classes hold
  std::string reading;     // how a search reads it, where that is faster than every candidate
  double candidates = 0;   // alphabet to the power 15, or fewer by the reading
  double gpuRate = 0;      // guesses per second on the reference GPU at these parameters
  double gpuSeconds = 0;
  Grade grade = Grade::kWeak;
};

// answer: 15 units.
SealedStrength MeasureSealedStrength(TextView answer, const SealParameters& parameters,
                                     Language language);

// The grade in a sentence: Weak, Fair or Strong, the search's time, and
// what the author can do.
std::string SealedVerdict(const SealedStrength& strength, Language language);

// The report, several lines, each ending in a line break: the verdict, the
// figures and the published rate they rest on.
std::string SealedStrengthReport(const SealedStrength& strength, Language language);

// Beside the usual kind's grade, what sealing the same answer would do, in
// a sentence: short of strong, that sealing is the way on; strong, what a
// search of it would then take.
std::string SealAdvice(const Strength& pieces, const SealedStrength& sealed, Language language);
