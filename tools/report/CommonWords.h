// SPDX-License-Identifier: MIT
// The common words a search of a piece tries first: words of 4 to 7 letters
// from widely used frequency lists (passwords, English Wikipedia, film and
// television, names), made at build time by word_list.py.
#pragma once

#include <cstddef>
#include <string_view>

// How many words a search tries before it reaches this one (lower-case
// ASCII letters), to within its band (100, 1,000 or 4,000); 0 if it is not a
// common word.
std::size_t CommonWordRank(std::string_view word);
