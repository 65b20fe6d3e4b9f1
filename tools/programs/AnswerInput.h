// SPDX-License-Identifier: MIT
// The answer as every tool here reads it: on standard input, never from the
// command line, where shell history and process lists would keep it. On a
// terminal it is asked for with echo off (off again after Ctrl+Z and fg, and
// back on however the program ends); from a pipe, all there is. UTF-8, at
// most 64 bytes (an answer is at most 47), one trailing line break (LF or
// CR LF) not part of it; a byte-order mark or a NUL byte is refused. What is
// wrong is said on standard error after the program's name; nothing of the
// text itself is printed.
#pragma once

#include <optional>
#include <string>

#include "basics/Text.h"

inline constexpr const char* kAnswerPrompt = "Answer (15 characters, not echoed): ";

// The text's bytes; nothing if there are more than 64. `warnAboutPipe`: say
// that text piped in while a terminal is attached may have been seen typed.
std::optional<std::string> ReadSecret(const char* program, const char* prompt, bool warnAboutPipe);

// Whether standard input is a terminal, where a person types (never, when
// compiled for Node as the page's code).
bool StdinIsTerminal();

// The bytes as text; nothing if they are no text an answer can be.
std::optional<Text> DecodeSecret(const char* program, const std::optional<std::string>& bytes);

// Both, with the answer's prompt. Whether it is 15 units is the caller's to
// say, in its own terms.
std::optional<Text> ReadAnswer(const char* program, bool warnAboutPipe);

// The answer, 15 UTF-16 units; nothing, having said why, if it is not one.
std::optional<Text> ReadWholeAnswer(const char* program);

// The answer is in this process's memory: no core file may keep it, and no
// other process of the user's may read it.
void KeepAnswerInMemoryOnly();
