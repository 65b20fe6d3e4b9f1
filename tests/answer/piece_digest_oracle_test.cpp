// SPDX-License-Identifier: MIT
// PieceDigest against an MD5 nobody here wrote (OpenSSL's libcrypto), over
// random texts drawn from the kinds of units a solver can type or paste.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "answer/PieceDigest.h"
#include "tests/support/OpenSslDigest.h"

namespace {

const char16_t kUnitPool[] = {u'a',   u'Z',   u'0',   u'?',   u' ',   u'-',   0x7F,
                              0x80,   0xE9,   0xFF,   0x4E2D, 0xFF01, 0xFF15, 0xD83D,
                              0xDE00, 0xDBFF, 0xDC00, 0xFFFF, 0x0000, 0x200F};

TEST(PieceDigestOracle, AgreesWithOpenSslOnRandomTexts) {
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> unitIndex(0, std::size(kUnitPool) - 1);
  std::uniform_int_distribution<int> anyUnit(0, 0xFFFF);
  std::uniform_int_distribution<std::size_t> length(0, 140);
  for (int round = 0; round < 20000; ++round) {
    Text text(length(random), u'\0');
    for (char16_t& unit : text) {
      unit = round % 4 == 0 ? static_cast<char16_t>(anyUnit(random)) : kUnitPool[unitIndex(random)];
    }
    const Text ours = PieceDigest(text);
    ASSERT_EQ(std::string(ours.begin(), ours.end()), OpenSslPieceDigest(text))
        << "round " << round << ", length " << text.size() << ", seed " << seed;
  }
}

}  // namespace
