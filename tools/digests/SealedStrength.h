// SPDX-License-Identifier: MIT
// How long a sealed puzzle's answer resists a search: the whole answer is
// one secret, searched at Argon2id's price for each guess, and nothing is
// folded. Random characters hold out for ages; a phrase, a quote or a name
// does not, and the report says so in plain words.
#pragma once

#include <string>

#include "answer/Sealed.h"
#include "basics/Text.h"
#include "tools/core/Language.h"
#include "tools/digests/Strength.h"

struct SealedStrength {
  std::string characters;  // the classes the answer draws on, in words
  double alphabet = 0;     // how many characters those classes hold
  double candidates = 0;   // alphabet to the power 15
  double gpuRate = 0;      // guesses per second on the reference GPU at these parameters
  double gpuSeconds = 0;
};

// answer: 15 units.
SealedStrength MeasureSealedStrength(TextView answer, const SealParameters& parameters, Language language);

// The report, several lines, each ending in a line break: the figures, the
// published rate they rest on, and the warning about guessable answers.
std::string SealedStrengthReport(const SealedStrength& strength, Language language);

// Beside the usual kind's grade, short of strong: that sealing the answer is
// the way on, in a sentence. Empty for a strong answer.
std::string SealAdvice(const Strength& pieces, Language language);
