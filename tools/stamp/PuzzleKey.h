// SPDX-License-Identifier: MIT
// A puzzle's kind and key as one value: the digests of its answer's three
// pieces, or its seal. A puzzle's files carry it in their blocks (Stamp.h
// reads it there and writes it, in one place each); the recipe, the check,
// the page and the programs take it whole and branch on its kind once. Both
// kinds are public: a key tells nothing of the answer but to a search, and a
// seal makes that search pay Argon2id's price for each guess.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "answer/Sealed.h"

// The usual kind: 96 hex digits, piece 1's digest in upper case, then piece
// 2's and piece 3's in lower case, as the digest block keeps them.
struct PieceDigests {
  std::string digits;
  bool operator==(const PieceDigests&) const = default;
};

// A sealed puzzle: the seal's fields (184 lower-case hex digits, as
// answer/SealBlock.h lays them out) and the message slot's sealed units.
struct SealedBlocks {
  std::string fields;
  MessageUnits message{};
  bool operator==(const SealedBlocks&) const = default;
};

using PuzzleKey = std::variant<PieceDigests, SealedBlocks>;

inline bool IsSealed(const PuzzleKey& key) { return std::holds_alternative<SealedBlocks>(key); }

// The three digests, piece 1's first, 32 digits each.
std::vector<std::string> EachDigest(const PieceDigests& pieces);

// Whether `digits` are three digests as the digest block keeps them: 32 hex
// digits each, the first in upper case, the others in lower case.
bool AreBlockDigests(std::string_view digits);

// The digest block's 96 digits under this key: a sealed puzzle's are all
// '0', as no piece of it has a digest, and no text's digest is that.
std::string BlockDigits(const PuzzleKey& key);

// Whether the key can be written into a file: digests as the block keeps
// them, or a seal's 184 lower-case hex digits.
bool IsWritableKey(const PuzzleKey& key);

// The key's one text form, three words: "D1 D2 D3" (each piece's digest), or
// "sealed FIELDS MESSAGE" (the message slot as SealedMessageHex writes it).
// tolvane-stamp --read prints it; the
// stamper and the check take it back.
std::string KeyText(const PuzzleKey& key);
// The writable key three words give, or nothing.
std::optional<PuzzleKey> ReadKeyText(std::span<const std::string> words);

// The sealed message slot as the key's text and a build's TOLVANE_SEALED_MESSAGE
// write it: 480 lower-case hex digits, four to a unit, high half first.
std::string SealedMessageHex(const MessageUnits& units);
std::optional<MessageUnits> ReadSealedMessageHex(std::string_view hex);

// The seal a sealed key describes, to open; nothing if its fields do not read.
std::optional<Seal> SealToOpen(const SealedBlocks& blocks);
