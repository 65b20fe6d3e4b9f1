// SPDX-License-Identifier: MIT
// tolvane-digests: the puzzle author's tool. Reads an answer on standard input
// and prints the three piece digests to build the puzzle with, or, with
// --check, says whether the digests built in accept a candidate. The answer is
// never taken from the command line, where shell history and process lists
// would keep it.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "answer/AnswerCheck.h"
#include "basics/Utf8.h"
#include "tools/digests/AnswerReport.h"
#include "tools/digests/Strength.h"

namespace {

// kAnyText: the digests are printed, but every piece is all non-ASCII, so
// any 15 non-ASCII characters solve the puzzle.
constexpr int kAccepted = 0, kRejected = 1, kBadInput = 2, kAnyText = 3;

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

// The most that is read: 15 units are at most 45 bytes of UTF-8 (3 for a unit
// of the Basic Multilingual Plane, 4 for a surrogate pair's two), 47 with
// CR LF. Anything longer is not an answer and is not read to its end.
constexpr std::size_t kMaxInput = 64;

// One prompt for an answer, whether for its digests or for a script.
constexpr const char* kAnswerPrompt = "Answer (15 characters, not echoed): ";

// The terminal as it was, for the signal handlers to put back, and as it is
// while the answer is typed; the prompt, for the one that asks again.
termios savedTerminal{}, quietTerminal{};
volatile std::sig_atomic_t echoIsOff = 0;
const char* askedWith = "";

void OnSignal(int signal, void (*handler)(int), std::initializer_list<int> held = {}) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int other : held) sigaddset(&action.sa_mask, other);
  action.sa_flags = SA_RESTART;  // the read of the answer goes on after a stop
  sigaction(signal, &action, nullptr);
}

// Only while the terminal is ours: once a job's other process has stopped, the
// shell may already hold the terminal and have set it up for itself. The
// handlers calling this hold SIGTTOU, so the shell taking the terminal between
// the look and the change does not stop this process half-way.
void RestoreTerminal(int when) {
  if (echoIsOff && tcgetpgrp(STDIN_FILENO) == getpgrp()) {
    tcsetattr(STDIN_FILENO, when, &savedTerminal);
  }
}

void RestoreTerminalAndDie(int signal) {
  RestoreTerminal(TCSAFLUSH);
  OnSignal(signal, SIG_DFL);
  raise(signal);
}

// Ctrl+Z: the shell gets its terminal back as it was, echoing; the half typed
// answer went with the line when Ctrl+Z was pressed. SIGCONT is held until
// this returns, so echo goes off again after the stop, never before it.
void RestoreTerminalAndStop(int) {
  const int savedErrno = errno;
  RestoreTerminal(TCSANOW);
  sigset_t pending;
  sigpending(&pending);
  if (!sigismember(&pending, SIGCONT)) {  // not continued already (fg at once)
    OnSignal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // pending: a handler's own signal is held while it runs
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);  // stops here until continued
    OnSignal(SIGTSTP, RestoreTerminalAndStop, {SIGTTOU, SIGCONT});
  }
  errno = savedErrno;
}

// Continued (fg, or after any stop, which a shell may have used to turn echo
// back on): echo off again, and the answer asked for again from its start.
// Continued in the background, setting the terminal stops it until fg.
void QuietAndAskAgain(int) {
  const int savedErrno = errno;
  if (echoIsOff) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quietTerminal);
    const char* again = "\n(echo is off again; type all of it) ";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, again, std::strlen(again));
    written = write(STDERR_FILENO, askedWith, std::strlen(askedWith));
  }
  errno = savedErrno;
}

// Switches terminal echo off for its lifetime, and back on however the
// program ends or is stopped; off again whenever it is continued.
class NoEcho {
 public:
  explicit NoEcho(const char* prompt) {
    if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
    askedWith = prompt;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      OnSignal(signal, RestoreTerminalAndDie, {SIGTTOU});
    OnSignal(SIGTSTP, RestoreTerminalAndStop, {SIGTTOU, SIGCONT});
    OnSignal(SIGCONT, QuietAndAskAgain);
    quietTerminal = savedTerminal;
    quietTerminal.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    echoIsOff = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quietTerminal);
  }
  ~NoEcho() {
    if (echoIsOff) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    echoIsOff = 0;
  }
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;
};

