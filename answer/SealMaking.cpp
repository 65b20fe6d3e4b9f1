// SPDX-License-Identifier: MIT
// The author's side of a seal, apart from the check, so that no program
// carries it.
#include "answer/Sealed.h"
#include "basics/Wipe.h"

namespace {

// Makes a seal from an answer and a message, and writes its fields as hex. One MakeSeal derives
// the key and hands it to the other, which masks the message with the keystream and tags the
// result. SealFields must keep the order in which ReadSeal takes the fields.
constexpr char16_t kHexDigits[] = u"0123456789abcdef";

// Highest digit first, always eight digits: 10 becomes 0000000a.
void PutHex(Text& out, std::uint32_t value) {
  for (int shift = 28; shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
}

template <std::size_t N>
void PutHex(Text& out, const std::array<std::uint8_t, N>& bytes) {
  for (std::uint8_t byte : bytes) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
  }
}

}  // namespace

Seal MakeSeal(TextView answer, TextView message, const SealParameters& parameters,
              const SealSalt& salt) {
  SealKey key = DeriveSealKey(answer, parameters, salt);
  const Seal seal = MakeSeal(key, message, parameters, salt);
  WipeBytes(&key, sizeof key);
  return seal;
}

Seal MakeSeal(const SealKey& key, TextView message, const SealParameters& parameters,
              const SealSalt& salt) {
  Seal seal{parameters, salt, key.verifier, {}, {}};
  for (std::size_t i = 0; i < kMessageUnits; ++i) {
    // The filler is masked like text, so OpenSeal finds the message's end only after unmasking.
    const char16_t unit = i < message.size() ? message[i] : kWordsFiller;
    seal.sealedMessage[i] = unit ^ key.keystream[i];
  }
  // Taken over the masked units, so OpenSeal can check it before unmasking.
  seal.tag = SealMessageTag(seal.sealedMessage, key);
  return seal;
}

Text SealFields(const Seal& seal) {
  Text fields;
  PutHex(fields, seal.parameters.memoryKiB);
  PutHex(fields, seal.parameters.passes);
  PutHex(fields, seal.parameters.lanes);
  PutHex(fields, seal.salt);
  PutHex(fields, seal.verifier);
  PutHex(fields, seal.tag);
  return fields;
}
