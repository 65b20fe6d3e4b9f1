// SPDX-License-Identifier: MIT
// tolvane-digests: the puzzle author's tool. Reads an answer on standard input
// and prints the three piece digests to build the puzzle with, or, with
// --check, says whether the digests built in accept a candidate. The answer is
// never taken from the command line, where shell history and process lists
// would keep it.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "answer/AnswerCheck.h"
#include "tools/programs/AnswerInput.h"
#include "tools/programs/CommandLine.h"
#include "tools/programs/ReportLines.h"
#include "tools/report/AnswerReport.h"
#include "tools/report/Strength.h"

namespace {

// kAnyText: the digests are printed, but every piece is all non-ASCII, so
// any 15 non-ASCII characters solve the puzzle.
constexpr int kAccepted = 0, kRejected = 1, kBadInput = 2, kAnyText = 3;

constexpr const char* kProgram = "tolvane-digests";

constexpr std::string_view kUsage =
    "usage: tolvane-digests           read an answer on standard input, print its digests\n"
    "                                 and how to build the puzzle with them\n"
    "       tolvane-digests --no-recipe   the same without the build commands\n"
    "       (--no-pipe-warning: no warning about a pipe while a terminal is attached,\n"
    "       for a script that asked for the answer itself)\n"
    "       tolvane-digests --check   read a candidate on standard input; exit 0 if the\n"
    "                                 digests built into this tool accept it, 1 if not\n"
    "       tolvane-digests --read-answer   ask for an answer (not echoed) and write it to\n"
    "                                 standard output, for a script; never to a terminal\n"
    "Exit code 3: the digests are printed, but any 15 non-ASCII characters solve the\n"
    "puzzle (every piece of the answer is all non-ASCII).\n"
    "The text is read as UTF-8, at most 64 bytes; one trailing line break (LF or CR LF)\n"
    "is not part of it. On a terminal it is not echoed.\n";

void PrintConfigure(const char* preset, const std::string (&digests)[3]) {
  std::cout << "  cmake --preset " << preset << " \\\n";
  for (int i = 0; i < 3; ++i) {
    std::cout << "    -DTOLVANE_DIGEST" << i + 1 << "=" << digests[i] << (i < 2 ? " \\\n" : "\n");
  }
}

// How to turn the digests into files for solvers.
void PrintRecipe(const std::string (&digests)[3]) {
  std::cout << "\nMake the puzzle files (Tolvane.exe, the Linux package, the web page),\n"
               "checked and with their checksums, in a folder of their own:\n"
               "  ./make-puzzle.sh\n"
               "It reads the answer again, on standard input like this tool.\n"
               "\nOr build by hand, in the source tree. The Linux program:\n";
  PrintConfigure("app", digests);
  std::cout << "  cmake --build --preset app                       # build/app/app/Tolvane\n"
               "The Windows program:\n";
  PrintConfigure("windows", digests);
  std::cout
      << "  cmake --build --preset windows --target Tolvane  # build/windows/app/Tolvane.exe\n";
}

int PrintDigests(bool recipe, bool warnAboutPipe) {
  const std::optional<Text> answer = ReadAnswer(kProgram, warnAboutPipe);
  if (!answer) return kBadInput;
  const AnswerReport report = ReportAnswer(*answer, MeasureCoreRate(), Language::kEnglish);
  if (!report.ok) {
    std::cerr << "tolvane-digests: " << report.refusal << '\n';
    return kBadInput;
  }
  PrintAnswerReport(report);
  if (recipe) PrintRecipe(report.digests);
  return report.anyText ? kAnyText : kAccepted;
}

// For a script that needs the answer itself (make-puzzle.sh): asked for here,
// where echo stays off through Ctrl+Z and fg, and handed over on standard
// output, which must not be the terminal.
int HandOverAnswer() {
  if (isatty(STDOUT_FILENO)) {
    std::cerr << "tolvane-digests: --read-answer writes the answer to standard output, which is a "
                 "terminal here; it is for a script that captures it\n";
    return kBadInput;
  }
  const std::optional<std::string> bytes = ReadSecret(kProgram, kAnswerPrompt, false);
  if (!DecodeSecret(kProgram, bytes)) return kBadInput;
  std::cout << *bytes;
  return kAccepted;
}

int Check() {
  const std::optional<Text> candidate =
      DecodeSecret(kProgram, ReadSecret(kProgram, "Candidate (not echoed): ", false));
  if (!candidate) return kBadInput;
  const bool accepted = AnswerMatches(*candidate);
  std::cout << (accepted ? "accepted\n" : "not accepted\n");
  return accepted ? kAccepted : kRejected;
}

}  // namespace

int Main(int argc, char** argv) {
  KeepAnswerInMemoryOnly();
  static constexpr OptionSpec kOptions[] = {
      {"--help"}, {"--check"}, {"--read-answer"}, {"--no-recipe"}, {"--no-pipe-warning"}};
  const CommandLine line = ReadCommandLine(argc, argv, kOptions);
  if (!line.fault.empty() || !line.operands.empty()) {
    std::cerr << "tolvane-digests: unexpected argument; the answer is read from standard input,"
                 " never from the command line\n"
              << kUsage;
    return kBadInput;
  }
  if (line.Has("--help")) {
    std::cout << kUsage;
    return kAccepted;
  }
  const bool check = line.Has("--check"), readAnswer = line.Has("--read-answer");
  const bool recipe = !line.Has("--no-recipe"), warnAboutPipe = !line.Has("--no-pipe-warning");
  const int code = readAnswer ? HandOverAnswer()
                   : check    ? Check()
                              : PrintDigests(recipe, warnAboutPipe);
  // Output that did not arrive (a full disk, a closed pipe or descriptor) is
  // a failure, not a result.
  if (std::fflush(stdout) != 0 || !std::cout.flush()) {
    std::cerr << "tolvane-digests: could not write standard output: " << std::strerror(errno)
              << '\n';
    return 1;
  }
  return code;
}

int main(int argc, char** argv) { return RunTool("tolvane-digests", Main, argc, argv); }
