// SPDX-License-Identifier: MIT
// What the author's tools tell about an answer before a puzzle is made of it:
// whether it can be one (15 UTF-16 units), what solvers will find hard to type
// or will get accepted in its place, its three digests, and how long each
// piece resists a search. The digest tool prints it, the author's page shows
// it: one text, in either language.
#pragma once

#include <string>
#include <vector>

#include "basics/Text.h"
#include "tools/core/Language.h"
#include "tools/report/Strength.h"

struct AnswerReport {
  bool ok = false;      // 15 units: digests can be made
  std::string refusal;  // why not, when not ok
  std::vector<std::string> warnings;
  std::string digests[3];  // piece 1 in upper case, 2 and 3 in lower case
  // Every piece is all non-ASCII: any 15 non-ASCII characters solve the
  // puzzle. Puzzle files are made of it only when the author confirms.
  bool anyText = false;
  std::string anyTextSentence;  // the plain sentence to confirm, when anyText
  Strength figures;             // how long each piece resists a search, when ok
  std::string strength;         // the same as several lines of text
};

// coreRate: one-block MD5 digests per second on one core of this device.
// For a sealed puzzle (sealed) the report is whether it can be one and the
// warnings on typing it, no more: no piece is folded, no digest of a piece
// is made, and the pieces' grade does not apply.
AnswerReport ReportAnswer(TextView answer, double coreRate, Language language, bool sealed = false);
