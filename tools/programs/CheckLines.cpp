// SPDX-License-Identifier: MIT
#include "tools/programs/CheckLines.h"

#include <iostream>
#include <optional>

#include "tools/core/Files.h"
#include "tools/core/Printable.h"
#include "tools/core/Sha256.h"

namespace fs = std::filesystem;

// A folder is walked to any depth, and each regular file in it comes back here as a plain path. A
// folder that cannot be opened, or a file that cannot be read, adds no hash and raises no fault.
void AddSourceHashes(const fs::path& path, SourceHashes& hashes) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path, error)) {
      if (entry.is_regular_file()) AddSourceHashes(entry.path(), hashes);
    }
  } else if (std::optional<std::string> bytes = ReadFile(path)) {
    hashes.push_back(Sha256Hex(*bytes));
  }
}

void PrintCheck(const std::string& base, const std::string& name, const PuzzleCheck& check,
                bool sealed, std::ostream& out) {
  // Notes are printed whether or not there are faults, so a file that passes can have note lines
  // ahead of its ok line. One fault is enough to suppress that line.
  for (const std::string& note : check.notes)
    out << "note " << Printable(base) << ": " << Printable(note) << "\n";
  for (const std::string& fault : check.faults)
    out << "FAIL " << Printable(name) << ": " << Printable(fault) << "\n";
  if (check.faults.empty()) {
    out << "ok   " << Printable(name)
        << (sealed ? ": this puzzle's seal, which opens with the answer to its message; no answer, "
                     "piece or piece's MD5\n"
                   : ": this puzzle's digests, no other's, no answer or piece\n");
  }
}
