// SPDX-License-Identifier: MIT
// Lines of well-known Chinese verse, which a search of a sealed answer tries
// long before random characters (verse_list.py says which poems): natively
// every Tang and Song poem and Song ci, in the author's page the Three
// Hundred Tang Poems and the best-known ci. Punctuation is left out, and
// Traditional characters read as Simplified ones.
#pragma once

#include <optional>

#include "basics/Text.h"
#include "tools/core/Language.h"
#include "tools/report/Strength.h"

// A run of five or more Chinese characters found in a poem, its lines run
// together: as many guesses as the collection holding it has places to
// start. Nothing for any other run.
std::optional<PatternReading> ReadAsVerse(TextView run, Language language);
