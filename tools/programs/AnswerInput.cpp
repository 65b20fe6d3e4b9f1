// SPDX-License-Identifier: MIT
#include "tools/programs/AnswerInput.h"

#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <iostream>

#include "answer/AnswerCheck.h"
#include "basics/Utf8.h"

namespace {

// The most that is read: 15 units are at most 45 bytes of UTF-8 (3 for a unit
// of the Basic Multilingual Plane, 4 for a surrogate pair's two), 47 with
// CR LF. Anything longer is not an answer and is not read to its end.
constexpr std::size_t kMaxInput = 64;

#ifndef __EMSCRIPTEN__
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
#else
// Node, where the tools are compiled to hold the page's code to the native
// one, has no terminal to quiet: standard input is always a pipe there.
class NoEcho {
 public:
  explicit NoEcho(const char*) {}
};
#endif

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

}  // namespace

bool StdinIsTerminal() {
#ifdef __EMSCRIPTEN__
  return false;  // Node says it is one, and reads no terminal as one
#else
  return isatty(STDIN_FILENO);
#endif
}

std::optional<std::string> ReadSecret(const char* program, const char* prompt, bool warnAboutPipe) {
  std::string bytes;
  if (StdinIsTerminal()) {
    NoEcho noEcho(prompt);  // before the prompt: what is typed once it shows is not echoed
    std::cerr << prompt << std::flush;
    bytes = ReadBounded(true);
#ifndef __EMSCRIPTEN__
    tcflush(STDIN_FILENO, TCIFLUSH);  // the rest of a long line must not reach the shell
#endif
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
    std::cerr << program << ": the text has more than " << kMaxInput
              << " bytes; an answer has exactly " << AnswerLength << " characters\n";
    return std::nullopt;
  }
  if (bytes.ends_with('\n')) bytes.pop_back();
  if (bytes.ends_with('\r')) bytes.pop_back();
  return bytes;
}

std::optional<Text> DecodeSecret(const char* program, const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  if (bytes->starts_with("\xEF\xBB\xBF")) {
    std::cerr << program
              << ": the text starts with a byte-order mark (U+FEFF), which is not "
                 "part of an answer; save it without one\n";
    return std::nullopt;
  }
  if (const std::size_t nul = bytes->find('\0'); nul != std::string::npos) {
    std::cerr << program << ": the text holds a NUL character (byte " << nul + 1
              << "), which no one can type\n";
    return std::nullopt;
  }
  Utf8Error error{};
  std::optional<Text> text = DecodeUtf8(*bytes, &error);
  if (!text) {
    std::cerr << program << ": the text is not valid UTF-8 (byte " << error.offset + 1 << " of "
              << bytes->size() << ")\n";
  }
  return text;
}

std::optional<Text> ReadAnswer(const char* program, bool warnAboutPipe) {
  return DecodeSecret(program, ReadSecret(program, kAnswerPrompt, warnAboutPipe));
}

std::optional<Text> ReadWholeAnswer(const char* program) {
  std::optional<Text> answer = ReadAnswer(program, false);
  if (answer && answer->size() != AnswerLength) {
    std::cerr << program
              << ": the answer on standard input is not 15 UTF-16 code units of UTF-8 text\n";
    return std::nullopt;
  }
  return answer;
}

void KeepAnswerInMemoryOnly() {
#ifndef __EMSCRIPTEN__
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  prctl(PR_SET_DUMPABLE, 0);
#endif
}
