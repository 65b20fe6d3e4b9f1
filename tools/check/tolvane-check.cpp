// SPDX-License-Identifier: MIT
// tolvane-check: the puzzle check (PuzzleCheck.h) on files, and the recipe
// that makes a puzzle's files (PuzzleRecipe.h), for make-puzzle.sh and anyone
// with the source.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "answer/AnswerCheck.h"
#include "answer/PuzzleWords.h"
#include "basics/Utf8.h"
#include "tools/core/Files.h"
#include "tools/core/Hex.h"
#include "tools/core/Printable.h"
#include "tools/core/Sha256.h"
#include "tools/stamp/Stamp.h"
#include "tools/check/Identify.h"
#include "tools/check/Package.h"
#include "tools/check/WordsCheck.h"
#include "tools/check/PuzzleCheck.h"
#include "tools/recipe/PuzzleRecipe.h"

namespace {

// Turns command-line arguments into one of four jobs: checking files against given digests,
// identifying files, making a puzzle, or testing its words. main parses everything first, then
// hands over to Identify, Make or CheckWords, or runs Check and Print on each file itself. The
// answer, where a job needs one, comes from ReadAnswer after the options have been accepted. Each
// job's return value becomes the exit code: 0 for a pass, 1 for a failed verdict, 2 through Usage.
constexpr const char* kUsage =
    "usage: tolvane-check --digests D1 D2 D3 [--not DIGEST]... [--source PATH]...\n"
    "                     [--template DIR] [--] FILE...\n"
    "       tolvane-check --identify --template DIR [--] FILE...\n"
    "       tolvane-check --make OUT --template DIR [--package FILE] [--source PATH]...\n"
    "                     [--caption TEXT] [--message TEXT] [--allow-any-text]\n"
    "       tolvane-check --words [--caption TEXT] [--message TEXT]\n"
    "The answer comes on standard input (UTF-8, one trailing line break dropped),\n"
    "never on the command line. Prints a line per file; exits 1 if any fails,\n"
    "2 on bad usage.\n"
    "  --digests   this puzzle's three digests, as tolvane-digests gives them\n"
    "  --not       another puzzle's digest, which no file may hold (either case)\n"
    "  --source    a file or folder of the source tree: a file that is a copy of one\n"
    "              is known to be made without the answer\n"
    "  --template  the demo build's files: each FILE is compared with its namesake\n"
    "  --identify  whether the FILEs are Tolvane at all, and with which digests:\n"
    "              each the demo build's file of its kind (in DIR: Tolvane.exe,\n"
    "              Tolvane.html, and where there, NOTICES.txt and the package) but\n"
    "              for its digest block; a zip counts as its files, and SHA256SUMS\n"
    "              is held to the files given with it; no answer is needed\n"
    "  --make      make this answer's puzzle files from the demo build's Tolvane.exe,\n"
    "              Tolvane.html and NOTICES.txt (in DIR), check them, and write them\n"
    "              with SHA256SUMS into OUT, an empty folder; nothing is written if\n"
    "              any file fails\n"
    "  --words     whether the words (the demo's where left out) give the answer\n"
    "              or a piece of it away, as solvers read them; nothing is made\n"
    "  --package   a package built for this puzzle, checked against its namesake\n"
    "              in DIR and listed with the files\n"
    "  --caption, --message\n"
    "              the author's words, in UTF-8: the window's caption (at most 40\n"
    "              UTF-16 units) and the answer's message (at most 120); the demo\n"
    "              build's where left out\n";

namespace fs = std::filesystem;

// Returns the exit code rather than exiting, so a caller at any depth writes `return Usage(...)`
// and main passes the 2 on. The text goes to standard error, which keeps standard output to
// verdict lines.
int Usage(const std::string& why) {
  std::cerr << "tolvane-check: " << why << "\n" << kUsage;
  return 2;
}

// Calls itself only one level deep: the recursive iterator already walks the nested folders, and
// each regular file it yields takes the second branch. A file that cannot be read adds no hash,
// and a file reached twice adds its hash twice.
void AddSourceHashes(const fs::path& path, SourceHashes& hashes) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path, error)) {
      if (entry.is_regular_file()) AddSourceHashes(entry.path(), hashes);
    }
  } else if (std::optional<std::string> bytes = ReadFile(path)) {
    hashes.push_back(Sha256Hex(*bytes));
  }
}

