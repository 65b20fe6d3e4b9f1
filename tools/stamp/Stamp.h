// SPDX-License-Identifier: MIT
// Gives a built puzzle file another puzzle's key (PuzzleKey.h) and its
// author's words: the program's one digest block (answer/DigestBlock.h),
// whose 96 digits it rewrites; its one words block (answer/PuzzleWords.h),
// whose caption and message slots it fills; and its one seal block
// (answer/SealBlock.h), which says the puzzle's kind and, for a sealed one,
// holds its seal.
// Knows four kinds of file: a PE executable (its header checksum is made
// anew), a page that carries its program as base64 (decoded, stamped and
// encoded again in the same form), a Debian package that carries it
// (PackagedProgram.h), and a bare program (ELF, WebAssembly).
// A file stamped from the demo build is the file a build with the same
// digests gives, byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "answer/DigestBlock.h"
#include "basics/Text.h"
#include "tools/core/Language.h"
#include "tools/stamp/PuzzleKey.h"

enum class StampFault {
  kNone,
  kNoBlock,            // no opening marker
  kTwoBlocks,          // the opening marker more than once
  kBrokenClose,        // no closing marker where the block must end
  kNotDigests,         // the block's contents are not 96 hex digits in the digests' cases
  kBadDigests,         // the digests to write are not 96 hex digits in the digests' cases
  kNoProgram,          // a page without an embedded program
  kTwoPrograms,        // a page with more than one
  kBadBase64,          // the embedded program is not in canonical base64
  kNotPe,              // starts like a PE executable, but its headers are cut short
  kNoWords,            // no words block
  kTwoWordsBlocks,     // the words block's opening marker more than once
  kBrokenWords,        // no closing marker where the words block must end, or a slot not as written
  kBadWords,           // the words to write are not fit (UnfitWords says why)
  kNoSeal,             // no seal block
  kTwoSeals,           // the seal block's opening marker more than once
  kBrokenSeal,         // no closing marker where the seal block must end, or a kind or field not as
                       // written
  kUnknownSealFormat,  // a seal block of a format version this program does not read
  kSealed,             // a sealed puzzle's file, whose message no one but the answer reads
  kBadSeal,            // the seal to write is not 184 lower-case hex digits and 120 units
  kBadPackage,         // a package that cannot be read, or whose md5sums does not name its program
};

// What went wrong, in a sentence of its own.
std::string_view Describe(StampFault fault);

// Where the block's digits begin in a program, or why there is no block.
struct BlockPlace {
  std::size_t digits = 0;
  StampFault fault = StampFault::kNone;
};
BlockPlace FindDigestBlock(std::string_view program);

// The digest block of any puzzle file, as 96 ASCII digits, or a fault.
StampFault ReadDigests(std::string_view file, std::string& digits);

// Writes `digits` (96 ASCII digits) into the file's digest block alone, in
// place; a sealed puzzle's file is refused (kSealed).
StampFault StampDigests(std::string& file, std::string_view digits);

// The author's words: the main window's caption and the answer's message.
struct Words {
  Text caption;
  Text message;
};

// A short name for a puzzle, from its key and the words its solvers read
// (a sealed puzzle's message is not among them) ("3F2A-…", 16 hex digits in
// four groups): what its author publishes with the files, and what the
// check of a received file shows, so a solver can tell one puzzle from
// another.
std::string PuzzleFingerprint(const PuzzleKey& key, const Words& words);

// Why these words cannot be a puzzle's, in a sentence; nothing if they can.
// Each is 1 to its slot's units long, valid UTF-16 (no lone surrogate), and
// holds no control character but the message's line breaks (nor U+FFFE or
// U+FFFF, which are no characters).
std::optional<std::string> UnfitWords(const Words& words, Language language);
// The same for a puzzle with this key: a sealed one's message slot is its
// seal's, so its caption alone is weighed.
std::optional<std::string> UnfitWords(const Words& words, const PuzzleKey& key, Language language);

// The words given on a command line (UTF-8), each in place of its own in
// `words`; false if one is not UTF-8.
bool TakeUtf8Words(const std::optional<std::string>& caption,
                   const std::optional<std::string>& message, Words& words);

// Where the words block's caption slot begins, or why there is none.
BlockPlace FindWordsBlock(std::string_view program);

StampFault ReadWords(std::string_view file, Words& words);

// Writes the words into the file's words block, in place.
StampFault StampWords(std::string& file, const Words& words);

// Where the seal block's kind begins, or why there is none.
BlockPlace FindSealBlock(std::string_view program);

// The puzzle's key a file carries: its seal block's kind, and the digests or
// the seal that go with it (a sealed puzzle's digests all '0'). A program of
// a version before the seal block is of the pieces kind.
StampFault ReadKey(std::string_view file, PuzzleKey& key);

// Gives the file this key and these words, every block of the program it
// carries written in one pass, whatever puzzle it was before. A sealed key
// takes the caption alone: the message slot holds the sealed message.
StampFault StampPuzzle(std::string& file, const PuzzleKey& key, const Words& words);

// The caption alone, which a sealed puzzle keeps readable.
StampFault ReadCaption(std::string_view file, Text& caption);

// The words a solver reads in a file of the puzzle with this key: the
// caption and the message, or a sealed puzzle's caption alone (the message
// left empty: only the answer reads it).
StampFault ReadShownWords(std::string_view file, const PuzzleKey& key, Words& words);

// Where a page's embedded program lies, as base64 text.
struct PageProgramPlace {
  std::size_t start = 0, length = 0;
  StampFault fault = StampFault::kNone;
};
PageProgramPlace FindPageProgram(std::string_view page);

// A page's embedded program, decoded; nothing if the file is no such page.
std::optional<std::string> PageProgram(std::string_view page);
