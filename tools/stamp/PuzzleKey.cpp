// SPDX-License-Identifier: MIT
#include "tools/stamp/PuzzleKey.h"

#include "answer/DigestBlock.h"
#include "answer/SealBlock.h"
#include "tools/core/Hex.h"

namespace {

constexpr std::string_view kSealedWord = "sealed";

// The block's first digest is in upper case, the others in lower case.
HexLetters CaseAt(std::size_t i) {
  return i < kDigestLength ? HexLetters::kUpper : HexLetters::kLower;
}

}  // namespace

bool AreBlockDigests(std::string_view digits) {
  if (digits.size() != kDigestBlockDigits) return false;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (!IsHexDigit(digits[i], CaseAt(i))) return false;
  }
  return true;
}

std::vector<std::string> EachDigest(const PieceDigests& pieces) {
  const std::string& d = pieces.digits;
  return {d.substr(0, kDigestLength), d.substr(kDigestLength, kDigestLength),
          d.substr(2 * kDigestLength)};
}

std::string BlockDigits(const PuzzleKey& key) {
  if (const auto* pieces = std::get_if<PieceDigests>(&key)) return pieces->digits;
  return std::string(kDigestBlockDigits, '0');
}

bool IsWritableKey(const PuzzleKey& key) {
  if (const auto* pieces = std::get_if<PieceDigests>(&key)) return AreBlockDigests(pieces->digits);
  const std::string& fields = std::get<SealedBlocks>(key).fields;
  return fields.size() == kSealFieldUnits && IsHex(fields, HexLetters::kLower);
}

std::string KeyText(const PuzzleKey& key) {
  if (const auto* pieces = std::get_if<PieceDigests>(&key)) {
    const std::vector<std::string> digests = EachDigest(*pieces);
    return digests[0] + ' ' + digests[1] + ' ' + digests[2];
  }
  const auto& sealed = std::get<SealedBlocks>(key);
  return std::string(kSealedWord) + ' ' + sealed.fields + ' ' + SealedMessageHex(sealed.message);
}

std::optional<PuzzleKey> ReadKeyText(std::span<const std::string> words) {
  if (words.size() != 3) return std::nullopt;
  PuzzleKey key;
  if (words[0] == kSealedWord) {
    const std::optional<MessageUnits> message = ReadSealedMessageHex(words[2]);
    if (!message) return std::nullopt;
    key = SealedBlocks{words[1], *message};
  } else {
    key = PieceDigests{words[0] + words[1] + words[2]};
    // Each digest on its own: "D1 D2 D3" cut anywhere else is no key.
    for (const std::string& word : words) {
      if (word.size() != kDigestLength) return std::nullopt;
    }
  }
  if (!IsWritableKey(key)) return std::nullopt;
  return key;
}

std::string SealedMessageHex(const MessageUnits& units) {
  std::string bytes;
  for (char16_t unit : units) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return LowerHex(bytes);
}

std::optional<MessageUnits> ReadSealedMessageHex(std::string_view hex) {
  if (hex.size() != 4 * kMessageUnits || !IsHex(hex, HexLetters::kLower)) return std::nullopt;
  const std::optional<std::string> bytes = DecodeHex(hex);
  if (!bytes) return std::nullopt;
  MessageUnits units;
  for (std::size_t i = 0; i < kMessageUnits; ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>((*bytes)[2 * i]) << 8 |
                                     static_cast<unsigned char>((*bytes)[2 * i + 1]));
  }
  return units;
}

std::optional<Seal> SealToOpen(const SealedBlocks& blocks) {
  return ReadSeal(Text(blocks.fields.begin(), blocks.fields.end()), blocks.message);
}
