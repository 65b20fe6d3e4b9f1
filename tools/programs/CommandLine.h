// SPDX-License-Identifier: MIT
// A command line as every tool here reads it: options (--name, --name VALUE
// or --name=VALUE, or a name with several values after it), operands, and
// "--", after which everything is an operand. What an option takes is said
// once, and so is the fault when it is missing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/core/Language.h"

struct OptionSpec {
  std::string_view name;        // "--template"
  int values = 0;               // how many follow it; only one may also be given as --name=VALUE
  std::string_view takes = "";  // for the fault: "--template takes a folder"
};

struct CommandLine {
  std::vector<std::pair<std::string, std::vector<std::string>>> options;  // as given, in order
  std::vector<std::string> operands;
  std::string fault;  // why the line cannot be read ("unknown option --x"), or empty

  bool Has(std::string_view name) const;
  // The option's value, the last given where it is given more than once.
  std::optional<std::string> Value(std::string_view name) const;
  // Every value of the option, in order, however often it is given.
  std::vector<std::string> Values(std::string_view name) const;
};

// An option with several values takes as many as there are, up to its
// number: the program says what is wrong with too few.
CommandLine ReadCommandLine(int argc, char** argv, std::span<const OptionSpec> known);

// The author's words as given: --caption and --message, or read whole from
// --caption-file and --message-file (a pipe from the shell keeps them out of
// every process's arguments). Why they cannot be taken, or empty.
std::string TakeGivenWords(const CommandLine& line, std::optional<std::string>& caption,
                           std::optional<std::string>& message);

// The language of the user's locale, as POSIX picks the locale for messages
// (LC_ALL, then LC_MESSAGES, then LANG): Chinese for zh_*, else English.
Language LocaleLanguage();

// Runs a tool's `main`: what no step of it catches (no memory, a list the
// tool carries that does not read) is said in a sentence, "NAME: what", with
// exit status 1, not left to abort.
int RunTool(const char* name, int (*main)(int, char**), int argc, char** argv);
