// SPDX-License-Identifier: MIT
// The one recipe for a puzzle's files, which the author's page and
// tolvane-make (make-puzzle.sh) both follow: the answer's digests (or its
// seal) and the author's words stamped into the demo build's Tolvane.exe,
// Tolvane.html and Linux package, every file checked (PuzzleCheck.h), then
// NOTICES.txt and SHA256SUMS. The same answer and templates give the same
// bytes wherever the recipe runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basics/Text.h"
#include "tools/check/Platform.h"
#include "tools/check/Puzzle.h"
#include "tools/core/Language.h"

// The demo build's files the puzzle is made from; the package's name is
// the puzzle's package's too (tolvane_<version>_<arch>.deb).
struct PuzzleTemplates {
  std::string_view exe, page, notices, package;
  std::string packageName;
};

// What the machine the recipe runs on can look into.
struct RecipeTools {
  Platform platform;
  SourceHashes sources;  // files of the source tree, known to hold no answer
};

struct PuzzleFile {
  std::string name, bytes;
};

struct MadePuzzle {
  // Why nothing could be made at all (the answer, the templates), or empty.
  std::vector<std::string> refusals;
  // Each file's check, in the order made.
  std::vector<std::pair<std::string, PuzzleCheck>> checks;
  // Tolvane.exe, Tolvane.html, the package, NOTICES.txt and SHA256SUMS;
  // nothing if there was any refusal or fault.
  std::vector<PuzzleFile> files;
  // The puzzle's fingerprint, which its author publishes with the files.
  std::string fingerprint;
  bool Made() const { return !files.empty(); }
};

// A sealed puzzle's choices: its cost to every guess, and its salt (random
// for each puzzle; given again, the same files come out).
struct SealChoice {
  SealParameters parameters;
  SealSalt salt;
};

// allowAnyText: the author confirmed an answer that any 15 non-ASCII
// characters solve (a sealed puzzle needs no such word: nothing is folded).
// Words that hold the answer or a piece of it are refused; a sealed
// puzzle's message may hold anything.
MadePuzzle MakePuzzle(TextView answer, const Words& words, const PuzzleTemplates& templates,
                      const RecipeTools& tools, bool allowAnyText, Language language,
                      const std::optional<SealChoice>& seal = std::nullopt);

// The seal the recipe gives these words under this answer.
SealedBlocks SealFor(TextView answer, const Words& words, const SealChoice& choice);
SealedBlocks SealFor(const SealKey& key, const Words& words, const SealChoice& choice);
