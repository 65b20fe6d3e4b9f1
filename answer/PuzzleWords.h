// SPDX-License-Identifier: MIT
// The author's words: the main window's caption and the message the solver
// gets for the answer. They are the puzzle's, like its digests, and lie in a
// block of their own beside the digest block, of a fixed layout framed by
// markers that occur nowhere else: a puzzle file gets its author's words by
// rewriting this block alone, and the program reads them at run time through
// a volatile pointer. Each text fills its slot from the start, and the units
// after it are kWordsFiller: a noncharacter no text holds, and not zero, for
// the web build's optimiser leaves runs of zeros out of the page's program.
#pragma once

#include <cstddef>
#include <iterator>

#include "answer/DemoWords.h"
#include "basics/Text.h"

inline constexpr std::size_t kCaptionUnits = 40;
inline constexpr std::size_t kMessageUnits = 120;
inline constexpr char16_t kWordsBlockOpen[] = u"\u27E6author's words\u27E7";
inline constexpr char16_t kWordsBlockClose[] = u"\u27E6end of words\u27E7";
inline constexpr std::size_t kWordsBlockOpenLength = std::size(kWordsBlockOpen) - 1;
inline constexpr std::size_t kWordsBlockCloseLength = std::size(kWordsBlockClose) - 1;
inline constexpr char16_t kWordsFiller = u'\uFFFF';

struct WordsBlock {
  char16_t open[kWordsBlockOpenLength];
  char16_t caption[kCaptionUnits];
  char16_t message[kMessageUnits];
  char16_t close[kWordsBlockCloseLength];
};
static_assert(sizeof(WordsBlock) ==
              2 * (kWordsBlockOpenLength + kCaptionUnits + kMessageUnits + kWordsBlockCloseLength));

template <std::size_t C, std::size_t M>
constexpr WordsBlock MakeWordsBlock(const char16_t (&caption)[C], const char16_t (&message)[M]) {
  static_assert(C - 1 <= kCaptionUnits, "the caption holds at most 40 UTF-16 units");
  static_assert(M - 1 <= kMessageUnits, "the message holds at most 120 UTF-16 units");
  WordsBlock block{};
  for (std::size_t i = 0; i < kWordsBlockOpenLength; ++i) block.open[i] = kWordsBlockOpen[i];
  for (std::size_t i = 0; i < kCaptionUnits; ++i)
    block.caption[i] = i + 1 < C ? caption[i] : kWordsFiller;
  for (std::size_t i = 0; i < kMessageUnits; ++i)
    block.message[i] = i + 1 < M ? message[i] : kWordsFiller;
  for (std::size_t i = 0; i < kWordsBlockCloseLength; ++i) block.close[i] = kWordsBlockClose[i];
  return block;
}

// A sealed puzzle's block: the message slot holds the sealed units as they
// are, none of them a text's.
template <std::size_t C>
constexpr WordsBlock MakeSealedWordsBlock(const char16_t (&caption)[C],
                                          const char16_t (&sealed)[kMessageUnits]) {
  WordsBlock block = MakeWordsBlock(caption, u"-");
  for (std::size_t i = 0; i < kMessageUnits; ++i) block.message[i] = sealed[i];
  return block;
}

// The program's block, defined in the one source generated from the build's
// settings.
extern const WordsBlock* const volatile kWordsBlockAddress;

// The texts in the program's block, as they are now. A sealed puzzle's
// message is read only by opening its seal (answer/Sealed.h).
Text PuzzleCaption();
Text SuccessMessage();
