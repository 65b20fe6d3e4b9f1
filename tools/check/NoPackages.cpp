// SPDX-License-Identifier: MIT
// Package.h where there is no zlib or liblzma: tolvane-check compiled to
// WebAssembly, to hold the author's page's check to the native one. The page
// makes no package, and gzip or xz data fails as data it cannot look into.
#include "tools/check/Package.h"

Unpackers NativeUnpackers() { return {}; }

PuzzleCheck CheckPackage(const Puzzle&, std::string_view name, std::string_view,
                          std::optional<std::string_view>, const SourceHashes&) {
  return {{std::string(name) + ": cannot be looked into: packages are read only where zlib and "
                               "liblzma are"},
          {}};
}

std::optional<std::string> PackageDifference(std::string_view, std::string_view, bool& unreadable) {
  unreadable = true;
  return "packages are read only where zlib and liblzma are";
}
