// SPDX-License-Identifier: MIT
// Zeroes memory that held a secret. A plain memset or std::fill into memory
// that is about to be freed, or to go out of scope, is a dead store to the
// optimiser, which may drop it (LTO did, in the author's page); the empty
// assembly below tells it the zeros are read.
#pragma once

#include <cstddef>
#include <cstring>

inline void WipeBytes(void* bytes, std::size_t size) {
  std::memset(bytes, 0, size);
  __asm__ __volatile__("" : : "r"(bytes) : "memory");
}

// A string, vector or array: the elements it holds now.
template <class Container>
void Wipe(Container& secret) {
  WipeBytes(secret.data(), secret.size() * sizeof *secret.data());
}
