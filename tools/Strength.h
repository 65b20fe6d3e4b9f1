// SPDX-License-Identifier: MIT
// How long each piece of an answer resists an exhaustive search, for the
// puzzle author: the pieces are hashed separately, so each is searched alone.
#pragma once

#include <string>

#include "basics/Text.h"
#include "tools/Language.h"

// One-block MD5 digests per second on this core, measured for a fifth of a
// second.
double MeasureCoreRate();

// A piece whose every unit is non-ASCII is hashed as that many '?': any text
// of that many non-ASCII units is accepted in its place.
bool AcceptsAnyText(TextView piece);

// The report, several lines, each ending in a line break.
std::string StrengthReport(TextView answer, double coreRate, Language language);
