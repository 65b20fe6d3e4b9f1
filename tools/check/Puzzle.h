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
  std::string digits;               // the 96 digits of this puzzle's block
  Text answer;                      // 15 UTF-16 units
  std::vector<std::string> others;  // other puzzles' digests, 32 digits each, either case
  std::optional<Words> words;       // the author's words, where known
  // A sealed puzzle's seal; its digits are then all '0', and words->message
  // is what the seal opens to.
  std::optional<SealedBlocks> sealed;
  // The answer's key under that seal, where it was derived already: a Make
  // derives it once, for the seal and for the check of every file.
  std::shared_ptr<const SealKey> sealKey;
};

// A key held for a while, wiped when the last holder lets go (the one given
// is wiped at once).
std::shared_ptr<const SealKey> HeldSealKey(SealKey key);

// The SHA-256 of a file, to know it for a copy of a file of the source tree.
using SourceHashes = std::vector<std::string>;
