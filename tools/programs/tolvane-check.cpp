// SPDX-License-Identifier: MIT
// tolvane-check: checks files. A puzzle's files against its answer (the
// puzzle check, PuzzleCheck.h), or files someone was handed, with no answer:
// whether they are Tolvane's as made (Identify.h), as make-puzzle.sh --check
// asks.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "answer/AnswerCheck.h"
#include "basics/Wipe.h"
#include "tools/check/Identify.h"
#include "tools/check/PuzzleCheck.h"
#include "tools/core/Archives.h"
#include "tools/core/Files.h"
#include "tools/core/Hex.h"
#include "tools/core/Printable.h"
#include "tools/programs/AnswerInput.h"
#include "tools/programs/CheckLines.h"
#include "tools/programs/CommandLine.h"
#include "tools/programs/ThisPlatform.h"
#include "tools/stamp/Stamp.h"

namespace {

// Runs one of three jobs: checking files against a puzzle's key and answer, judging handed files
// against a demo build, or listing a package's entries. Main settles the job from the options;
// listing and identifying return before standard input is touched. The puzzle check validates its
// options first, then reads the answer, checks the files one by one with the same puzzle and
// source hashes, and wipes the answer after the last. Verdicts go to standard output and
// complaints to standard error, and output that cannot be written never counts as success.
constexpr const char* kProgram = "tolvane-check";
constexpr const char* kUsage =
    "usage: tolvane-check --key KEY [--not DIGEST]... [--source PATH]...\n"
    "                     [--template DIR] [--] FILE...\n"
    "       tolvane-check --digests D1 D2 D3 [the same options] [--] FILE...\n"
    "       tolvane-check --identify --template DIR [--] FILE...\n"
    "       tolvane-check --list PACKAGE\n"
    "With --key or --digests the answer comes on standard input (UTF-8, one\n"
    "trailing line break dropped; on a terminal it is asked for, not echoed), never on\n"
    "the command line.\n"
    "Prints a line per file; exits 1 if any fails, 2 on bad usage.\n"
    "  --key       this puzzle's key, three words as tolvane-stamp --read prints\n"
    "              them: its pieces' digests, or \"sealed SEAL MESSAGE\" (each file\n"
    "              must hold that seal, and it must open with the answer)\n"
    "  --digests   the pieces' three digests, as tolvane-digests gives them\n"
    "  --not       another puzzle's digest, which no file may hold (either case)\n"
    "  --source    a file or folder of the source tree: a file that is a copy of one\n"
    "              is known to be made without the answer\n"
    "  --template  the demo build's files: each FILE is compared with its namesake\n"
    "  --identify  whether the FILEs are Tolvane at all, and with which digests:\n"
    "              each the demo build's file of its kind (in DIR: Tolvane.exe,\n"
    "              Tolvane.html, and where there, NOTICES.txt and the package) but\n"
    "              for its digest block; a zip counts as its files, and SHA256SUMS\n"
    "              is held to the files given with it; no answer is needed\n"
    "  --list      the entries of the package's data archive as this check reads\n"
    "              them, a line each, as tar and dpkg-deb -c show them (permissions,\n"
    "              owner/group, size, name, a link's target; no time); exits 1 if\n"
    "              the package cannot be read\n";

namespace fs = std::filesystem;

// Returns the exit status so that a caller can complain and leave in one statement. The text goes
// to standard error, which keeps standard output for verdicts alone.
int Usage(const std::string& why) {
  std::cerr << kProgram << ": " << why << "\n" << kUsage;
  return 2;
}

// One file's faults and notes, each fault once, in the order found.
PuzzleCheck Check(const Puzzle& puzzle, const fs::path& path,
                  const std::optional<fs::path>& templates, const SourceHashes& sources) {
  // Only the last part of the path: it names the file in faults and finds its template, so
  // a/Tolvane.html and b/Tolvane.html are both compared with the same DIR/Tolvane.html.
  const std::string name = path.filename().string();
  bool tooLarge = false;
  const std::optional<std::string> file = ReadFile(path, &tooLarge);
  // A file that cannot be read is a fault of that file, not the end of the run: the caller counts
  // it as failed and goes on to the next.
  if (!file)
    return {{name + (tooLarge ? ": larger than 16 MiB, far larger than any file Tolvane makes"
                              : ": cannot be read")},
            {}};
  std::optional<std::string> model;
  // A file without a namesake in the folder is checked with no template. One whose namesake exists
  // but cannot be read fails, or the comparison that was asked for would be dropped in silence.
  if (templates && fs::exists(*templates / name)) {
    model = ReadFile(*templates / name);
    if (!model) return {{name + ": its template cannot be read"}, {}};
  }
  // A view into model, which therefore has to stay alive and unchanged until the check below has
  // returned.
  std::optional<std::string_view> templateFile;
  if (model) templateFile = *model;
  // The extension is compared exactly, case included: x.deb goes to the package check, x.DEB to
  // the check for single files.
  PuzzleCheck check =
      path.extension() != ".deb"
          ? CheckPuzzleFile(puzzle, name, *file, templateFile, sources, ThisPlatform(),
                            Language::kEnglish)
          : ThisPlatform().checkPackage(puzzle, name, *file, templateFile, sources, ThisPlatform());
  // Faults A, B, A become A, B. Each line is looked up before it is moved, and the emptied list is
  // then replaced whole.
  for (std::vector<std::string>* lines : {&check.faults, &check.notes}) {
    std::vector<std::string> once;
    for (std::string& line : *lines) {
      if (std::find(once.begin(), once.end(), line) == once.end()) once.push_back(std::move(line));
    }
    *lines = std::move(once);
  }
  return check;
}

// Says for each file whether it is Tolvane, then one verdict for them all;
// 0 if that is "genuine".
int Identify(const fs::path& templates, const std::vector<fs::path>& paths) {
  const std::optional<std::string> exe = ReadFile(templates / "Tolvane.exe");
  const std::optional<std::string> page = ReadFile(templates / "Tolvane.html");
  // These two are required; the notices and the package may be absent and are then handed on as
  // nothing.
  if (!exe || !page) return Usage("--template's folder must hold Tolvane.exe and Tolvane.html");
  const std::optional<std::string> notices = ReadFile(templates / "NOTICES.txt");
  std::optional<std::string> package;
  std::error_code error;
  // With the error code given, a folder that cannot be opened makes an empty loop instead of an
  // exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(templates, error)) {
    if (entry.path().extension() == ".deb") package = ReadFile(entry.path());
  }
  const DemoFiles demo{*exe, *page, notices, package};

