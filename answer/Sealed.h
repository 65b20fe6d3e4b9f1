// SPDX-License-Identifier: MIT
// A sealed puzzle's check. Its files hold no digest of any piece: they hold
// Argon2id (RFC 9106, version 0x13) of the whole answer as typed, its 15
// UTF-16 units in UTF-16LE, unfolded, with a salt of the puzzle's own and
// the project's context as associated data. Argon2id gives more than the
// verifier: a key for the message's tag, then a keystream over the message
// slot, so the success message is read only by someone who typed the answer,
// and a message rewritten by someone who knows its text is refused. Each
// guess costs a searcher the memory and passes the file names.
// docs/sealed-puzzles.md writes the construction out, with a worked vector.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "answer/PuzzleWords.h"
#include "answer/SealBlock.h"
#include "basics/Text.h"

struct SealParameters {
  std::uint32_t memoryKiB = 19456;  // OWASP's least for one lane: 19 MiB, two passes
  std::uint32_t passes = 2;
  std::uint32_t lanes = 1;
  bool operator==(const SealParameters&) const = default;
};

// What a file may ask of the machine that opens it.
inline constexpr std::uint32_t kMostSealMemoryKiB = 256 * 1024;
inline constexpr std::uint32_t kMostSealPasses = 10;

// Why a program does not run these parameters, in a sentence; nothing if it
// does. Asked before anything is allocated.
std::optional<std::string_view> RefusedParameters(const SealParameters& parameters);

using SealSalt = std::array<std::uint8_t, kSealSaltBytes>;
using SealVerifier = std::array<std::uint8_t, kSealVerifierBytes>;
using SealTag = std::array<std::uint8_t, kSealTagBytes>;
using MessageUnits = std::array<char16_t, kMessageUnits>;

struct Seal {
  SealParameters parameters;
  SealSalt salt{};
  SealVerifier verifier{};
  SealTag tag{};                 // keyed BLAKE2b of the sealed message slot
  MessageUnits sealedMessage{};  // the message slot as it lies in the file
};

// What Argon2id gives for one text: the verifier, the tag's key, then one
// keystream unit for each unit of the message slot.
struct SealKey {
  SealVerifier verifier{};
  std::array<std::uint8_t, kSealTagBytes> tagKey{};
  MessageUnits keystream{};
};
inline constexpr std::size_t kSealKeyBytes = kSealVerifierBytes + kSealTagBytes + 2 * kMessageUnits;

// The associated data of every sealed puzzle.
inline constexpr char kSealContext[] = "sealed 15-unit puzzle answer, format 2";

// Argon2id of `answer` under the parameters and salt. Throws Exception if the
// parameters are refused or the work area cannot be had.
SealKey DeriveSealKey(TextView answer, const SealParameters& parameters, const SealSalt& salt);

// The same, a slice of one pass at a time (a quarter of the memory; eight
// steps at two passes): a program with no thread to give it draws between
// the steps. The work area is allocated as it starts, once, and wiped and
// given back when it ends or is dropped half done.
class SealDerivation {
 public:
  // Throws Exception as DeriveSealKey does.
  SealDerivation(TextView answer, const SealParameters& parameters, const SealSalt& salt);
  ~SealDerivation();
  SealDerivation(const SealDerivation&) = delete;
  SealDerivation& operator=(const SealDerivation&) = delete;

  // Fills the next slice; false once the last is filled and the key made.
  bool Step();
  // The key, once Step has said it is done.
  SealKey Key() const;

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

// The tag of a sealed message slot: BLAKE2b-256 of its units in UTF-16LE,
// keyed with the key's tag key.
SealTag SealMessageTag(const MessageUnits& sealedMessage, const SealKey& key);

// The message, if `key` is the answer's. Throws Exception if it is, but the
// message slot is not the one sealed under it (the file was changed).
std::optional<Text> OpenSeal(const Seal& seal, const SealKey& key);

// The check of a sealed puzzle: the message for the answer, nothing for any
// other text; throws as OpenSeal does. Takes a fraction of a second: never
// on a window's thread.
std::optional<Text> OpenSealedAnswer(TextView text, const Seal& seal);

// For the author's tools: the seal of `message` under `answer`, or under the
// key already derived from it with these parameters and salt.
Seal MakeSeal(TextView answer, TextView message, const SealParameters& parameters,
              const SealSalt& salt);
Seal MakeSeal(const SealKey& key, TextView message, const SealParameters& parameters,
              const SealSalt& salt);

// The block's fields as they lie in it: parameters, salt, verifier and tag
// in hex.
Text SealFields(const Seal& seal);
// The seal a block's fields describe, with the message slot's units; nothing
// if they do not read.
std::optional<Seal> ReadSeal(TextView fields, const MessageUnits& message);

// The program's own seal: nothing for a puzzle of the pieces kind. Throws
// Exception for a seal that does not read or asks too much.
std::optional<Seal> BuiltInSeal();

// Whether the program's puzzle is sealed, asked once at start-up. For a
// sealed one, Argon2id is first run on RFC 9106's vector (section 5.3, well
// under a millisecond): a build whose Argon2id is wrong would otherwise turn
// every answer away without a word. Throws Exception as BuiltInSeal does, and
// for a wrong vector.
bool ThisPuzzleIsSealed();

// RFC 9106, section 5.3 (four lanes, run one after another here, with a
// secret and associated data): the tag this build gives (zeros if the
// library refuses), and whether it is the RFC's.
using RfcTag = std::array<std::uint8_t, 32>;
RfcTag Argon2idOfRfcVector();
bool Argon2idGivesRfcVector();
