// SPDX-License-Identifier: MIT
#include "tools/programs/CommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "tools/core/Files.h"

bool CommandLine::Has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const auto& option) { return option.first == name; });
}

// The loop runs to the end so that a later use replaces an earlier one. For an option with several
// values it gives the last word: after --digests A B C the value is C.
std::optional<std::string> CommandLine::Value(std::string_view name) const {
  std::optional<std::string> value;
  for (const auto& [given, values] : options) {
    if (given == name && !values.empty()) value = values.back();
  }
  return value;
}

std::vector<std::string> CommandLine::Values(std::string_view name) const {
  std::vector<std::string> all;
  for (const auto& [given, values] : options) {
    if (given == name) all.insert(all.end(), values.begin(), values.end());
  }
  return all;
}

CommandLine ReadCommandLine(int argc, char** argv, std::span<const OptionSpec> known) {
  CommandLine line;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The marker itself is dropped, and the words after it are copied unexamined, even those that
    // start with a dash.
    if (arg == "--") {
      line.operands.insert(line.operands.end(), args.begin() + static_cast<long>(i) + 1,
                           args.end());
      break;
    }
    if (!arg.starts_with("-") || arg == "-") {
      line.operands.push_back(arg);
      continue;
    }
    // Only the first equals sign splits, so --caption=a=b has the value a=b. With none, substr
    // runs to the end and the name is the whole word.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const auto spec = std::find_if(known.begin(), known.end(),
                                   [&](const OptionSpec& s) { return s.name == name; });
    // The equals form is accepted only for an option of exactly one value: --help=x and
    // --digests=D1 both end here as unknown.
    if (spec == known.end() || (equals != std::string::npos && spec->values != 1)) {
      line.fault = "unknown option " + arg;
      return line;
    }
    std::vector<std::string> values;
    if (equals != std::string::npos) {
      values.push_back(arg.substr(equals + 1));
    } else {
      // The words are taken without a look at them, so a value may itself begin with a dash.
      // Moving i on keeps the outer loop from reading them again as options.
      for (int k = 0; k < spec->values && i + 1 < args.size(); ++k) values.push_back(args[++i]);
    }
    if (spec->values == 1 && values.empty()) {
      line.fault = name + " takes " + std::string(spec->takes.empty() ? "a value" : spec->takes);
      return line;
    }
    line.options.emplace_back(name, std::move(values));
  }
  return line;
}

std::string TakeGivenWords(const CommandLine& line, std::optional<std::string>& caption,
                           std::optional<std::string>& message) {
  caption = line.Value("--caption"), message = line.Value("--message");
  for (auto [option, words] :
       {std::pair{"--caption-file", &caption}, {"--message-file", &message}}) {
    const std::optional<std::string> path = line.Value(option);
    if (!path) continue;
    // The text options were read first, so words already set here mean that both forms were given.
    if (*words) return "give each of the words once, as text or in a file";
    *words = ReadFile(*path);
    if (!*words) return std::string(option) + ": cannot read " + *path;
  }
  return {};
}

Language LocaleLanguage() {
  // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=zh_CN gives
  // English.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value)
      return std::string_view(value).substr(0, 2) == "zh" ? Language::kChinese : Language::kEnglish;
  }
  return Language::kEnglish;
}

int RunTool(const char* name, int (*main)(int, char**), int argc, char** argv) {
  try {
    return main(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << '\n';
    return 1;
  }
}
