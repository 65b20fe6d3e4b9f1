// SPDX-License-Identifier: MIT
// SHA-256, for the checksums that go with the puzzle files and the author's
// page's own templates, held to what nobody here wrote: the NIST example
// vectors and OpenSSL.
#include "tools/core/Sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/OpenSslDigest.h"

namespace {

TEST(Sha256, NistExamples) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& [message, digest] : cases) {
    EXPECT_EQ(Sha256Hex(message), digest) << message.size();
  }
}

// Every length around the 64-byte block and its 56-byte padding edge.
TEST(Sha256, AgreesWithOpenSslAtEveryLengthUpTo200) {
  std::string bytes;
  for (int length = 0; length <= 200; ++length) {
    EXPECT_EQ(Sha256Hex(bytes), OpenSslDigestHex(bytes, EVP_sha256(), "%02x")) << length;
    bytes.push_back(static_cast<char>(length * 37 + 11));
  }
}

}  // namespace