// One file's faults and notes, each fault once, in the order found.
PuzzleCheck Check(const Puzzle& puzzle, const fs::path& path,
                   const std::optional<fs::path>& templates, const SourceHashes& sources) {
  const std::string name = path.filename().string();
  bool tooLarge = false;
  // The flag tells the two failures apart: ReadFile gives nothing both for a file over the size
  // limit and for one it cannot read, and only the first sets tooLarge.
  const std::optional<std::string> file = ReadFile(path, &tooLarge);
  if (!file) return {{name + (tooLarge ? ": larger than 16 MiB, far larger than any file Tolvane makes" : ": cannot be read")}, {}};
  std::optional<std::string> model;
  // The template is found by file name alone. Without a namesake in the folder, model stays empty
  // and the file is checked with no template, whereas a namesake that exists but cannot be read is
  // a fault.
  if (templates && fs::exists(*templates / name)) {
    model = ReadFile(*templates / name);
    if (!model) return {{name + ": its template cannot be read"}, {}};
  }
  // A view into model's bytes, not a copy, so model must stay alive and unchanged until the check
  // below has returned.
  std::optional<std::string_view> templateFile;
  if (model) templateFile = *model;
  PuzzleCheck check = path.extension() == ".deb"
                           ? CheckPackage(puzzle, name, *file, templateFile, sources)
                           : CheckPuzzleFile(puzzle, name, *file, templateFile, sources,
                                              NativeUnpackers(), Language::kEnglish);
  // Faults and notes are thinned separately, so the same sentence may still stand once in each.
  // Searching the kept lines, rather than sorting, preserves the order: A, B, A becomes A, B.
  for (std::vector<std::string>* lines : {&check.faults, &check.notes}) {
    std::vector<std::string> once;
    for (std::string& line : *lines) {
      if (std::find(once.begin(), once.end(), line) == once.end()) once.push_back(std::move(line));
    }
    *lines = std::move(once);
  }
  return check;
}

// The answer, from standard input through a pipe: UTF-8, one trailing line
// break dropped, 15 UTF-16 units; nothing if not.
std::optional<Text> ReadAnswer() {
#ifndef __EMSCRIPTEN__  // compiled for Node, where standard input always looks like a terminal
  // A terminal counts as no answer, so the caller ends with a usage error instead of waiting for
  // someone to type.
  if (isatty(STDIN_FILENO)) return std::nullopt;
#endif
  std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  // The line feed has to go before the carriage return: "abc\r\n" then loses both, while in the
  // other order the "\r" would stay and count as a character. Only one break is dropped, so
  // "abc\n\n" keeps a line feed.
  if (bytes.ends_with('\n')) bytes.pop_back();
  if (bytes.ends_with('\r')) bytes.pop_back();
  std::optional<Text> answer = DecodeUtf8(bytes);
  // Must stay after the decoding, which reads these bytes, and before the length test, which may
  // return.
  std::fill(bytes.begin(), bytes.end(), '\0');
  // The length counts UTF-16 units, not characters: one beyond U+FFFF takes two, so 13 ordinary
  // letters and one emoji make 15.
  if (!answer || answer->size() != AnswerLength) return std::nullopt;
  return answer;
}

// A line a note (under the file's name) and a line a fault, or one "ok" line.
void Print(const std::string& base, const std::string& name, const PuzzleCheck& check) {
  // Notes do not decide the verdict: a file with notes and no faults prints its notes and then the
  // "ok" line.
  for (const std::string& note : check.notes) std::cout << "note " << Printable(base) << ": " << Printable(note) << "\n";
  for (const std::string& fault : check.faults) std::cout << "FAIL " << Printable(name) << ": " << Printable(fault) << "\n";
  if (check.faults.empty()) {
    std::cout << "ok   " << Printable(name) << ": this puzzle's digests, no other's, no answer or piece\n";
  }
}

