// SPDX-License-Identifier: MIT
// MD5 against the test suite of RFC 1321 (appendix A.5), and the incremental
// form against the one-shot form across every block boundary.
#include "answer/Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answer/PieceDigest.h"

namespace {

// A view, not a copy: the characters must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Hex(const Md5Digest& digest) {
  const HexDigest hex = HexUpper(digest);
  return std::string(hex.begin(), hex.end());
}

struct Vector {
  const char* message;
  const char* digest;
};

// Digests are in upper case to match HexUpper. The 62-byte message leaves no room in its block for
// the padding byte and the 8-byte length, so it needs a second block; the 80-byte one spans two by
// itself.
const Vector kRfc1321Suite[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"1234567890123456789012345678901234567890"
     "1234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

// The quotes keep the empty message visible in a failure.
void PrintTo(const Vector& v, std::ostream* os) { *os << '"' << v.message << '"'; }

class Rfc1321Suite : public testing::TestWithParam<Vector> {};

TEST_P(Rfc1321Suite, OneShotGivesTheRfcDigest) {
  EXPECT_EQ(Hex(Md5(Bytes(GetParam().message))), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(AppendixA5, Rfc1321Suite, testing::ValuesIn(kRfc1321Suite));

// Splits around 55, 56 and 64 bytes are where padding and buffering go wrong.
TEST(Md5Context, AnySplitOfTheInputGivesTheOneShotDigest) {
  std::string message;
  // Seven is odd, so the 200 bytes all differ modulo 256, and a byte lost, repeated or moved
  // changes the digest.
  for (int i = 0; i < 200; ++i) message.push_back(static_cast<char>(i * 7 + 3));
  for (std::size_t length = 0; length <= message.size(); ++length) {
    const std::string_view whole(message.data(), length);
    const Md5Digest expected = Md5(Bytes(whole));
    // Both ends are included, so one of the two updates is empty at split 0 and at split ==
    // length.
    for (std::size_t split = 0; split <= length; ++split) {
      Md5Context context;
      context.Update(Bytes(whole.substr(0, split)));
      context.Update(Bytes(whole.substr(split)));
      ASSERT_EQ(context.Final(), expected) << "length " << length << ", split at " << split;
    }
  }
}

TEST(Md5Context, MillionLettersInOddChunks) {
  // Digest printed by coreutils md5sum.
  const std::string chunk(997, 'a');
  Md5Context context;
  std::size_t fed = 0;
  while (fed < 1000000) {
    // 1003 full chunks make 999,991 bytes, and the last round feeds the remaining 9. Each chunk
    // shifts the position within a 64-byte block by 37, so updates begin at every offset.
    const std::size_t n = std::min(chunk.size(), 1000000 - fed);
    context.Update(Bytes(std::string_view(chunk).substr(0, n)));
    fed += n;
  }
  EXPECT_EQ(Hex(context.Final()), "7707D6AE4E027C70EEA2A935C2296F21");
}

}  // namespace
