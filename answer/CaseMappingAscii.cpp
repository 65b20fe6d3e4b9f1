// SPDX-License-Identifier: MIT
// The system case mapping where there is no locale-aware one to ask.
#include "answer/CaseMapping.h"

namespace {

class AsciiCaseMapping final : public CaseMapping {
 public:
  void Map(TextView text, LetterCase letterCase, char16_t* out) const override {
    // The two cases of an ASCII letter differ in bit 0x20 alone; written
    // without branches, the loop vectorises.
    const char16_t first = letterCase == LetterCase::Upper ? u'a' : u'A';
    for (char16_t unit : text) {
      const bool letter = static_cast<char16_t>(unit - first) < 26;
      *out++ = static_cast<char16_t>(unit ^ (letter ? 0x20 : 0));
    }
  }
};

}  // namespace

const CaseMapping& SystemCaseMapping() {
  static const AsciiCaseMapping mapping;
  return mapping;
}
