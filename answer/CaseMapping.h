// SPDX-License-Identifier: MIT
// Letter-case conversion of digest text, done the way the operating system
// does it for the user's locale. The check only ever maps hexadecimal digits,
// so any mapping that turns A-F into a-f and back, digits untouched, will do.
#pragma once

#include "basics/Text.h"

enum class LetterCase { Upper, Lower };

class CaseMapping {
 public:
  virtual ~CaseMapping() = default;
  // Writes `text` in `letterCase` to `out`, which has room for text.size()
  // units. Throws OsError when the system refuses.
  virtual void Map(TextView text, LetterCase letterCase, char16_t* out) const = 0;
};

// On Windows LCMapStringW with linguistic casing for the thread locale read at
// start; elsewhere a plain ASCII mapping, which never fails.
const CaseMapping& SystemCaseMapping();

// The mapping the program's check uses: the system's, unless a test has put
// another in place with CaseMappingOverride.
const CaseMapping& ActiveCaseMapping();

class CaseMappingOverride {
 public:
  explicit CaseMappingOverride(const CaseMapping& mapping);
  ~CaseMappingOverride();
  CaseMappingOverride(const CaseMappingOverride&) = delete;
  CaseMappingOverride& operator=(const CaseMappingOverride&) = delete;

 private:
  const CaseMapping* previous_;
};
