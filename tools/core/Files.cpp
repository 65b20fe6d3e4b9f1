// SPDX-License-Identifier: MIT
#include "tools/core/Files.h"

#include <fstream>

// Reads in chunks of 64 KiB and checks the limit after each, so an endless file is given up soon
// after kMostFileBytes.
std::optional<std::string> ReadFile(const std::string& path, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[1 << 16];
  // The last, short read fails but still delivers bytes.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMostFileBytes) {
      if (tooLarge) *tooLarge = true;
      return std::nullopt;
    }
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}
