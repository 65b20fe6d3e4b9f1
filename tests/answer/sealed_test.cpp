// SPDX-License-Identifier: MIT
// A sealed puzzle's check: Argon2id as built here against RFC 9106's own
// vector, the seal opening for its answer alone, the block's fields read
// back, and the limits a file's parameters are held to.
#include <gtest/gtest.h>

#include <argon2.h>

#include <array>
#include <string>

#include "answer/Sealed.h"
#include "basics/Exception.h"

namespace {

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < count; ++i) (hex += digits[bytes[i] >> 4]) += digits[bytes[i] & 0xF];
  return hex;
}

// RFC 9106, section 5.3: Argon2id, version 0x13, four lanes (run one after
// another in this build), with a secret and associated data.
TEST(Argon2id, GivesTheRfcVector) {
  const RfcTag tag = Argon2idOfRfcVector();
  EXPECT_EQ(Hex(tag.data(), tag.size()), "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659");
  // The program's start-up check holds it to the same tag.
  EXPECT_TRUE(Argon2idGivesRfcVector());
}

// Small parameters: what is tested is the seal, not the cost.
constexpr SealParameters kQuick{64, 1, 1};
const SealSalt kSalt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TEST(Seal, OpensForItsAnswerAlone) {
  struct Case {
    const char* name;
    TextView answer, other;
  };
  const Case cases[] = {
      {"ascii", u"Tolvane-Demo-15", u"Tolvane-Demo-16"},
      {"case matters", u"Tolvane-Demo-15", u"tolvane-Demo-15"},
      // Nothing is folded: another all-Chinese text does not open it, as it
      // would match the pieces kind's fifteen '?'.
      {"all chinese", u"灯塔的钥匙藏在北边的石阶下面", u"灯塔的钥匙藏在南边的石阶下面"},
      {"a surrogate pair", u"\U0001F511key-to-the-sea", u"\U0001F512key-to-the-sea"},
  };
  const Text message = u"Next clue: the lighthouse key is 4417\n灯塔";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Seal seal = MakeSeal(c.answer, message, kQuick, kSalt);
    EXPECT_EQ(OpenSealedAnswer(c.answer, seal), message);
    EXPECT_EQ(OpenSealedAnswer(c.other, seal), std::nullopt);
  }
}

TEST(Seal, HidesTheMessageAndDependsOnSaltAndParameters) {
  const Text message = u"Next clue: the lighthouse key is 4417";
  const Seal seal = MakeSeal(u"Tolvane-Demo-15", message, kQuick, kSalt);
  const Text sealed(seal.sealedMessage.begin(), seal.sealedMessage.end());
  EXPECT_EQ(sealed.find(u"lighthouse"), Text::npos);
  EXPECT_EQ(sealed.find(u"\uFFFF\uFFFF"), Text::npos) << "the text's end shows through";

  SealSalt otherSalt = kSalt;
  otherSalt[15] ^= 1;
  EXPECT_NE(MakeSeal(u"Tolvane-Demo-15", message, kQuick, otherSalt).verifier, seal.verifier);
  EXPECT_NE(MakeSeal(u"Tolvane-Demo-15", message, {64, 2, 1}, kSalt).verifier, seal.verifier);
  Seal moved = seal;
  moved.parameters.passes = 2;
  EXPECT_EQ(OpenSealedAnswer(u"Tolvane-Demo-15", moved), std::nullopt);
}

