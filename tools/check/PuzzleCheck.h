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
//
// The template comparison trusts nothing of the stamper: the file is compared
// with its template byte by byte, and may differ only in the block's digits,
// in a PE file's header checksum (which must then be the file's own), in an
// ELF file's build ID, and in a page only in the base64 characters that
// encode its program's block.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basics/Text.h"
#include "tools/core/Language.h"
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
};

// Unpacks gzip or xz data, or says why not; the page has no unpacker.
struct Unpacked {
  std::optional<std::string> bytes;
  std::string fault;
};
using Unpacker = Unpacked (*)(std::string_view data);

struct Unpackers {
  Unpacker gzip = nullptr;
  Unpacker xz = nullptr;
};

// Where a file first differs from its template beyond what a change of
// digests changes: what that part is, for anyone ("the program's code was
// changed"), and the place ("byte 1,024 (0x400), in the section .text").
struct Difference {
  std::string plain;
  std::string where;
  bool cutShort = false;  // the file is the start of its template
};

// Nothing if the file differs from its template only where digests make it.
std::optional<Difference> ForeignDifference(std::string_view file, std::string_view templateFile,
                                            Language language);

// The SHA-256 of a file, to know it for a copy of a file of the source tree.
using SourceHashes = std::vector<std::string>;

// The whole check of one puzzle file that is no package: a program (PE,
// ELF, WebAssembly), a page, or another file (NOTICES.txt).
PuzzleCheck CheckPuzzleFile(const Puzzle& puzzle, std::string_view name, std::string_view file,
                              std::optional<std::string_view> templateFile,
                              const SourceHashes& sources, const Unpackers& unpackers,
                              Language language);

// The parts a package check is made of, for a native package reader.
namespace puzzle_check {

// Faults and notes from looking into one blob (a file, a member, a member's
// name), recursing into base64 runs and gzip/xz data. `chance`: the blob is
// known to be made without the answer, so a piece in it is only noted.
// `sumList`: a list of checksums, whose hex digits are no digests.
void LookInto(const Puzzle& puzzle, const std::string& label, std::string_view blob, bool chance,
              bool sumList, const Unpackers& unpackers, Language language, PuzzleCheck& check);

// The digests in a program's block, or the fault in words.
std::optional<std::string> BlockFault(const Puzzle& puzzle, std::string_view program,
                                      Language language);

bool FromSource(std::string_view blob, const SourceHashes& sources);

}  // namespace puzzle_check
