// SPDX-License-Identifier: MIT
// Is this file Tolvane? A file someone was handed is genuine exactly when it
// is the demo build's file of its kind byte for byte, but for its puzzle's
// blocks (its digests or seal, and its words; for a Windows program, the
// header checksum that goes with them; for the package, what follows from its
// program's). Nothing of any answer is needed: the verdict gives the puzzle's
// fingerprint, and the usual kind's digests.
//
// Files given together are one set: a zip the author's page made counts as
// the files in it, SHA256SUMS is held to the files given with it, and the set
// gets one verdict. The same code speaks in tolvane-check and in the page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/check/Platform.h"
#include "tools/core/Language.h"
#include "tools/stamp/PuzzleKey.h"

enum class FileVerdict {
  kGenuine,       // Tolvane as made, but for its puzzle's blocks
  kChanged,       // a Tolvane file changed elsewhere, or a program slipped in with one
  kOtherVersion,  // another version's Tolvane, to be checked with that version
  kNotTolvane,    // anything else
  kNotChecked,    // a package where packages cannot be read; a list with nothing it lists
  kNotPart,       // a file that is not Tolvane's, given with Tolvane files
  kPartly,        // a set: Tolvane's files genuine, others beside them
};

struct Identity {
  FileVerdict verdict = FileVerdict::kNotTolvane;
  std::string what;              // in one plain sentence
  std::string details;           // the technical place behind it, if any
  std::optional<PuzzleKey> key;  // genuine program: its puzzle's
  std::string fingerprint;       // genuine program: its puzzle's, as its author publishes it
  bool demo = false;             // genuine program: the demo's key, unchanged
  std::string caption;           // genuine program: its author's words, in UTF-8
  std::string message;
  std::string note;  // anything else worth knowing
};

// One file on its own, against the demo build's Tolvane.exe and Tolvane.html.
Identity IdentifyFile(std::string_view file, std::string_view exe, std::string_view page,
                      Language language);

// The demo build's files; what is missing is not compared with.
struct DemoFiles {
  std::string_view exe, page;
  std::optional<std::string_view> notices, package;
};

// A file given to be checked: its name (no folder) and bytes, or why they
// were not read (of a file too large, its size where known).
enum class Unread { kNo, kTooLarge, kCannot };
struct GivenFile {
  std::string name;
  std::string_view bytes;
  Unread unread = Unread::kNo;
  std::size_t size = 0;
};

struct CheckedFile {
  std::string name;  // a zip's member as "zip › member"
  Identity id;
};

struct SetVerdict {
  FileVerdict verdict = FileVerdict::kNotTolvane;
  std::string headline;  // "Genuine Tolvane", "Changed: do not run it", ...
  std::string sentence;  // what to know, in one sentence
  std::vector<CheckedFile> files;
  std::vector<std::string> fingerprints;  // of the genuine programs' puzzles
};

// Packages are compared where the platform reads them.
SetVerdict IdentifyFiles(const std::vector<GivenFile>& given, const DemoFiles& demo,
                         const Platform& platform, Language language);

// A verdict in a word or two, for a file's row.
const char* VerdictWord(FileVerdict verdict, Language language);

// The same as a key that never changes with the language ("genuine",
// "changed", "other", "not", "unchecked", "extra", "partly"), for scripts
// and styles.
const char* VerdictKey(FileVerdict verdict);
