// SPDX-License-Identifier: MIT
#include "answer/PuzzleWords.h"

namespace {

// A slot's text: its units up to the first filler.
template <std::size_t N>
Text Slot(const char16_t (&units)[N]) {
  std::size_t length = 0;
  while (length < N && units[length] != kWordsFiller) ++length;
  return Text(units, length);
}

}  // namespace

Text PuzzleCaption() { return Slot(kWordsBlockAddress->caption); }

Text SuccessMessage() { return Slot(kWordsBlockAddress->message); }
