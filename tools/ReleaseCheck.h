// SPDX-License-Identifier: MIT
// The check a stamped release file passes before it is offered, where no
// other tool is at hand (the author's page): it is its template with this
// answer's digests in its one block and nothing else changed, it holds no
// other puzzle's digests, and not the answer in any form the release check
// looks for (as typed and folded; UTF-8, UTF-16LE/BE, UTF-32LE; in a page's
// program, decoded). Pieces of the answer are in the template by chance, as
// it was built without knowing the answer: they are noted, never failed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "basics/Text.h"
#include "tools/Language.h"

struct ReleaseCheck {
  std::vector<std::string> faults;
  std::vector<std::string> notes;
};

// digits: the 96 digits stamped in; others: other puzzles' digests, 32 each.
ReleaseCheck CheckStampedFile(std::string_view name, std::string_view file,
                              std::string_view templateFile, std::string_view digits,
                              TextView answer, const std::vector<std::string>& others,
                              Language language);