  // Given its full size at once, so that no string moves while the entries built from them are
  // collected.
  std::vector<std::string> contents(paths.size());
  std::vector<GivenFile> given;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    bool tooLarge = false;
    std::optional<std::string> file = ReadFile(paths[i], &tooLarge);
    if (file) contents[i] = std::move(*file);
    // An unread file keeps its place in the list with empty contents; the reason beside it tells
    // it from a file that really is empty.
    given.push_back({paths[i].filename().string(), contents[i],
                     file       ? Unread::kNo
                     : tooLarge ? Unread::kTooLarge
                                : Unread::kCannot});
  }
  // In the user's language, the verdict first: it is what a solver reads.
  const Language l = LocaleLanguage();
  // All files go in together, because a SHA256SUMS among them is held to the others.
  SetVerdict set = IdentifyFiles(given, demo, ThisPlatform(), l);
  std::printf("%s\n%s\n", Printable(set.headline).c_str(), Printable(set.sentence).c_str());
  // Every word from a file is shown as Printable: none can redraw a line.
  for (const CheckedFile& file : set.files) {
    const Identity& id = file.id;
    // The verdict's word is padded to nine columns and a space, so the names line up: a word of
    // seven letters is followed by three spaces.
    std::string row =
        Format("%-9s ", VerdictKey(id.verdict)) + file.name + Say(l, ": ", "：") + id.what;
    if (!id.details.empty()) row += Say(l, " (", "（") + id.details + Say(l, ")", "）");
    if (id.key && !IsSealed(*id.key)) {
      row += Say(l, "; its puzzle's digests: ", "；其谜题的摘要：") + KeyText(*id.key) +
             (id.demo ? Say(l, " (the demo's, unchanged)", "（演示版本的，未改动）") : "");
    }
    if (!id.fingerprint.empty())
      row += Say(l, "; its puzzle's fingerprint: ", "；其谜题的指纹：") + id.fingerprint;
    // The caption decides for both: a message is shown only beside a caption that is not empty.
    if (!id.caption.empty()) {
      row += Format(
          Say(l, "; its caption: \"%s\", its message: \"%s\"", "；其标题：“%s”，其消息：“%s”"),
          id.caption.c_str(), id.message.c_str());
    }
    if (!id.note.empty()) row += Say(l, "; ", "；") + id.note;
    std::printf("%s\n", Printable(row).c_str());
  }
  // The flush comes first, so a verdict that never reached its destination, on a full disk for
  // example, gives 1 even when the files are genuine.
  return std::fflush(stdout) == 0 && set.verdict == FileVerdict::kGenuine ? 0 : 1;
}

