// SPDX-License-Identifier: MIT
// Windows: case mapping through LCMapStringW for one locale.
#pragma once

#include <cstdint>

#include "answer/CaseMapping.h"

class LocaleCaseMapping final : public CaseMapping {
 public:
  explicit LocaleCaseMapping(std::uint32_t locale) : locale_(locale) {}
  void Map(TextView text, LetterCase letterCase, char16_t* out) const override;

 private:
  std::uint32_t locale_;
};

// The thread's locale as GetThreadLocale gives it, or US English (0x0409) if
// it gives none.
std::uint32_t StartupLocale();
