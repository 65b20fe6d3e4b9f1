// SPDX-License-Identifier: MIT
// The puzzle check of a Debian package, natively and in the page alike.
// Every member is read: the ar members (only those a package has), the
// control and data archives, every file, name and link target in them, and
// the control files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/check/Platform.h"

// The table a build reads with: gzip and packages, and xz where the build
// has a reader for it (natively, liblzma's; the page has none).
Platform ReadingPlatform(Unpacker xz);

PuzzleCheck CheckPackage(const Puzzle& puzzle, std::string_view name, std::string_view package,
                         std::optional<std::string_view> templatePackage,
                         const SourceHashes& sources, const Platform& platform);

// Where a package first differs from the demo package beyond its programs'
// digests (every entry's metadata, in order), or nothing; `unreadable` is set
// when the package itself cannot be read.
std::optional<std::string> PackageDifference(std::string_view package, std::string_view demo,
                                             bool& unreadable);