// tar's permissions column: the kind, then rwx thrice, with the set-user,
// set-group and sticky bits where tar shows them.
std::string Permissions(const TarEntry& entry) {
  std::string shown = entry.type == '5'   ? "d"
                      : entry.type == '2' ? "l"
                      : entry.type == '1' ? "h"
                                          : "-";
  // Owner, group, others, as the shift goes 6, 3, 0: mode 0750 gives 7, 5, 0 in the low three
  // bits, shown as rwxr-x---.
  for (int who = 2; who >= 0; --who) {
    const std::size_t bits = entry.mode >> (3 * who);
    // The special bits lie above the nine permission bits in the same order: bit 11 is set-user,
    // 10 set-group, 9 sticky.
    const bool special = (entry.mode >> (9 + who) & 1) != 0;
    shown += bits & 4 ? 'r' : '-';
    shown += bits & 2 ? 'w' : '-';
    const char set = who == 0 ? 't' : 's';
    // A special bit takes the place of x, in lower case if execute is set too and in upper case if
    // not; 32 is the distance between the cases in ASCII. So 04755 shows rwsr-xr-x, and 01666
    // shows rw-rw-rwT.
    shown += special ? (bits & 1 ? set : static_cast<char>(set - 32)) : bits & 1 ? 'x' : '-';
  }
  return shown;
}

