// SPDX-License-Identifier: MIT
// What makes a puzzle sealed, as it lies in a built program: a block of
// UTF-16 units beside the digest and words blocks, framed by markers that
// occur nowhere else, rewritten by the same rule. It opens with the version
// of its layout (two hex digits; a reader refuses one it does not know).
// Its kind says which check the program runs: "pieces" (the digests of the
// answer's three pieces) or "sealed" (Argon2id of the whole answer, with the
// parameters, salt, verifier and message tag that follow, all in lower-case
// hex; docs/sealed-puzzles.md lays it out). In a puzzle of the pieces kind
// the fields are all '0'.
#pragma once

#include <cstddef>
#include <iterator>

inline constexpr char16_t kSealBlockOpen[] = u"\u27E6seal\u27E7";
inline constexpr char16_t kSealBlockClose[] = u"\u27E6end of seal\u27E7";
inline constexpr std::size_t kSealBlockOpenLength = std::size(kSealBlockOpen) - 1;
inline constexpr std::size_t kSealBlockCloseLength = std::size(kSealBlockClose) - 1;

inline constexpr char16_t kSealVersion[] = u"02";
inline constexpr std::size_t kSealVersionUnits = std::size(kSealVersion) - 1;
inline constexpr std::size_t kSealKindUnits = 6;
inline constexpr char16_t kPiecesKind[] = u"pieces";
inline constexpr char16_t kSealedKind[] = u"sealed";
inline constexpr std::size_t kSealSaltBytes = 16;
inline constexpr std::size_t kSealVerifierBytes = 32;
inline constexpr std::size_t kSealTagBytes = 32;
// Memory in KiB, passes, lanes: 8 hex digits each.
inline constexpr std::size_t kSealNumberUnits = 8;
inline constexpr std::size_t kSealFieldUnits =
    3 * kSealNumberUnits + 2 * (kSealSaltBytes + kSealVerifierBytes + kSealTagBytes);
// Everything between the markers.
inline constexpr std::size_t kSealBodyUnits = kSealVersionUnits + kSealKindUnits + kSealFieldUnits;

struct SealBlock {
  char16_t open[kSealBlockOpenLength];
  char16_t version[kSealVersionUnits];
  char16_t kind[kSealKindUnits];
  char16_t fields[kSealFieldUnits];
  char16_t close[kSealBlockCloseLength];
};
static_assert(sizeof(SealBlock) ==
              2 * (kSealBlockOpenLength + kSealBodyUnits + kSealBlockCloseLength));

constexpr SealBlock MakeSealBlock(const char16_t (&kind)[kSealKindUnits + 1],
                                  const char16_t (&fields)[kSealFieldUnits + 1]) {
  SealBlock block{};
  for (std::size_t i = 0; i < kSealBlockOpenLength; ++i) block.open[i] = kSealBlockOpen[i];
  for (std::size_t i = 0; i < kSealVersionUnits; ++i) block.version[i] = kSealVersion[i];
  for (std::size_t i = 0; i < kSealKindUnits; ++i) block.kind[i] = kind[i];
  for (std::size_t i = 0; i < kSealFieldUnits; ++i) block.fields[i] = fields[i];
  for (std::size_t i = 0; i < kSealBlockCloseLength; ++i) block.close[i] = kSealBlockClose[i];
  return block;
}

// The program's block, defined beside the digest block.
extern const SealBlock* const volatile kSealBlockAddress;
