// SPDX-License-Identifier: MIT
// The program a Tolvane package carries: the one file of its data archive
// that holds a digest block. Stamping a package rewrites that file in place
// (its size stays), its line in md5sums, and the package around them as
// Tolvane writes every package (WritePackage, Archives.h): every other entry,
// mode, owner, time and order stays as it was.
#pragma once

#include <string>
#include <string_view>

#include "tools/core/Archives.h"
#include "tools/stamp/Stamp.h"

// Whether the file starts as an ar archive, as a package does.
bool IsPackage(std::string_view file);

// Whether a package's entry is a program with a digest block: a file.
bool IsPackagedProgram(const TarEntry& entry);

// A file's MD5 as md5sums lists it: 32 lower-case hex digits.
std::string Md5Hex(std::string_view bytes);

// A copy of the package's program, or why there is none.
StampFault ReadPackagedProgram(std::string_view package, std::string& program);

// The package with `program` (the same size as the one it holds) in its
// program's place, written anew.
StampFault ReplacePackagedProgram(std::string& package, std::string_view program);

// The package, as it is, written as Tolvane writes every package: what the
// build's packaging gives becomes the demo package.
StampFault RewritePackage(std::string& package);