// A new file in `folder`; false if it is there already or cannot be written.
bool WriteNew(const fs::path& path, const std::string& bytes) {
  // The "x" makes fopen fail if the path exists, in the same step that creates it, so no existing
  // file is overwritten.
  std::FILE* out = std::fopen(path.c_str(), "wbx");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose stands first so that it runs even after a short write. Its result counts because
  // buffered bytes may only reach the disk, and fail to, at closing. A failed write leaves the
  // partial file in place.
  return std::fclose(out) == 0 && written;
}

// --make: the recipe, natively; 0 if the files were made.
int Make(const fs::path& out, const fs::path& templates, const std::optional<fs::path>& package,
         const SourceHashes& sources, const std::optional<std::string>& caption,
         const std::optional<std::string>& message, bool allowAnyText) {
  std::error_code error;
  if (!fs::is_directory(out, error) || !fs::is_empty(out, error)) return Usage("--make takes an empty folder");
  const std::optional<std::string> exe = ReadFile(templates / "Tolvane.exe");
  const std::optional<std::string> page = ReadFile(templates / "Tolvane.html");
  const std::optional<std::string> notices = ReadFile(templates / "NOTICES.txt");
  if (!exe || !page || !notices) {
    return Usage("--template's folder must hold Tolvane.exe, Tolvane.html and NOTICES.txt");
  }
  Words words;
  // The words start as those in the template's program, which is why this comes before the caption
  // and message options are applied.
  if (ReadWords(*exe, words) != StampFault::kNone) return Usage("--template's Tolvane.exe holds no words block");
  if (!TakeUtf8Words(caption, message, words)) return Usage("--caption and --message take UTF-8 text");
  std::vector<MadeElsewhere> elsewhere;
  if (package) {
    const std::optional<std::string> bytes = ReadFile(*package);
    if (!bytes) return Usage("--package's file cannot be read");
    const std::string name = package->filename().string();
    elsewhere.push_back({name, *bytes, ReadFile(templates / name)});
  }
  // Read only after the folder, templates, words and package have been accepted, so a mistake in
  // those is reported without consuming standard input.
  std::optional<Text> answer = ReadAnswer();
  if (!answer) return Usage("the answer on standard input is not 15 UTF-16 code units of UTF-8 text");
  const MadePuzzle made = MakePuzzle(*answer, words, {*exe, *page, *notices}, elsewhere,
                                     {NativeUnpackers(), CheckPackage, sources}, allowAnyText,
                                     Language::kEnglish);
  std::fill(answer->begin(), answer->end(), u'\0');
  for (const std::string& refusal : made.refusals) std::cout << "FAIL " << refusal << "\n";
  for (const auto& [name, check] : made.checks) Print(name, name, check);
  // The loop does not ask Made(): it writes whatever made.files holds, so the usage text's promise
  // that a failure writes nothing rests on what MakePuzzle puts there. If a write fails midway,
  // the files written before it remain.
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
  // The stream is tested after the flush, when a failed write has shown itself. Files may thus be
  // made and the exit code still be 1, if the report could not be printed.
  return made.Made() && std::cout ? 0 : 1;
}

// --words: what the words give away of the answer, a line each; 0 if
// nothing.
int CheckWords(const std::optional<std::string>& caption, const std::optional<std::string>& message) {
  // The defaults come from constants, not from a template's program as in Make, so this job needs
  // no --template.
  Words words{Text(kDefaultCaption), Text(kDefaultSuccessMessage)};
  if (!TakeUtf8Words(caption, message, words)) return Usage("--caption and --message take UTF-8 text");
  // WordsGiveAway returns no faults for an answer of the wrong length, which would read as a pass
  // here. ReadAnswer's length test is what rules that out.
  std::optional<Text> answer = ReadAnswer();
  if (!answer) return Usage("the answer on standard input is not 15 UTF-16 code units of UTF-8 text");
  std::size_t faults = 0;
  for (const auto& [what, text] : {std::pair{"the caption", &words.caption}, {"the message", &words.message}}) {
    for (const std::string& fault : WordsGiveAway(*answer, what, *text, Language::kEnglish)) {
      std::cout << Printable(fault) << ": solvers would read it there; write it without it\n";
      ++faults;
    }
  }
  std::fill(answer->begin(), answer->end(), u'\0');
  std::cout << std::flush;
  return faults == 0 && std::cout ? 0 : 1;
}