int List(const std::string& path) {
  const std::optional<std::string> file = ReadFile(path);
  // A path that cannot be read counts as bad usage, status 2; a file that is read but is no valid
  // package gives 1 below.
  if (!file) return Usage("cannot read " + path);
  std::string fault;
  const std::optional<Package> package = ReadPackage(*file, fault);
  if (!package) {
    std::cerr << kProgram << ": " << Printable(path + ": " + fault) << '\n';
    return 1;
  }
  for (const auto& [key, entry] : package->entries) {
    // The package's control entries share this map under a prefix of their own; skipping them
    // leaves the data archive.
    if (key.starts_with("control: ")) continue;
    // Owner and group are shown by name, or by number where the archive gives no name.
    std::string row = Permissions(entry) + ' ' +
                      (entry.user.empty() ? std::to_string(entry.uid) : entry.user) + '/' +
                      (entry.group.empty() ? std::to_string(entry.gid) : entry.group) + ' ' +
                      std::to_string(entry.data.size()) + ' ' + entry.name;
    if (entry.type == '2') row += " -> " + entry.link;
    if (entry.type == '1') row += " link to " + entry.link;
    std::printf("%s\n", Printable(row).c_str());
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int Main(int argc, char** argv) {
  // Comes before everything else, so the protection is in place by the time the answer is read.
  KeepAnswerInMemoryOnly();
  static constexpr OptionSpec kOptions[] = {{"--digests", 3},
                                            {"--not", 1, "a digest: 32 hex digits"},
                                            {"--source", 1, "a file or folder that exists"},
                                            {"--template", 1, "a folder"},
                                            {"--identify"},
                                            {"--help"},
                                            {"--list", 1, "a package"},
                                            {"--key", 3}};
  const CommandLine line = ReadCommandLine(argc, argv, kOptions);
  if (!line.fault.empty()) return Usage(line.fault);
  if (line.Has("--help")) {
    std::cout << kUsage;
    return 0;
  }
  const std::vector<fs::path> files(line.operands.begin(), line.operands.end());
  const std::optional<std::string> folder = line.Value("--template");
  // The test for a missing value must stay first, since the folder is dereferenced right after it.
  if (line.Has("--template") && (!folder || !fs::is_directory(*folder)))
    return Usage("--template takes a folder");
  std::optional<fs::path> templates;
  if (folder) templates = *folder;
  if (const std::optional<std::string> package = line.Value("--list")) {
    // Options are kept as given, so the count also turns away a second --list.
    if (line.options.size() != 1 || !files.empty())
      return Usage("--list takes one package, and nothing else");
    return List(*package);
  }
  if (line.Has("--identify")) {
    if (!templates) return Usage("--identify needs --template");
    if (files.empty()) return Usage("no file to check");
    return Identify(*templates, files);
  }
  Puzzle puzzle;
  for (const std::string& other : line.Values("--not")) {
    if (other.size() != 32 || !IsHex(other)) return Usage("--not takes a digest: 32 hex digits");
    puzzle.others.push_back(other);
  }
  SourceHashes sources;
  for (const std::string& source : line.Values("--source")) {
    if (!fs::exists(source)) return Usage("--source takes a file or folder that exists");
    AddSourceHashes(source, sources);
  }
  // Equal when both are given and when neither is: exactly one has to be there.
  if (line.Has("--key") == line.Has("--digests"))
    return Usage("give this puzzle's key: --key, or --digests for the usual kind");
  const std::optional<PuzzleKey> key =
      ReadKeyText(line.Values(line.Has("--key") ? "--key" : "--digests"));
  // Both options go through the same reader, which also accepts a sealed key; under --digests that
  // form is turned down here.
  if (!key || (line.Has("--digests") && IsSealed(*key))) {
    return Usage(line.Has("--key")
                     ? "--key takes this puzzle's key, as tolvane-stamp --read prints it"
                     : "--digests takes this puzzle's three digests (the first in upper case, "
                       "the others in lower case)");
  }
  puzzle.key = *key;
  // Asked before the answer is read, so that no one types it for a run with nothing to check.
  if (files.empty()) return Usage("no file to check");
  std::optional<Text> answer = ReadWholeAnswer(kProgram);
  // The reason has already been printed by the reader, so only the status is left to give.
  if (!answer) return 2;
  puzzle.answer = std::move(*answer);

  int failed = 0;
  for (const fs::path& path : files) {
    const PuzzleCheck check = Check(puzzle, path, templates, sources);
    // Notes carry the bare name and failures the path as given, which tells apart two failing
    // files of the same name.
    PrintCheck(path.filename().string(), path.string(), check, IsSealed(puzzle.key), std::cout);
    // Adds one for a file with faults, however many it has; notes alone do not fail it.
    failed += !check.faults.empty();
  }
  // The loop above is the last use of the answer; nothing after this line may need it.
  Wipe(puzzle.answer);
  std::cout << std::flush;
  // Tested after the flush, when a failed write shows in the stream. It outranks the result: the
  // status is 2 even if a file failed.
  if (!std::cout) return Usage("the verdict could not be written");
  return failed != 0 ? 1 : 0;
}

// Exceptions that Main lets through, such as those fs::exists can throw, end here as a sentence
// and status 1.
int main(int argc, char** argv) { return RunTool("tolvane-check", Main, argc, argv); }