// Up to kMaxInput + 1 bytes: a line on a terminal, all there is otherwise.
std::string ReadBounded(bool line) {
  std::string bytes;
  char buffer[kMaxInput + 1];
  while (bytes.size() <= kMaxInput) {
    const ssize_t got = read(STDIN_FILENO, buffer, kMaxInput + 1 - bytes.size());
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (line && bytes.ends_with('\n')) break;
  }
  return bytes;
}

// The answer's bytes, one trailing line break (LF or CR LF) dropped; nullopt
// if there are more than kMaxInput.
std::optional<std::string> ReadSecret(const char* prompt, bool warnAboutPipe) {
  std::string bytes;
  if (isatty(STDIN_FILENO)) {
    NoEcho noEcho(prompt);  // before the prompt: what is typed once it shows is not echoed
    std::cerr << prompt << std::flush;
    bytes = ReadBounded(true);
    tcflush(STDIN_FILENO, TCIFLUSH);  // the rest of a long line must not reach the shell
    std::cerr << '\n';
  } else {
    if (warnAboutPipe && isatty(STDERR_FILENO)) {
      std::cerr << "warning: the text came through a pipe while a terminal is attached: if it was "
                   "typed, the terminal showed it and may keep it; run this on the terminal "
                   "itself (ssh -t for a remote machine) to type it unseen\n";
    }
    bytes = ReadBounded(false);
  }
  if (bytes.size() > kMaxInput) {
    std::cerr << "tolvane-digests: the text has more than " << kMaxInput
              << " bytes; an answer has exactly " << AnswerLength << " characters\n";
    return std::nullopt;
  }
  if (bytes.ends_with('\n')) bytes.pop_back();
  if (bytes.ends_with('\r')) bytes.pop_back();
  return bytes;
}

// Decodes or explains why not; nothing of the text itself is printed.
std::optional<Text> Decode(const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  if (bytes->starts_with("\xEF\xBB\xBF")) {
    std::cerr << "tolvane-digests: the text starts with a byte-order mark (U+FEFF), which is not "
                 "part of an answer; save it without one\n";
    return std::nullopt;
  }
  if (const std::size_t nul = bytes->find('\0'); nul != std::string::npos) {
    std::cerr << "tolvane-digests: the text holds a NUL character (byte " << nul + 1
              << "), which no one can type\n";
    return std::nullopt;
  }
  Utf8Error error{};
  std::optional<Text> text = DecodeUtf8(*bytes, &error);
  if (!text) {
    std::cerr << "tolvane-digests: the text is not valid UTF-8 (byte " << error.offset + 1 << " of "
              << bytes->size() << ")\n";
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
  const std::optional<Text> answer = Decode(ReadSecret(kAnswerPrompt, warnAboutPipe));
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

// For a script that needs the answer itself (make-puzzle.sh): asked for here,
// where echo stays off through Ctrl+Z and fg, and handed over on standard
// output, which must not be the terminal.
int ReadAnswer() {
  if (isatty(STDOUT_FILENO)) {
    std::cerr << "tolvane-digests: --read-answer writes the answer to standard output, which is a "
                 "terminal here; it is for a script that captures it\n";
    return kBadInput;
  }
  const std::optional<std::string> bytes = ReadSecret(kAnswerPrompt, false);
  if (!Decode(bytes)) return kBadInput;
  std::cout << *bytes;
  return kAccepted;
}

int Check() {
  const std::optional<Text> candidate = Decode(ReadSecret("Candidate (not echoed): ", false));
  if (!candidate) return kBadInput;
  const bool accepted = AnswerMatches(*candidate);
  std::cout << (accepted ? "accepted\n" : "not accepted\n");
  return accepted ? kAccepted : kRejected;
}

}  // namespace

int main(int argc, char** argv) {
  // The answer is in this process's memory: no core file may keep it, and no
  // other process of the user's may read it.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  prctl(PR_SET_DUMPABLE, 0);

  bool check = false, recipe = true, warnAboutPipe = true, readAnswer = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help") {
      std::cout << kUsage;
      return kAccepted;
    }
    if (option == "--check") {
      check = true;
    } else if (option == "--read-answer") {
      readAnswer = true;
    } else if (option == "--no-recipe") {
      recipe = false;
    } else if (option == "--no-pipe-warning") {
      warnAboutPipe = false;
    } else {
      std::cerr << "tolvane-digests: unexpected argument; the answer is read from standard input,"
                   " never from the command line\n"
                << kUsage;
      return kBadInput;
    }
  }
  const int code = readAnswer ? ReadAnswer()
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