// Says for each file whether it is Tolvane, then one verdict for them all;
// 0 if that is "genuine".
int Identify(const fs::path& templates, const std::vector<fs::path>& paths) {
  const std::optional<std::string> exe = ReadFile(templates / "Tolvane.exe");
  const std::optional<std::string> page = ReadFile(templates / "Tolvane.html");
  if (!exe || !page) return Usage("--template's folder must hold Tolvane.exe and Tolvane.html");
  const std::optional<std::string> notices = ReadFile(templates / "NOTICES.txt");
  std::optional<std::string> package;
  std::error_code error;
  // Meant for a folder with a single .deb: each one found replaces the one before. With none,
  // package stays empty.
  for (const fs::directory_entry& entry : fs::directory_iterator(templates, error)) {
    if (entry.path().extension() == ".deb") package = ReadFile(entry.path());
  }
  // Packages are compared where they can be unpacked (not in the page's
  // code compiled for Node, which says so as the page does).
  DemoFiles demo{*exe, *page, notices, package,
                 NativeUnpackers().gzip != nullptr ? PackageDifference : nullptr};

  // Given its full size at once, so the strings are not moved by growth while entries of `given`
  // are built from them.
  std::vector<std::string> contents(paths.size());
  std::vector<GivenFile> given;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    bool tooLarge = false;
    std::optional<std::string> file = ReadFile(paths[i], &tooLarge);
    if (file) contents[i] = std::move(*file);
    // A file that could not be read still gets an entry, with empty contents and the reason, so it
    // is not silently left out of the verdict. Moving the string out above leaves the optional
    // engaged, so `file` still tells whether the read worked.
    given.push_back({paths[i].filename().string(), contents[i],
                     file ? Unread::kNo : tooLarge ? Unread::kTooLarge : Unread::kCannot});
  }
  // All files go in together, because the verdict is on the set and SHA256SUMS is held to the
  // files given beside it.
  SetVerdict set = IdentifyFiles(given, demo, Language::kEnglish);
  // Every word from a file is shown as Printable: none can redraw a line.
  for (const CheckedFile& file : set.files) {
    const Identity& id = file.id;
    // The name is appended outside Format, so a percent sign in it stays plain text. The verdict
    // is padded to nine columns to line the rows up.
    std::string row = Format("%-9s ", VerdictKey(id.verdict)) + file.name + ": " + id.what;
    if (!id.details.empty()) row += " (" + id.details + ")";
    if (!id.digits.empty()) {
      // The digests are run together, 32 digits each, and cut at 32 and 64. Non-empty digits must
      // therefore hold at least 64 characters, or substr throws.
      row += "; its puzzle's digests: " + id.digits.substr(0, 32) + " " + id.digits.substr(32, 32) + " " +
             id.digits.substr(64) + (id.demo ? " (the demo's, unchanged)" : "");
    }
    if (!id.fingerprint.empty()) row += "; its puzzle's fingerprint: " + id.fingerprint;
    if (!id.caption.empty()) row += "; its caption: \"" + id.caption + "\", its message: \"" + id.message + "\"";
    if (!id.note.empty()) row += "; " + id.note;
    std::printf("%s\n", Printable(row).c_str());
  }
  std::printf("%s\n%s\n", Printable(set.headline).c_str(), Printable(set.sentence).c_str());
  return std::fflush(stdout) == 0 && set.verdict == FileVerdict::kGenuine ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Puzzle puzzle;
  SourceHashes sources;
  std::optional<fs::path> templates;
  std::vector<fs::path> files;
  std::vector<std::string> digests;
  bool identify = false, allowAnyText = false, wordsOnly = false;
  std::optional<fs::path> make, package;
  std::optional<std::string> caption, message;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes "--not=X" and "--not X" alike. The second form moves i on, so the value is not parsed
    // as an option in turn; arg still refers to the option itself. A missing value, or a longer
    // name such as "--notes" let in by the prefix tests below, gives nothing and so a usage error.
    // "--caption=" gives an empty text, which counts as given.
    const auto value = [&](const std::string& option) -> std::optional<std::string> {
      if (arg.starts_with(option + "=")) return arg.substr(option.size() + 1);
      if (arg == option && i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (arg == "--digests") {
      // Takes up to three arguments whatever they look like. Too few, or a repeated --digests, is
      // caught by the count after parsing.
      for (int k = 0; k < 3 && i + 1 < args.size(); ++k) digests.push_back(args[++i]);
    } else if (arg.starts_with("--not")) {
      const std::optional<std::string> other = value("--not");
      if (!other || other->size() != 32 || !IsHex(*other)) return Usage("--not takes a digest: 32 hex digits");
      puzzle.others.push_back(*other);
    } else if (arg.starts_with("--source")) {
      const std::optional<std::string> source = value("--source");
      if (!source || !fs::exists(*source))
        return Usage("--source takes a file or folder that exists");
      AddSourceHashes(*source, sources);
    } else if (arg.starts_with("--template")) {
      const std::optional<std::string> folder = value("--template");
      if (!folder || !fs::is_directory(*folder)) return Usage("--template takes a folder");
      templates = *folder;
    } else if (arg == "--identify") {
      identify = true;
    } else if (arg == "--words") {
      wordsOnly = true;
    } else if (arg == "--allow-any-text") {
      allowAnyText = true;
    } else if (arg.starts_with("--make")) {
      const std::optional<std::string> folder = value("--make");
      if (!folder) return Usage("--make takes a folder");
      make = *folder;
    } else if (arg.starts_with("--caption") || arg.starts_with("--message")) {
      // Both names are nine characters long, so the cut gives the bare option for either form.
      const std::string option = arg.substr(0, 9);
      const std::optional<std::string> text = value(option);
      if (!text) return Usage(option + " takes a text");
      (option == "--caption" ? caption : message) = *text;
    } else if (arg.starts_with("--package")) {
      const std::optional<std::string> file = value("--package");
      if (!file) return Usage("--package takes a file");
      package = *file;
    } else if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--") {
      // Everything after "--" is a file, even with a leading hyphen; the + 1 skips the "--"
      // itself.
      files.insert(files.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (arg.starts_with("-")) {
      return Usage("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  // The jobs are tried in a fixed order, --words, --identify, --make, then the digest check, so
  // with two of them given the earlier one here wins.
  if (wordsOnly) {
    if (!files.empty() || !digests.empty()) return Usage("--words takes no files and no digests");
    return CheckWords(caption, message);
  }
  if (identify) {
    if (!templates) return Usage("--identify needs --template");
    if (files.empty()) return Usage("no file to check");
    return Identify(*templates, files);
  }
  if (make) {
    if (!templates) return Usage("--make needs --template");
    if (!files.empty() || !digests.empty()) return Usage("--make takes no files and no digests");
    return Make(*make, *templates, package, sources, caption, message, allowAnyText);
  }
  for (const std::string& digest : digests) puzzle.digits += digest;
  // The count is tested apart from the digits, since the joined string no longer shows how many
  // arguments it came from.
  if (digests.size() != 3 || !AreBlockDigests(puzzle.digits)) {
    return Usage(
        "--digests takes this puzzle's three digests (the first in upper case, the others "
        "in lower case)");
  }
  if (files.empty()) return Usage("no file to check");
  std::optional<Text> answer = ReadAnswer();
  if (!answer) return Usage("the answer on standard input is not 15 UTF-16 code units of UTF-8 text");
  puzzle.answer = std::move(*answer);

  int failed = 0;
  for (const fs::path& path : files) {
    const PuzzleCheck check = Check(puzzle, path, templates, sources);
    Print(path.filename().string(), path.string(), check);
    // Adds 1 for a file with any fault, however many it has; the loop goes on, so every file gets
    // its lines.
    failed += !check.faults.empty();
  }
  std::fill(puzzle.answer.begin(), puzzle.answer.end(), u'\0');
  std::cout << std::flush;
  // A verdict that could not be printed ends with 2 here, even if every file passed.
  if (!std::cout) return Usage("the verdict could not be written");
  return failed != 0 ? 1 : 0;
}
