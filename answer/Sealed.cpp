// SPDX-License-Identifier: MIT
#include "answer/Sealed.h"

#include <argon2.h>
extern "C" {
#include <blake2/blake2.h>
#include <core.h>
}

#include <algorithm>

#include "basics/Exception.h"
#include "basics/Wipe.h"

namespace {

// Checks an answer against a sealed puzzle and recovers its success message. BuiltInSeal reads the
// seal from the program's blocks; SealDerivation runs Argon2id over the answer in slices, and its
// output is split into a verifier, a tag key and a keystream. OpenSeal compares the verifier, then
// the message's tag, and only then unmasks the message. A derivation must be stepped until Step
// returns false before Key is read, as DeriveSealKey does.
constexpr const char* kRefused =
    "This puzzle cannot be checked: it asks for more than 256 MiB of memory, more than 10 passes "
    "or more than one lane.";

// Lower case only, as SealFields writes it; -1 marks a unit that is no digit, upper-case A-F
// included.
int HexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  return -1;
}

// Reads hex digits from `fields` at `at`, moving on; false on a unit that is
// none.
bool TakeHex(TextView fields, std::size_t& at, std::uint8_t* bytes, std::size_t count) {
  // There is no bounds check here: the caller must know that 2 * count units remain, which
  // ReadSeal ensures by testing the whole length first.
  for (std::size_t i = 0; i < count; ++i, at += 2) {
    const int high = HexValue(fields[at]), low = HexValue(fields[at + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

// Every byte compared, whatever the first difference.
template <std::size_t N>
bool SameBytes(const std::array<std::uint8_t, N>& a, const std::array<std::uint8_t, N>& b) {
  // Differences are gathered with OR, so the time taken does not tell where the first one lies.
  std::uint8_t difference = 0;
  for (std::size_t i = 0; i < N; ++i)
    difference = static_cast<std::uint8_t>(difference | (a[i] ^ b[i]));
  return difference == 0;
}

bool TakeNumber(TextView fields, std::size_t& at, std::uint32_t& value) {
  std::uint8_t bytes[4];
  if (!TakeHex(fields, at, bytes, 4)) return false;
  // Most significant byte first, matching PutHex: 00010000 reads as 65536.
  value = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
          std::uint32_t{bytes[2]} << 8 | bytes[3];
  return true;
}

}  // namespace

std::optional<std::string_view> RefusedParameters(const SealParameters& p) {
  // An empty result means the parameters are accepted. The lane count is tested first, so the
  // memory floor below is that of a single lane.
  if (p.lanes != 1) return "the puzzle asks for more than one lane, and this program runs one";
  if (p.passes < 1 || p.passes > kMostSealPasses)
    return "the puzzle asks for 0 or more than 10 passes";
  // Argon2 needs at least 8 blocks of 1 KiB for each lane.
  if (p.memoryKiB < 8 || p.memoryKiB > kMostSealMemoryKiB) {
    return "the puzzle asks for more than 256 MiB of memory (or less than 8 KiB)";
  }
  return std::nullopt;
}

// What a derivation keeps between its steps: its inputs, which the library
// reads through the context, the memory it fills, and where it is.
struct SealDerivation::Work {
  // Room for 64 UTF-16 units of two bytes each.
  std::array<std::uint8_t, 2 * 64> password{};
  SealSalt salt{};
  std::array<std::uint8_t, kSealKeyBytes> out{};
  argon2_context context{};
  argon2_instance_t instance{};
  std::uint32_t pass = 0, slice = 0;  // the next slice; pass == passes once done

  // Memory is still set here if the derivation was dropped before its last step. This also runs
  // when the constructor throws, since work_ is complete by then.
  ~Work() {
    if (instance.memory) {
      free_memory(&context, reinterpret_cast<std::uint8_t*>(instance.memory),
                  instance.memory_blocks, sizeof(block));
    }
    Wipe(password);
    Wipe(out);
  }
};

// The library's own Argon2id (argon2_ctx) in its steps: the inputs checked,
// the memory's size set, the first blocks made; then a slice at a time.
SealDerivation::SealDerivation(TextView answer, const SealParameters& parameters,
                               const SealSalt& salt)
    : work_(std::make_unique<Work>()) {
  // Refused before the library is asked for any memory, so a seal's numbers cannot demand more
  // than the limits.
  if (RefusedParameters(parameters)) throw Exception(kRefused);
  Work& w = *work_;
  // The password is the answer's units as typed, in UTF-16LE.
  const std::size_t units = std::min(answer.size(), w.password.size() / 2);
  // Split by hand, low byte first, so the bytes hashed do not depend on the host: u'A' gives 41
  // 00.
  for (std::size_t i = 0; i < units; ++i) {
    w.password[2 * i] = static_cast<std::uint8_t>(answer[i] & 0xFF);
    w.password[2 * i + 1] = static_cast<std::uint8_t>(answer[i] >> 8);
  }
  // Copied because the context keeps a pointer to it. The context points into Work itself, so Work
  // must stay at one address while the derivation lives.
  w.salt = salt;
  argon2_context& c = w.context;
  c.out = w.out.data();
  c.outlen = static_cast<std::uint32_t>(w.out.size());
  c.pwd = w.password.data();
  c.pwdlen = static_cast<std::uint32_t>(2 * units);
  c.salt = w.salt.data();
  c.saltlen = static_cast<std::uint32_t>(w.salt.size());
  c.ad = reinterpret_cast<std::uint8_t*>(const_cast<char*>(kSealContext));
  c.adlen = sizeof kSealContext - 1;
  c.t_cost = parameters.passes;
  c.m_cost = parameters.memoryKiB;
  c.lanes = parameters.lanes;
  c.threads = 1;
  c.version = ARGON2_VERSION_13;
  // Lets the library wipe the password buffer once it has hashed it; that buffer is Work's own
  // copy, not the caller's text.
  c.flags = ARGON2_FLAG_CLEAR_PASSWORD;
  int result = validate_inputs(&c);
  if (result == ARGON2_OK) {
    // Memory is rounded down to whole segments, four slices to a lane: with one lane, 10 KiB gives
    // segments of 2 blocks and 8 blocks in all. These sums must match argon2_ctx's, or the output
    // would differ from standard Argon2id.
    const std::uint32_t segment =
        std::max(c.m_cost, 2 * ARGON2_SYNC_POINTS * c.lanes) / (c.lanes * ARGON2_SYNC_POINTS);
    argon2_instance_t& i = w.instance;
    i.version = c.version;
    i.passes = c.t_cost;
    i.memory_blocks = segment * c.lanes * ARGON2_SYNC_POINTS;
    i.segment_length = segment;
    i.lane_length = segment * ARGON2_SYNC_POINTS;
    i.lanes = c.lanes;
    i.threads = 1;
    i.type = Argon2_id;
    // Allocates the memory, hashes the inputs and fills the first blocks of each lane.
    result = initialize(&i, &c);
  }
  if (result != ARGON2_OK) {
    throw Exception(result == ARGON2_MEMORY_ALLOCATION_ERROR
                        ? "There is not enough memory to check this puzzle's answer."
                        : "This puzzle's answer could not be checked.");
  }
}

// Defined here, where Work is a complete type, as unique_ptr needs in order to delete it.
SealDerivation::~SealDerivation() = default;

bool SealDerivation::Step() {
  Work& w = *work_;
  // Calling again after the end is harmless: the output is already final.
  if (w.pass == w.instance.passes) return false;
  for (std::uint32_t lane = 0; lane < w.instance.lanes; ++lane) {
    fill_segment(&w.instance, {w.pass, lane, static_cast<std::uint8_t>(w.slice), 0});
  }
  // Slices must run in order, as each builds on blocks from earlier ones. With 3 passes there are
  // 12 steps: eleven return true and the twelfth finishes and returns false.
  if (++w.slice == ARGON2_SYNC_POINTS) w.slice = 0, ++w.pass;
  if (w.pass < w.instance.passes) return true;
  finalize(&w.context, &w.instance);  // the tag, and the memory wiped and freed
  // Keeps ~Work from freeing the same memory a second time.
  w.instance.memory = nullptr;
  return false;
}

SealKey SealDerivation::Key() const {
  const Work& w = *work_;
  SealKey key;
  // The output is cut in a fixed order: bytes 0-31 are the verifier, 32-63 the tag key, and the
  // keystream starts at 64, two bytes a unit, low byte first. Changing this order would make
  // existing seals unreadable.
  std::copy_n(w.out.begin(), kSealVerifierBytes, key.verifier.begin());
  std::copy_n(w.out.begin() + kSealVerifierBytes, kSealTagBytes, key.tagKey.begin());
  for (std::size_t i = 0; i < kMessageUnits; ++i) {
    const std::size_t at = kSealVerifierBytes + kSealTagBytes + 2 * i;
    key.keystream[i] = static_cast<char16_t>(w.out[at] | w.out[at + 1] << 8);
  }
  return key;
}

SealKey DeriveSealKey(TextView answer, const SealParameters& parameters, const SealSalt& salt) {
  SealDerivation derivation(answer, parameters, salt);
  while (derivation.Step()) {
  }
  return derivation.Key();
}

SealTag SealMessageTag(const MessageUnits& sealedMessage, const SealKey& key) {
  // The units are laid out low byte first, so the tag is the same whatever the host's byte order.
  std::array<std::uint8_t, 2 * kMessageUnits> bytes;
  for (std::size_t i = 0; i < kMessageUnits; ++i) {
    bytes[2 * i] = static_cast<std::uint8_t>(sealedMessage[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(sealedMessage[i] >> 8);
  }
  SealTag tag{};
  // BLAKE2b in its keyed form: without the tag key, which comes from the answer, the tag cannot be
  // recomputed for another message.
  if (blake2b(tag.data(), tag.size(), bytes.data(), bytes.size(), key.tagKey.data(),
              key.tagKey.size()) != 0) {
    throw Exception("This puzzle's answer could not be checked.");
  }
  return tag;
}

std::optional<Text> OpenSeal(const Seal& seal, const SealKey& key) {
  // No value means a wrong answer. This must come before the tag test, which a wrong answer's key
  // would fail too, reporting a changed file instead.
  if (!SameBytes(seal.verifier, key.verifier)) return std::nullopt;
  if (!SameBytes(seal.tag, SealMessageTag(seal.sealedMessage, key))) {
    throw Exception(
        "This puzzle's file has been changed: its success message is not the one its author "
        "sealed.");
  }
  Text message;
  for (std::size_t i = 0; i < kMessageUnits; ++i) {
    const char16_t unit = seal.sealedMessage[i] ^ key.keystream[i];
    // A message that fills all 120 units has no filler, and the loop's bound ends it.
    if (unit == kWordsFiller) break;
    message += unit;
  }
  return message;
}

std::optional<Text> OpenSealedAnswer(TextView text, const Seal& seal) {
  return OpenSeal(seal, DeriveSealKey(text, seal.parameters, seal.salt));
}

std::optional<Seal> ReadSeal(TextView fields, const MessageUnits& message) {
  // Three numbers of 8 digits and 80 bytes of two digits make 184 units. Only the form is judged
  // here; the parameters' limits are left to RefusedParameters.
  if (fields.size() != kSealFieldUnits) return std::nullopt;
  Seal seal;
  std::size_t at = 0;
  if (!TakeNumber(fields, at, seal.parameters.memoryKiB) ||
      !TakeNumber(fields, at, seal.parameters.passes) ||
      !TakeNumber(fields, at, seal.parameters.lanes) ||
      !TakeHex(fields, at, seal.salt.data(), seal.salt.size()) ||
      !TakeHex(fields, at, seal.verifier.data(), seal.verifier.size()) ||
      !TakeHex(fields, at, seal.tag.data(), seal.tag.size())) {
    return std::nullopt;
  }
  seal.sealedMessage = message;
  return seal;
}

std::optional<Seal> BuiltInSeal() {
  const SealBlock& stamped = *kSealBlockAddress;
  const WordsBlock& words = *kWordsBlockAddress;
  MessageUnits message;
  std::copy_n(words.message, kMessageUnits, message.begin());
  const TextView kind(stamped.kind, kSealKindUnits);
  // Tested before the kind and fields, whose places depend on the layout's version.
  if (TextView(stamped.version, kSealVersionUnits) != TextView(kSealVersion)) {
    throw Exception(
        "This puzzle's file is damaged: its seal is of a format this program does not read.");
  }
  // No value means a puzzle of the pieces kind, and its fields are not read. Every other failure
  // throws, so a damaged seal is not taken for a pieces puzzle.
  if (kind == TextView(kPiecesKind)) return std::nullopt;
  std::optional<Seal> seal = kind == TextView(kSealedKind)
                                 ? ReadSeal(TextView(stamped.fields, kSealFieldUnits), message)
                                 : std::nullopt;
  if (!seal) throw Exception("This puzzle's file is damaged: its seal does not read.");
  // Checked here as well as in SealDerivation, so the refusal comes on reading the seal, before an
  // answer is derived.
  if (RefusedParameters(seal->parameters)) throw Exception(kRefused);
  return seal;
}

RfcTag Argon2idOfRfcVector() {
  std::array<std::uint8_t, 32> password;
  RfcTag out{};
  std::array<std::uint8_t, 16> salt;
  std::array<std::uint8_t, 8> secret;
  std::array<std::uint8_t, 12> ad;
  // The inputs of RFC 9106's Argon2id test vector. It uses four lanes, which RefusedParameters
  // would refuse, so the library is called directly.
  password.fill(0x01), salt.fill(0x02), secret.fill(0x03), ad.fill(0x04);
  argon2_context context{};
  context.out = out.data();
  context.outlen = out.size();
  context.pwd = password.data();
  context.pwdlen = password.size();
  context.salt = salt.data();
  context.saltlen = salt.size();
  context.secret = secret.data();
  context.secretlen = secret.size();
  context.ad = ad.data();
  context.adlen = ad.size();
  context.t_cost = 3;
  context.m_cost = 32;
  context.lanes = 4;
  context.threads = 1;
  context.version = ARGON2_VERSION_13;
  // Zeros differ from the expected tag, so a failed call counts as a wrong result.
  if (argon2id_ctx(&context) != ARGON2_OK) out.fill(0);
  return out;
}

bool Argon2idGivesRfcVector() {
  static constexpr RfcTag kTag = {0x0d, 0x64, 0x0d, 0xf5, 0x8d, 0x78, 0x76, 0x6c, 0x08, 0xc0, 0x37,
                                  0xa3, 0x4a, 0x8b, 0x53, 0xc9, 0xd0, 0x1e, 0xf0, 0x45, 0x2d, 0x75,
                                  0xb6, 0x5e, 0xb5, 0x25, 0x20, 0xe9, 0x6b, 0x01, 0xe6, 0x59};
  return Argon2idOfRfcVector() == kTag;
}

bool ThisPuzzleIsSealed() {
  // A pieces puzzle returns before the self-test, as its check does not use Argon2id.
  if (!BuiltInSeal()) return false;
  if (!Argon2idGivesRfcVector()) {
    throw Exception(
        "This program cannot check its puzzle's answer: its Argon2id gives a wrong result.");
  }
  return true;
}
