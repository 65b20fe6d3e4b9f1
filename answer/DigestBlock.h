// SPDX-License-Identifier: MIT
// The three expected digests as they lie in a built program: one block of
// UTF-16 units, piece 1's digest, then piece 2's, then piece 3's, framed by
// markers that occur nowhere else. A puzzle file gets another puzzle's
// digests by rewriting this block alone, so the block is one object of a
// fixed layout, and the check reads it through a volatile pointer: no
// optimiser may fold the digests into code, or the rewritten block would not
// be the one compared with.
#pragma once

#include <cstddef>
#include <iterator>

inline constexpr std::size_t kDigestLength = 32;
inline constexpr std::size_t kDigestBlockDigits = 3 * kDigestLength;
inline constexpr char16_t kDigestBlockOpen[] = u"\u27E6expected digests\u27E7";
inline constexpr char16_t kDigestBlockClose[] = u"\u27E6end\u27E7";
inline constexpr std::size_t kDigestBlockOpenLength = std::size(kDigestBlockOpen) - 1;
inline constexpr std::size_t kDigestBlockCloseLength = std::size(kDigestBlockClose) - 1;

struct DigestBlock {
  char16_t open[kDigestBlockOpenLength];
  char16_t digits[kDigestBlockDigits];
  char16_t close[kDigestBlockCloseLength];
};
static_assert(sizeof(DigestBlock) ==
              2 * (kDigestBlockOpenLength + kDigestBlockDigits + kDigestBlockCloseLength));

constexpr DigestBlock MakeDigestBlock(const char16_t (&digits)[kDigestBlockDigits + 1]) {
  DigestBlock block{};
  for (std::size_t i = 0; i < kDigestBlockOpenLength; ++i) block.open[i] = kDigestBlockOpen[i];
  for (std::size_t i = 0; i < kDigestBlockDigits; ++i) block.digits[i] = digits[i];
  for (std::size_t i = 0; i < kDigestBlockCloseLength; ++i) block.close[i] = kDigestBlockClose[i];
  return block;
}

// The program's block, defined in the one source generated from
// TOLVANE_DIGEST1..3.
extern const DigestBlock* const volatile kDigestBlockAddress;
