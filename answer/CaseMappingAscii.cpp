// The system case mapping where there is no locale-aware one to ask.
#include "answer/CaseMapping.h"

namespace {

class AsciiCaseMapping final : public CaseMapping {
 public:
  void Map(TextView text, LetterCase letterCase, char16_t* out) const override {
    const char16_t from = letterCase == LetterCase::Upper ? u'a' : u'A';
    const char16_t to = letterCase == LetterCase::Upper ? u'A' : u'a';
    for (char16_t unit : text) {
      *out++ = unit >= from && unit <= from + 25 ? static_cast<char16_t>(unit - from + to) : unit;
    }
  }
};

}  // namespace

const CaseMapping& SystemCaseMapping() {
  static const AsciiCaseMapping mapping;
  return mapping;
}
