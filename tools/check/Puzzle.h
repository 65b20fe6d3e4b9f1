// SPDX-License-Identifier: MIT
// A puzzle as its files are checked against it, and what a check finds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basics/Text.h"
#include "tools/stamp/Stamp.h"

struct PuzzleCheck {
  std::vector<std::string> faults;
  std::vector<std::string> notes;
};

// What a file is checked against.
struct Puzzle {
  PuzzleKey key;                    // its digests, or its seal
  Text answer;                      // 15 UTF-16 units
  std::vector<std::string> others;  // other puzzles' digests, 32 digits each, either case
  // The author's words, where known; a sealed puzzle's message is what its
  // seal opens to.
  std::optional<Words> words;
  // The answer's key under a sealed puzzle's seal, where it was derived
  // already: a Make derives it once, for the seal and for the check of every
  // file.
  std::shared_ptr<const SealKey> sealKey;
};

// A key held for a while, wiped when the last holder lets go (the one given
// is wiped at once).
std::shared_ptr<const SealKey> HeldSealKey(SealKey key);

// The SHA-256 of a file, to know it for a copy of a file of the source tree.
using SourceHashes = std::vector<std::string>;
