// SPDX-License-Identifier: MIT
// tolvane-digests: the puzzle author's tool. Reads an answer on standard input
// and prints the three piece digests to build the puzzle with, or, with
// --check, says whether the digests built in accept a candidate. The answer is
// never taken from the command line, where shell history and process lists
// would keep it.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "answer/AnswerCheck.h"
#include "answer/Utf8.h"
#include "tools/AnswerReport.h"
#include "tools/Strength.h"

namespace {

// kAnyText: the digests are printed, but every piece is all non-ASCII, so
// any 15 non-ASCII characters solve the puzzle.
constexpr int kAccepted = 0, kRejected = 1, kBadInput = 2, kAnyText = 3;

constexpr std::string_view kUsage =
    "usage: tolvane-digests           read an answer on standard input, print its digests\n"
    "                                 and how to build the puzzle with them\n"
    "       tolvane-digests --no-recipe   the same without the build commands\n"
    "       tolvane-digests --check   read a candidate on standard input; exit 0 if the\n"
    "                                 digests built into this tool accept it, 1 if not\n"
    "Exit code 3: the digests are printed, but any 15 non-ASCII characters solve the\n"
    "puzzle (every piece of the answer is all non-ASCII).\n"
    "The text is read as UTF-8; one trailing newline is not part of it. On a terminal\n"
    "it is not echoed.\n";

// Switches terminal echo off for its lifetime.
class NoEcho {
 public:
  NoEcho() : active_(tcgetattr(STDIN_FILENO, &saved_) == 0) {
    if (!active_) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  ~NoEcho() {
    if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;

 private:
  termios saved_{};
  bool active_;
};

std::string ReadSecret(const char* prompt) {
  std::string bytes;
  if (isatty(STDIN_FILENO)) {
    std::cerr << prompt << std::flush;
    NoEcho noEcho;
    std::getline(std::cin, bytes);
    std::cerr << '\n';
  } else {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), {});
  }
  if (bytes.ends_with('\n')) bytes.pop_back();
  if (bytes.ends_with('\r')) bytes.pop_back();
  return bytes;
}

// Decodes or explains why not; nothing of the text itself is printed.
std::optional<Text> Decode(const std::string& bytes) {
  Utf8Error error{};
  std::optional<Text> text = DecodeUtf8(bytes, &error);
  if (!text) {
    std::cerr << "tolvane-digests: the text is not valid UTF-8 (byte " << error.offset + 1 << " of "
              << bytes.size() << ")\n";
  }
  return text;
}

void PrintConfigure(const char* preset, const std::string (&digests)[3]) {
  std::cout << "  cmake --preset " << preset << " \\\n";
  for (int i = 0; i < 3; ++i) {
    std::cout << "    -DTOLVANE_DIGEST" << i + 1 << "=" << digests[i] << (i < 2 ? " \\\n" : "\n");
  }
}

// How to turn the digests into files for solvers.
void PrintRecipe(const std::string (&digests)[3]) {
  std::cout << "\nMake the release files (Tolvane.exe, the Linux package, the web page),\n"
               "checked and with their checksums, in dist/:\n"
               "  ./make-puzzle.sh\n"
               "It reads the answer again, on standard input like this tool.\n"
               "\nOr build by hand, in the source tree. The Linux program:\n";
  PrintConfigure("app", digests);
  std::cout << "  cmake --build --preset app                       # build/app/app/Tolvane\n"
               "The Windows program:\n";
  PrintConfigure("windows", digests);
  std::cout << "  cmake --build --preset windows --target Tolvane  # build/windows/app/Tolvane.exe\n";
}

int PrintDigests(bool recipe) {
  const std::optional<Text> answer = Decode(ReadSecret("Answer (15 characters, not echoed): "));
  if (!answer) return kBadInput;
  const AnswerReport report = ReportAnswer(*answer, MeasureCoreRate(), Language::kEnglish);
  if (!report.ok) {
    std::cerr << "tolvane-digests: " << report.refusal << '\n';
    return kBadInput;
  }
  if (report.anyText) std::cout << "WARNING: " << report.anyTextSentence << "\n\n";
  for (const std::string& warning : report.warnings) std::cerr << "warning: " << warning << '\n';
  for (std::size_t i = 0; i < 3; ++i) {
    std::cout << "TOLVANE_DIGEST" << i + 1 << " " << report.digests[i] << "  (piece " << i + 1
              << ", positions " << kPieceStart[i] + 1 << "-" << kPieceStart[i] + kPieceLength[i]
              << ")\n";
  }
  std::cout << '\n' << report.strength;
  if (recipe) PrintRecipe(report.digests);
  return report.anyText ? kAnyText : kAccepted;
}

int Check() {
  const std::optional<Text> candidate = Decode(ReadSecret("Candidate (not echoed): "));
  if (!candidate) return kBadInput;
  const bool accepted = AnswerMatches(*candidate);
  std::cout << (accepted ? "accepted\n" : "not accepted\n");
  return accepted ? kAccepted : kRejected;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (argc > 2 ||
      (argc == 2 && option != "--check" && option != "--no-recipe" && option != "--help")) {
    std::cerr << "tolvane-digests: unexpected argument; the answer is read from standard input,"
                 " never from the command line\n"
              << kUsage;
    return kBadInput;
  }
  if (option == "--help") {
    std::cout << kUsage;
    return kAccepted;
  }
  return option == "--check" ? Check() : PrintDigests(option != "--no-recipe");
}
