// SPDX-License-Identifier: MIT
// Whether a file is its template (the demo build's file of its kind) but for
// what a puzzle's blocks change (its digests or seal, and its words): what decides "genuine", and
// what makes a piece found in a file chance rather than the answer. No answer is needed.
//
// The template comparison trusts nothing of the stamper: the file is compared
// with its template byte by byte, and may differ only in the blocks' slots
// (the digest block's digits, the words, the seal's kind and fields), in a PE
// file's header checksum (which must then be the file's own), and in
// a page only in the base64 characters that encode its program's block. (The
// Linux program is linked without a build ID, which would change with them.)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/core/Language.h"

// Where a file first differs from its template beyond what a change of
// digests changes: what that part is, for anyone ("the program's code was
// changed"), and the place ("byte 1,024 (0x400), in the section .text").
struct Difference {
  std::string plain;
  std::string where;
  bool cutShort = false;  // the file is the start of its template
};

// Nothing if the file differs from its template only where digests make it.
std::optional<Difference> ForeignDifference(std::string_view file, std::string_view templateFile,
                                            Language language);
