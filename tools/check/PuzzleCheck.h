// SPDX-License-Identifier: MIT
// The check every puzzle file passes before it is offered: it holds exactly
// one digest block, with this puzzle's digests; no other puzzle's digests; and
// nothing of the answer. The same code runs in tolvane-check (make-puzzle.sh)
// and in the author's page.
//
// What is looked for: the answer and each of its pieces (cut by UTF-16 units,
// as the program cuts them), as typed and folded ('?' for every unit from
// U+0080 up, which the program accepts alike), in UTF-8, UTF-16LE, UTF-16BE
// and UTF-32LE. A lone surrogate (text that is not valid UTF-16, which only
// the page can be given) is looked for both ways a converter may write it:
// as U+FFFD, and as the surrogate's own value (ED A0 80 in UTF-8). The
// program's own name is no secret, whatever the answer.
//
// Where: in the file, in every run of base64 it holds, decoded (a data URL of
// any type, atob's argument, text wrapped in lines), in gzip and xz data where
// the caller can unpack them, and in a package's members, their names and
// link targets. Data the check cannot look into (another compression, an
// archive inside) fails the file.
//
// Chance: a file that is its template (the demo build's file, made without
// knowing the answer) but for its digest block, or a copy of a file of the
// source tree, cannot hold the answer: a piece found there is noted, not
// failed. The whole answer fails wherever it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/check/Platform.h"
#include "tools/check/Puzzle.h"
#include "tools/core/Language.h"

// The whole check of one puzzle file that is no package: a program (PE,
// ELF, WebAssembly), a page, or another file (NOTICES.txt).
PuzzleCheck CheckPuzzleFile(const Puzzle& puzzle, std::string_view name, std::string_view file,
                            std::optional<std::string_view> templateFile,
                            const SourceHashes& sources, const Platform& platform,
                            Language language);

// The parts a package check is made of, for a native package reader.
namespace puzzle_check {

// What is known of a blob that is looked into.
struct Blob {
  // Known to be made without the answer (a file of the source tree, or one
  // that is its template but for its blocks): a piece in it is only noted.
  bool chance = false;
  // A list of checksums, whose hex digits are no digests.
  bool sumList = false;
};

// Faults and notes from looking into one blob (a file, a member, a member's
// name), recursing into base64 runs and gzip/xz data.
void LookInto(const Puzzle& puzzle, const std::string& label, std::string_view blob, Blob known,
              const Platform& platform, Language language, PuzzleCheck& check);

// The digests in a program's block, or the fault in words.
std::optional<std::string> BlockFault(const Puzzle& puzzle, std::string_view program,
                                      Language language);

bool FromSource(std::string_view blob, const SourceHashes& sources);

}  // namespace puzzle_check
