// SPDX-License-Identifier: MIT
// What a build of the tools reads with: gzip data and Debian packages, by
// the same code natively and in the page, and xz data natively (liblzma).
// One table (ReadingPlatform, PackageCheck.h); an empty slot is what a
// build cannot read: the check then says so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/check/Puzzle.h"
#include "tools/core/Unpacked.h"

// A Debian package's whole check.
struct Platform;
using PackageCheck = PuzzleCheck (*)(const Puzzle& puzzle, std::string_view name,
                                     std::string_view package,
                                     std::optional<std::string_view> templatePackage,
                                     const SourceHashes& sources, const Platform& platform);

// Where a package differs from the demo package beyond its program's digest
// block, or nothing; `unreadable` is set when it is no package that can be
// read.
using PackageDifferenceReader = std::optional<std::string> (*)(std::string_view package,
                                                               std::string_view demo,
                                                               bool& unreadable);

struct Platform {
  Unpacker gzip = nullptr;
  Unpacker xz = nullptr;
  PackageCheck checkPackage = nullptr;
  PackageDifferenceReader packageDifference = nullptr;
};