// The derivation runs the library's steps itself, a slice at a time: the
// library's own one call is the oracle, for the same password (the units in
// UTF-16LE), salt, associated data and output.
TEST(SealDerivation, GivesTheLibrarysArgon2idInPassesTimesFourSteps) {
  const struct {
    SealParameters parameters;
    TextView answer;
  } cases[] = {{{64, 1, 1}, u"Tolvane-Demo-15"}, {{1000, 3, 1}, u"灯塔的钥匙藏在北边的石阶下面"}, {{8, 2, 1}, u"x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.memoryKiB);
    SealDerivation derivation(c.answer, c.parameters, kSalt);
    std::uint32_t steps = 1;
    while (derivation.Step()) ++steps;
    EXPECT_EQ(steps, 4 * c.parameters.passes);
    EXPECT_FALSE(derivation.Step()) << "done stays done";

    std::array<std::uint8_t, 2 * 15> password{};
    for (std::size_t i = 0; i < c.answer.size(); ++i) {
      password[2 * i] = static_cast<std::uint8_t>(c.answer[i] & 0xFF);
      password[2 * i + 1] = static_cast<std::uint8_t>(c.answer[i] >> 8);
    }
    std::array<std::uint8_t, kSealVerifierBytes + 2 * kMessageUnits> out{};
    SealSalt salt = kSalt;
    static const char ad[] = "sealed 15-unit puzzle answer, v1";
    argon2_context context{};
    context.out = out.data();
    context.outlen = out.size();
    context.pwd = password.data();
    context.pwdlen = static_cast<std::uint32_t>(2 * c.answer.size());
    context.salt = salt.data();
    context.saltlen = salt.size();
    context.ad = reinterpret_cast<std::uint8_t*>(const_cast<char*>(ad));
    context.adlen = sizeof ad - 1;
    context.t_cost = c.parameters.passes;
    context.m_cost = c.parameters.memoryKiB;
    context.lanes = context.threads = 1;
    context.version = ARGON2_VERSION_13;
    ASSERT_EQ(argon2id_ctx(&context), ARGON2_OK);
    const SealKey key = derivation.Key();
    EXPECT_EQ(Hex(key.verifier.data(), key.verifier.size()), Hex(out.data(), kSealVerifierBytes));
    EXPECT_EQ(key.keystream[0], out[kSealVerifierBytes] | out[kSealVerifierBytes + 1] << 8);
    EXPECT_EQ(key.keystream[kMessageUnits - 1], out[out.size() - 2] | out[out.size() - 1] << 8);
  }
  // Dropped half done, as a check for a text since changed is: its memory
  // goes back (the sanitizers' run would report it lost).
  SealDerivation dropped(u"Tolvane-Demo-15", {19456, 2, 1}, kSalt);
  EXPECT_TRUE(dropped.Step());
}

TEST(Seal, FieldsReadBack) {
  const Seal seal = MakeSeal(u"Tolvane-Demo-15", u"m", {4096, 2, 1}, kSalt);
  const Text fields = SealFields(seal);
  ASSERT_EQ(fields.size(), kSealFieldUnits);
  EXPECT_EQ(fields.substr(0, 24), u"000010000000000200000001");
  const std::optional<Seal> read = ReadSeal(kSealedKind, fields, seal.sealedMessage);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->parameters, seal.parameters);
  EXPECT_EQ(read->salt, seal.salt);
  EXPECT_EQ(read->verifier, seal.verifier);

  Text upper = fields;
  upper[30] = u'A';
  EXPECT_FALSE(ReadSeal(kSealedKind, upper, seal.sealedMessage)) << "only lower-case hex";
  EXPECT_FALSE(ReadSeal(kPiecesKind, fields, seal.sealedMessage));
}

TEST(Seal, RefusesWhatNoPuzzleShouldAsk) {
  struct Case {
    SealParameters parameters;
    bool refused;
  };
  const Case cases[] = {
      {{19456, 2, 1}, false},
      {{256 * 1024, 10, 1}, false},
      {{4u * 1024 * 1024, 2, 1}, true},  // 4 GiB
      {{256 * 1024 + 1, 2, 1}, true},
      {{19456, 11, 1}, true},
      {{19456, 0, 1}, true},
      {{19456, 2, 4}, true},
      {{4, 2, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.parameters.memoryKiB << " KiB, t=" << c.parameters.passes
                                    << ", p=" << c.parameters.lanes);
    EXPECT_EQ(RefusedParameters(c.parameters).has_value(), c.refused);
  }
  // Refused before the work area is asked for: 4 GiB would not fit a 32-bit
  // program at all.
  try {
    DeriveSealKey(u"Tolvane-Demo-15", {4u * 1024 * 1024, 2, 1}, kSalt);
    FAIL() << "4 GiB was not refused";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("256 MiB"), std::string::npos) << e.what();
  }
}

TEST(Seal, TheDemoIsOfThePiecesKind) { EXPECT_FALSE(BuiltInSeal().has_value()); }

}  // namespace
