// SPDX-License-Identifier: MIT
#include "tools/programs/ReportLines.h"

#include <iostream>

#include "answer/AnswerCheck.h"

void PrintAnswerWarnings(const AnswerReport& report) {
  for (const std::string& warning : report.warnings) std::cerr << "warning: " << warning << '\n';
}

void PrintAnswerReport(const AnswerReport& report) {
  if (report.anyText) std::cout << "WARNING: " << report.anyTextSentence << "\n\n";
  // These lines go to standard error, so redirecting standard output to a file leaves them out of
  // it.
  PrintAnswerWarnings(report);
  for (std::size_t i = 0; i < 3; ++i) {
    // Piece starts count from 0 but are shown from 1: a start of 5 and a length of 5 would read as
    // positions 6-10.
    std::cout << "TOLVANE_DIGEST" << i + 1 << " " << report.digests[i] << "  (piece " << i + 1
              << ", positions " << kPieceStart[i] + 1 << "-" << kPieceStart[i] + kPieceLength[i]
              << ")\n";
  }
  std::cout << '\n' << report.strength;
}
