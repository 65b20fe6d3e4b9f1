// SPDX-License-Identifier: MIT
// A sealed puzzle's check: Argon2id as built here against RFC 9106's own
// vector, the seal opening for its answer alone, the block's fields read
// back, and the limits a file's parameters are held to.
#include "answer/Sealed.h"

#include <argon2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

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
  EXPECT_EQ(Hex(tag.data(), tag.size()),
            "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659");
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
  } cases[] = {{{64, 1, 1}, u"Tolvane-Demo-15"},
               {{1000, 3, 1}, u"灯塔的钥匙藏在北边的石阶下面"},
               {{8, 2, 1}, u"x"}};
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
    std::array<std::uint8_t, kSealKeyBytes> out{};
    SealSalt salt = kSalt;
    const char* ad = kSealContext;
    argon2_context context{};
    context.out = out.data();
    context.outlen = out.size();
    context.pwd = password.data();
    context.pwdlen = static_cast<std::uint32_t>(2 * c.answer.size());
    context.salt = salt.data();
    context.saltlen = salt.size();
    context.ad = reinterpret_cast<std::uint8_t*>(const_cast<char*>(ad));
    context.adlen = sizeof kSealContext - 1;
    context.t_cost = c.parameters.passes;
    context.m_cost = c.parameters.memoryKiB;
    context.lanes = context.threads = 1;
    context.version = ARGON2_VERSION_13;
    ASSERT_EQ(argon2id_ctx(&context), ARGON2_OK);
    const SealKey key = derivation.Key();
    EXPECT_EQ(Hex(key.verifier.data(), key.verifier.size()), Hex(out.data(), kSealVerifierBytes));
    EXPECT_EQ(Hex(key.tagKey.data(), key.tagKey.size()),
              Hex(out.data() + kSealVerifierBytes, kSealTagBytes));
    const std::size_t stream = kSealVerifierBytes + kSealTagBytes;
    EXPECT_EQ(key.keystream[0], out[stream] | out[stream + 1] << 8);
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
  const std::optional<Seal> read = ReadSeal(fields, seal.sealedMessage);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->parameters, seal.parameters);
  EXPECT_EQ(read->salt, seal.salt);
  EXPECT_EQ(read->verifier, seal.verifier);
  EXPECT_EQ(read->tag, seal.tag);

  for (std::size_t at : {std::size_t{30}, kSealFieldUnits - 1}) {
    Text upper = fields;
    upper[at] = u'A';
    EXPECT_FALSE(ReadSeal(upper, seal.sealedMessage)) << "only lower-case hex, at " << at;
  }
  EXPECT_FALSE(ReadSeal(TextView(fields).substr(1), seal.sealedMessage));
}

// Someone who knows the message's text (every solver does) could XOR in
// another without the answer: the tag, keyed by the derivation, refuses it.
TEST(Seal, RefusesARewrittenMessage) {
  const Text message = u"Meet at the lighthouse";
  const Seal seal = MakeSeal(u"Tolvane-Demo-15", message, kQuick, kSalt);
  Seal rewritten = seal;
  const Text other = u"Meet at the harbour!!!";
  for (std::size_t i = 0; i < message.size(); ++i)
    rewritten.sealedMessage[i] ^= message[i] ^ other[i];
  EXPECT_THROW(OpenSealedAnswer(u"Tolvane-Demo-15", rewritten), Exception);
  Seal retagged = seal;
  retagged.tag[31] ^= 1;
  EXPECT_THROW(OpenSealedAnswer(u"Tolvane-Demo-15", retagged), Exception);
  // Another text is simply not the answer: no word of the tag.
  EXPECT_EQ(OpenSealedAnswer(u"Tolvane-Demo-16", rewritten), std::nullopt);
  EXPECT_EQ(OpenSealedAnswer(u"Tolvane-Demo-15", seal), message);
}

// The numbers docs/sealed-puzzles.md gives, which an independent Argon2id
// reproduces (seal_vector_test.py): the program's own seal is made of them.
TEST(Seal, MatchesTheDocumentedVector) {
  static constexpr char kDoc[] =
#include "sealed_doc.inc"
      ;
  std::istringstream doc(kDoc);
  std::map<std::string, std::string> vector;
  bool inVector = false;
  for (std::string line; std::getline(doc, line);) {
    if (line == "# worked vector")
      inVector = true;
    else if (line.rfind("```", 0) == 0)
      inVector = false;
    else if (inVector && line.find(": ") != std::string::npos) {
      vector[line.substr(0, line.find(": "))] = line.substr(line.find(": ") + 2);
    }
  }
  ASSERT_EQ(vector["associated data"], kSealContext);
  SealSalt salt;
  for (std::size_t i = 0; i < salt.size(); ++i)
    salt[i] = static_cast<std::uint8_t>(std::stoul(vector["salt"].substr(2 * i, 2), nullptr, 16));
  const SealParameters parameters{static_cast<std::uint32_t>(std::stoul(vector["memory KiB"])),
                                  static_cast<std::uint32_t>(std::stoul(vector["passes"])),
                                  static_cast<std::uint32_t>(std::stoul(vector["lanes"]))};
  auto ascii = [](const std::string& s) { return Text(s.begin(), s.end()); };
  const Seal seal = MakeSeal(ascii(vector["answer"]), ascii(vector["message"]), parameters, salt);
  EXPECT_EQ(SealFields(seal), ascii(vector["fields"]));
  std::string firstUnits;
  for (std::size_t i = 0; i < 4; ++i) {
    char unit[6];
    std::snprintf(unit, sizeof unit, i ? " %04x" : "%04x",
                  static_cast<unsigned>(seal.sealedMessage[i]));
    firstUnits += unit;
  }
  EXPECT_EQ(firstUnits, vector["sealed message, first units"]);
  EXPECT_EQ(OpenSealedAnswer(ascii(vector["answer"]), seal), ascii(vector["message"]));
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
