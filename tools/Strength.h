// SPDX-License-Identifier: MIT
// How long each piece of an answer resists an exhaustive search, for the
// puzzle author: the pieces are hashed separately, so each is searched alone.
#pragma once

#include <ostream>

#include "answer/Text.h"

void PrintStrengthReport(std::ostream& out, TextView answer);
