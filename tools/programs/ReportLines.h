// SPDX-License-Identifier: MIT
// An answer's report as the author reads it on a terminal, for
// tolvane-digests and tolvane-make: the warning that any text solves it, the
// warnings, each piece's digest with its positions, and the strength.
#pragma once

#include "tools/report/AnswerReport.h"

// The warnings go to standard error, the rest to standard output.
void PrintAnswerReport(const AnswerReport& report);

// The warnings alone, about the answer as typed, to standard error.
void PrintAnswerWarnings(const AnswerReport& report);
