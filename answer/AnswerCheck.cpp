// SPDX-License-Identifier: MIT
#include "answer/AnswerCheck.h"

#include <algorithm>

#include "answer/DigestBlock.h"

namespace {

// Checks a candidate by cutting it into three pieces, digesting each and comparing the results
// with the expected digests. Each computed digest is first mapped to the letter case its expected
// one is stored in, as the comparison is exact. The one-argument form passes the block's digests
// and the active case mapping to the form that does the work.
bool EqualInCase(const HexDigest& digest, LetterCase letterCase, TextView expected,
                 const CaseMapping& caseMapping) {
  HexDigest mapped;
  caseMapping.Map(TextView(digest.data(), digest.size()), letterCase, mapped.data());
  return expected.size() == mapped.size() &&
         std::equal(mapped.begin(), mapped.end(), expected.begin());
}

}  // namespace

bool AnswerMatches(TextView text, const ExpectedDigests& expected, const CaseMapping& caseMapping,
                   PieceDigestFunction pieceDigest) {
  if (text.size() != AnswerLength) return false;
  HexDigest digests[3];
  for (std::size_t i = 0; i < 3; ++i) {
    digests[i] = pieceDigest(text.substr(kPieceStart[i], kPieceLength[i]));
  }
  return EqualInCase(digests[0], LetterCase::Upper, expected.piece1, caseMapping) &&
         EqualInCase(digests[1], LetterCase::Lower, expected.piece2, caseMapping) &&
         EqualInCase(digests[2], LetterCase::Lower, expected.piece3, caseMapping);
}

ExpectedDigests BuiltInDigests() {
  // The pointer is read once, and the views returned look into the block itself, starting at units
  // 0, 32 and 64.
  const char16_t* digits = kDigestBlockAddress->digits;
  return {TextView(digits, kDigestLength), TextView(digits + kDigestLength, kDigestLength),
          TextView(digits + 2 * kDigestLength, kDigestLength)};
}

bool AnswerMatches(TextView text) {
  return AnswerMatches(text, BuiltInDigests(), ActiveCaseMapping());
}
