// SPDX-License-Identifier: MIT
// Whether the words solvers read (a puzzle's caption and message) give its
// answer away: the answer or one of its pieces, in any form the program
// would take or a reader would see as the same. One rule, for the recipe
// that makes a puzzle and for the check of a file made elsewhere.
//
// Looked for as a solver reads the words: letter case, full-width letters,
// invisible and formatting characters and a turned-around run all aside;
// folded as the program folds (any character from U+0080 up stands for any
// other); and spelled out as hex or base64 of its UTF-8. A piece without a
// single ASCII character is not looked for: any such text solves it, which
// the answer's own report warns of. Nor is the program's own name.
#pragma once

#include <string>
#include <vector>

#include "basics/Text.h"
#include "tools/core/Language.h"
#include "tools/stamp/Stamp.h"

// A sentence for each thing these words give away ("the message holds piece
// 2 of the answer, written in hex"), naming them by `label`; none if they
// give nothing away.
std::vector<std::string> WordsGiveAway(TextView answer, const std::string& label, TextView words,
                                       Language language);

// What solvers read of a puzzle's words: the caption, and the message but
// for a sealed puzzle's, which only those who typed the answer read.
inline Words WordsSolversRead(const Words& words, bool sealed) {
  return sealed ? Words{words.caption, Text()} : words;
}

// The same for both of a puzzle's words, naming them by `captionLabel` and
// `messageLabel`: what the recipe refuses, and what fails a received file.
std::vector<std::string> PuzzleWordsGiveAway(TextView answer, const Words& words,
                                             const std::string& captionLabel,
                                             const std::string& messageLabel, Language language);
