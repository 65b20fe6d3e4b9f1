// SPDX-License-Identifier: MIT
// tolvane-make: makes a puzzle's files (PuzzleRecipe.h) from the demo build's,
// for make-puzzle.sh and anyone with the source: the answer's digests, the
// check of the author's words against it, and every file checked, in one
// process that reads the answer once.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "answer/AnswerCheck.h"
#include "answer/PuzzleWords.h"
#include "tools/check/WordsCheck.h"
#include "tools/core/Files.h"
#include "tools/core/Printable.h"
#include "tools/digests/Strength.h"
#include "tools/programs/AnswerInput.h"
#include "tools/programs/CheckLines.h"
#include "tools/programs/CommandLine.h"
#include "tools/programs/ReportLines.h"
#include "tools/programs/ThisPlatform.h"
#include "tools/recipe/PuzzleRecipe.h"
#include "tools/stamp/Stamp.h"

namespace {

constexpr const char* kProgram = "tolvane-make";
constexpr const char* kUsage =
    "usage: tolvane-make --out OUT --template DIR [--package FILE] [--source PATH]...\n"
    "                    [--caption TEXT] [--message TEXT] [--allow-any-text]\n"
    "       tolvane-make --words [--caption TEXT] [--message TEXT]\n"
    "       tolvane-make --plan FILE [--caption TEXT] [--message TEXT]\n"
    "The answer comes on standard input (UTF-8, one trailing line break dropped; on a\n"
    "terminal it is asked for, not echoed), never on the command line. Exits 1 if\n"
    "nothing could be made, 2 on bad usage.\n"
    "  --out       make this answer's puzzle files from the demo build's Tolvane.exe,\n"
    "              Tolvane.html and NOTICES.txt (in DIR, given by --template), check\n"
    "              them, and write them with SHA256SUMS into OUT, an empty folder;\n"
    "              nothing is written if any file fails\n"
    "  --words     whether the words (the demo's where left out) give the answer\n"
    "              or a piece of it away, as solvers read them; nothing is made\n"
    "  --plan      before a build: the answer's report, the words checked against\n"
    "              it, and its digests written to FILE, a new file, for the build;\n"
    "              exit 3 if any 15 non-ASCII characters solve it, 4 if the words\n"
    "              give it away\n"
    "  --package   a package built for this puzzle, checked against its namesake\n"
    "              in DIR and listed with the files\n"
    "  --source    a file or folder of the source tree: a file that is a copy of one\n"
    "              is known to be made without the answer\n"
    "  --caption, --message\n"
    "              the author's words, in UTF-8: the window's caption (at most 40\n"
    "              UTF-16 units) and the answer's message (at most 120); the demo\n"
    "              build's where left out\n"
    "  --allow-any-text\n"
    "              make it although any 15 non-ASCII characters solve it\n";

namespace fs = std::filesystem;

int Usage(const std::string& why) {
  std::cerr << kProgram << ": " << why << "\n" << kUsage;
  return 2;
}

// A new file in `folder`; false if it is there already or cannot be written.
bool WriteNew(const fs::path& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wbx");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

// The recipe, natively; 0 if the files were made.
int Make(const fs::path& out, const fs::path& templates, const std::optional<fs::path>& package,
         const SourceHashes& sources, const std::optional<std::string>& caption,
         const std::optional<std::string>& message, bool allowAnyText) {
  std::error_code error;
  if (!fs::is_directory(out, error) || !fs::is_empty(out, error)) return Usage("--out takes an empty folder");
  const std::optional<std::string> exe = ReadFile(templates / "Tolvane.exe");
  const std::optional<std::string> page = ReadFile(templates / "Tolvane.html");
  const std::optional<std::string> notices = ReadFile(templates / "NOTICES.txt");
  if (!exe || !page || !notices) {
    return Usage("--template's folder must hold Tolvane.exe, Tolvane.html and NOTICES.txt");
  }
  Words words;
  if (ReadWords(*exe, words) != StampFault::kNone) return Usage("--template's Tolvane.exe holds no words block");
  if (!TakeUtf8Words(caption, message, words)) return Usage("--caption and --message take UTF-8 text");
  std::vector<MadeElsewhere> elsewhere;
  if (package) {
    const std::optional<std::string> bytes = ReadFile(*package);
    if (!bytes) return Usage("--package's file cannot be read");
    const std::string name = package->filename().string();
    elsewhere.push_back({name, *bytes, ReadFile(templates / name)});
  }
  std::optional<Text> answer = ReadWholeAnswer(kProgram);
  if (!answer) return 2;
  const MadePuzzle made = MakePuzzle(*answer, words, {*exe, *page, *notices}, elsewhere,
                                     {ThisPlatform(), sources}, allowAnyText, Language::kEnglish);
  std::fill(answer->begin(), answer->end(), u'\0');
  for (const std::string& refusal : made.refusals) std::cout << "FAIL " << refusal << "\n";
  for (const auto& [name, check] : made.checks) PrintCheck(name, name, check);
  for (const PuzzleFile& file : made.files) {
    if (!WriteNew(out / file.name, file.bytes)) {
      std::cout << "FAIL " << (out / file.name).string() << ": cannot be written\n";
      return 1;
    }
  }
  if (made.Made()) {
    std::cout << "fingerprint " << made.fingerprint
              << ": publish this with your files, so solvers can tell your puzzle's files from others'\n";
  }
  std::cout << std::flush;
  return made.Made() && std::cout ? 0 : 1;
}

// What the words give away of the answer, a line each; how many.
std::size_t PrintWordsFaults(TextView answer, const Words& words) {
  const std::vector<std::string> faults =
      PuzzleWordsGiveAway(answer, words, "the caption", "the message", Language::kEnglish);
  for (const std::string& fault : faults) {
    std::cout << Printable(fault) << ": solvers would read it there; write it without it\n";
  }
  return faults.size();
}

// --words: 0 if the words give nothing of the answer away.
int CheckWords(const std::optional<std::string>& caption, const std::optional<std::string>& message) {
  Words words{Text(kDefaultCaption), Text(kDefaultSuccessMessage)};
  if (!TakeUtf8Words(caption, message, words)) return Usage("--caption and --message take UTF-8 text");
  std::optional<Text> answer = ReadWholeAnswer(kProgram);
  if (!answer) return 2;
  const std::size_t faults = PrintWordsFaults(*answer, words);
  std::fill(answer->begin(), answer->end(), u'\0');
  std::cout << std::flush;
  return faults == 0 && std::cout ? 0 : 1;
}

// --plan FILE: what a script needs before it builds anything: the answer's
// report (as tolvane-digests gives it), the words checked against the
// answer, and the three digests written to FILE (a new file, one line) for
// the build. 0 if the puzzle can be made, 3 if any 15 non-ASCII characters
// would solve it, 4 if the words give the answer away, 2 if it is no answer.
int Plan(const fs::path& digestsFile, const std::optional<std::string>& caption,
         const std::optional<std::string>& message) {
  Words words{Text(kDefaultCaption), Text(kDefaultSuccessMessage)};
  if (!TakeUtf8Words(caption, message, words)) return Usage("--caption and --message take UTF-8 text");
  std::optional<Text> answer = ReadAnswer(kProgram, false);
  if (!answer) return 2;
  const AnswerReport report = ReportAnswer(*answer, MeasureCoreRate(), Language::kEnglish);
  std::size_t faults = 0;
  if (report.ok) {
    PrintAnswerReport(report);
    std::cout << "\n";
    faults = PrintWordsFaults(*answer, words);
  }
  std::fill(answer->begin(), answer->end(), u'\0');
  if (!report.ok) {
    std::cerr << kProgram << ": " << report.refusal << '\n';
    return 2;
  }
  if (faults != 0) return 4;
  if (!WriteNew(digestsFile, report.digests[0] + " " + report.digests[1] + " " + report.digests[2] + "\n")) {
    std::cerr << kProgram << ": " << digestsFile.string() << " cannot be written, or is there already\n";
    return 1;
  }
  std::cout << std::flush;
  return !std::cout ? 1 : report.anyText ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  KeepAnswerInMemoryOnly();
  static constexpr OptionSpec kOptions[] = {
      {"--out", 1, "a folder"},       {"--template", 1, "a folder"}, {"--package", 1, "a file"},
      {"--source", 1, "a file or folder that exists"}, {"--caption", 1, "a text"},
      {"--message", 1, "a text"},     {"--allow-any-text"},          {"--words"},
      {"--plan", 1, "the file to write the digests in"}, {"--help"}};
  const CommandLine line = ReadCommandLine(argc, argv, kOptions);
  if (!line.fault.empty()) return Usage(line.fault);
  if (line.Has("--help")) {
    std::cout << kUsage;
    return 0;
  }
  if (!line.operands.empty()) return Usage("unexpected argument; the answer is read from standard input");
  const std::optional<std::string> caption = line.Value("--caption"), message = line.Value("--message");
  if (line.Has("--words")) return CheckWords(caption, message);
  if (const std::optional<std::string> file = line.Value("--plan")) return Plan(*file, caption, message);
  SourceHashes sources;
  for (const std::string& source : line.Values("--source")) {
    if (!fs::exists(source)) return Usage("--source takes a file or folder that exists");
    AddSourceHashes(source, sources);
  }
  const std::optional<std::string> out = line.Value("--out"), templates = line.Value("--template");
  if (!out) return Usage("--out takes the folder to make the files in");
  if (!templates || !fs::is_directory(*templates)) return Usage("--template takes a folder");
  std::optional<fs::path> package;
  if (const std::optional<std::string> file = line.Value("--package")) package = *file;
  return Make(*out, *templates, package, sources, caption, message, line.Has("--allow-any-text"));
}
