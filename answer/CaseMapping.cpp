// SPDX-License-Identifier: MIT
#include "answer/CaseMapping.h"

namespace {
// Null means the system's mapping. Overrides nest, each restoring what it found, so they must end
// in reverse order.
const CaseMapping* active = nullptr;
}

const CaseMapping& ActiveCaseMapping() { return active ? *active : SystemCaseMapping(); }

CaseMappingOverride::CaseMappingOverride(const CaseMapping& mapping) : previous_(active) {
  active = &mapping;
}

CaseMappingOverride::~CaseMappingOverride() { active = previous_; }
