// SPDX-License-Identifier: MIT
// Decides whether a candidate text is the puzzle's answer. Only the digests of
// the answer's three pieces are known to the program, never the answer.
#pragma once

#include <cstddef>

#include "answer/CaseMapping.h"
#include "answer/PieceDigest.h"
#include "basics/Text.h"

inline constexpr std::size_t AnswerLength = 15;

// The cut: positions 1-7, 8-11 and 12-15.
inline constexpr std::size_t kPieceStart[3] = {0, 7, 11};
inline constexpr std::size_t kPieceLength[3] = {7, 4, 4};

// Piece 1's digest is stored in upper case, pieces 2 and 3 in lower case.
struct ExpectedDigests {
  TextView piece1, piece2, piece3;
};

using PieceDigestFunction = HexDigest (*)(TextView piece);

// The check itself, with everything it relies on passed in: the length gate,
// then all three digests, then the comparisons in order, stopping at the
// first mismatch. Throws what the case mapping throws.
bool AnswerMatches(TextView text, const ExpectedDigests& expected, const CaseMapping& caseMapping,
                   PieceDigestFunction pieceDigest = PieceDigestHex);

// The digests fixed at build time, as the program's block holds them.
ExpectedDigests BuiltInDigests();

// The program's check: the digests fixed at build time and the active case
// mapping.
bool AnswerMatches(TextView text);
