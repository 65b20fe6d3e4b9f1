// SPDX-License-Identifier: MIT
// The puzzle check of a Debian package, for this machine only (the author's
// page makes no package). Every member is read: the ar members (only those a
// package has), the control and data archives, every file, name and link
// target in them, and the control files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/check/Platform.h"

// This machine's table: gzip, xz and packages, through zlib and liblzma.
Platform NativePlatform();

PuzzleCheck CheckPackage(const Puzzle& puzzle, std::string_view name, std::string_view package,
                         std::optional<std::string_view> templatePackage,
                         const SourceHashes& sources);

// Where a package first differs from the demo package beyond its programs'
// digests (every entry's metadata, in order), or nothing; `unreadable` is set
// when the package itself cannot be read.
std::optional<std::string> PackageDifference(std::string_view package, std::string_view demo,
                                             bool& unreadable);
