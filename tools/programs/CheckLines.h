// SPDX-License-Identifier: MIT
// What tolvane-check and tolvane-make share: files of the source tree known
// to hold no answer, and a file's check printed as lines.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "tools/check/Puzzle.h"

// The SHA-256 of the file, or of every file in the folder.
void AddSourceHashes(const std::filesystem::path& path, SourceHashes& hashes);

// Each note as "note BASE: ..." and each fault as "FAIL NAME: ...", or one
// "ok" line that says what was compared (a sealed puzzle has a seal where
// the other kind has digests); every word from a file shown as Printable,
// none a control.
void PrintCheck(const std::string& base, const std::string& name, const PuzzleCheck& check,
                bool sealed, std::ostream& out);
