// SPDX-License-Identifier: MIT
// libFuzzer target: any UTF-16 text (the input bytes read as little-endian
// code units) through PieceDigest and AnswerMatches, each checked against a
// plain reference: OpenSSL's MD5 over the folded bytes, and the check's rule
// written out step by step.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "answer/AnswerCheck.h"
#include "answer/PieceDigest.h"
#include "tests/support/OpenSslDigest.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

bool ReferenceMatches(TextView text, const std::string& e1, const std::string& e2,
                      const std::string& e3) {
  if (text.size() != 15) return false;
  return OpenSslPieceDigest(text.substr(0, 7)) == e1 &&
         Lower(OpenSslPieceDigest(text.substr(7, 4))) == e2 &&
         Lower(OpenSslPieceDigest(text.substr(11, 4))) == e3;
}

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "disagreement: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  const Text digest = PieceDigest(text);
  Require(std::string(digest.begin(), digest.end()) == OpenSslPieceDigest(text), "PieceDigest");

  // Against the demo puzzle, and against a puzzle made from this very text
  // with its last unit changed, so that both verdicts come up.
  const std::string demo[3] = {"349CC83A8280FFCAAB4ADC0CF19BBAF1",
                               "cc5c83d72ddbdf877eb9bedd3539ed31",
                               "7a0aaac919208e9a38193dec22feeb14"};
  Text other = text;
  other.resize(15, u'x');
  if (size > 0) other[14] = static_cast<char16_t>(other[14] ^ (data[0] & 1));
  const std::string own[3] = {OpenSslPieceDigest(TextView(other).substr(0, 7)),
                              Lower(OpenSslPieceDigest(TextView(other).substr(7, 4))),
                              Lower(OpenSslPieceDigest(TextView(other).substr(11, 4)))};
  for (const std::string* e : {demo, own}) {
    const Text w1 = Wide(e[0]), w2 = Wide(e[1]), w3 = Wide(e[2]);
    const bool ours = AnswerMatches(text, {w1, w2, w3}, SystemCaseMapping());
    Require(ours == ReferenceMatches(text, e[0], e[1], e[2]), "AnswerMatches");
  }
  return 0;
}
