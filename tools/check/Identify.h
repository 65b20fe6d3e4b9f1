// SPDX-License-Identifier: MIT
// Is this file Tolvane? A file someone was handed is genuine exactly when it
// is the demo build's file of its kind byte for byte, but for its digest
// block (and, for a Windows program, the header checksum that goes with it).
// Nothing of any answer is needed: the verdict gives the puzzle's digests.
#pragma once

#include <string>
#include <string_view>

#include "tools/core/Language.h"

enum class FileVerdict { kGenuine, kOtherVersion, kNotTolvane };

struct Identity {
  FileVerdict verdict = FileVerdict::kNotTolvane;
  std::string what;    // genuine: which program; otherwise why not, in a sentence
  std::string digits;  // genuine: its puzzle's 96 digits
  bool demo = false;   // genuine: the demo's digests, unchanged
};

// `exe` and `page`: the demo build's Tolvane.exe and Tolvane.html.
Identity IdentifyFile(std::string_view file, std::string_view exe, std::string_view page,
                      Language language);
