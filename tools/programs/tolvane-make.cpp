// SPDX-License-Identifier: MIT
// tolvane-make: makes a puzzle's files (PuzzleRecipe.h) from the demo build's,
// for make-puzzle.sh and anyone with the source: the answer's digests, the
// check of the author's words against it, and every file checked, in one
// process that reads the answer once.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "answer/AnswerCheck.h"
#include "answer/PuzzleWords.h"
#include "basics/Wipe.h"
#include "tools/check/WordsCheck.h"
#include "tools/core/Files.h"
#include "tools/core/Hex.h"
#include "tools/core/Printable.h"
#include "tools/programs/AnswerInput.h"
#include "tools/programs/CheckLines.h"
#include "tools/programs/CommandLine.h"
#include "tools/programs/ReportLines.h"
#include "tools/programs/ThisPlatform.h"
#include "tools/recipe/PuzzleRecipe.h"
#include "tools/report/SealedStrength.h"
#include "tools/report/Strength.h"
#include "tools/stamp/Stamp.h"

namespace {

constexpr const char* kProgram = "tolvane-make";
constexpr const char* kUsage =
    "usage: tolvane-make --out OUT --template DIR [--source PATH]...\n"
    "                    [--caption TEXT | --caption-file FILE]\n"
    "                    [--message TEXT | --message-file FILE]\n"
    "                    [--allow-any-text] [--sealed [--salt HEX]]\n"
    "       tolvane-make --print-seal [--salt HEX] [--caption TEXT] [--message TEXT]\n"
    "       tolvane-make --words [--caption TEXT] [--message TEXT]\n"
    "The answer comes on standard input (UTF-8, one trailing line break dropped; on a\n"
    "terminal it is asked for, not echoed), never on the command line. Exits 1 if\n"
    "nothing could be made, 2 on bad usage.\n"
    "  --out       make this answer's puzzle files from the demo build's Tolvane.exe,\n"
    "              Tolvane.html, Linux package (tolvane_*.deb) and NOTICES.txt (in DIR,\n"
    "              given by --template), check them, and write them with SHA256SUMS\n"
    "              into OUT, an empty folder; nothing is written if any file fails\n"
    "  --words     whether the words (the demo's where left out) give the answer\n"
    "              or a piece of it away, as solvers read them; nothing is made\n"
    "  --name      the name to speak under (make-puzzle.sh's, for its author)\n"
    "  --source    a file or folder of the source tree: a file that is a copy of one\n"
    "              is known to be made without the answer\n"
    "  --caption, --message\n"
    "              the author's words, in UTF-8: the window's caption (at most 40\n"
    "              UTF-16 units) and the answer's message (at most 120); the demo\n"
    "              build's where left out\n"
    "  --caption-file, --message-file\n"
    "              the same, read whole from a file or a pipe (<(...)), so that\n"
    "              they are in no process's arguments\n"
    "  --allow-any-text\n"
    "              make it although any 15 non-ASCII characters solve it\n"
    "  --sealed    make a sealed puzzle: Argon2id of the whole answer, exactly as\n"
    "              typed, instead of the pieces' digests, and the message sealed\n"
    "              under it\n"
    "  --print-seal\n"
    "              print a sealed puzzle's TOLVANE_SEAL and TOLVANE_SEALED_MESSAGE,\n"
    "              for a build of its own (cmake -D); nothing is made\n"
    "  --salt      the seal's 16 bytes of salt, in 32 hex digits, to make the same\n"
    "              files again; a fresh random one where left out. Never give one\n"
    "              salt to other words: the same answer and salt seal two messages\n"
    "              under one keystream, and each then gives the other away\n";

namespace fs = std::filesystem;

// From the system's random source (getentropy: the kernel's, or the
// browser's or Node's crypto where compiled for them).
bool RandomBytes(std::uint8_t* bytes, std::size_t count) { return getentropy(bytes, count) == 0; }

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

// What the words give away of the answer, a line each; how many.
std::size_t PrintWordsFaults(TextView answer, const Words& words, std::ostream& out) {
  const std::vector<std::string> faults =
      PuzzleWordsGiveAway(answer, words, "the caption", "the message", Language::kEnglish);
  for (const std::string& fault : faults) {
    out << Printable(fault) << ": solvers would read it there; write it without it\n";
  }
  return faults.size();
}

// --words: 0 if the words give nothing of the answer away.
int CheckWords(const std::optional<std::string>& caption,
               const std::optional<std::string>& message) {
  Words words{Text(kDefaultCaption), Text(kDefaultSuccessMessage)};
  if (!TakeUtf8Words(caption, message, words))
    return Usage("--caption and --message take UTF-8 text");
  std::optional<Text> answer = ReadWholeAnswer(kProgram);
  if (!answer) return 2;
  const std::size_t faults = PrintWordsFaults(*answer, words, std::cout);
  Wipe(*answer);
  std::cout << std::flush;
  return faults == 0 && std::cout ? 0 : 1;
}

// What the program says, after the name it speaks under (its own, or the
// script's that runs it: the author hears of make-puzzle, not its tools).
const char* speaker = kProgram;

void Say(const std::string& text) { std::cerr << speaker << ": " << text << '\n'; }

// Typed unseen, an answer with a slip of the same length would make a
// puzzle nobody can solve: on a terminal it is typed twice, as passwd asks
// for a new password.
bool TypedAgain(TextView answer) {
  std::optional<Text> again = DecodeSecret(
      speaker, ReadSecret(speaker, "The answer again, to be sure (not echoed): ", false));
  const bool same = again && *again == answer;
  if (again) Wipe(*again);
  return same;
}

// The answer and its report. On a terminal an answer that cannot be one, or
// typed differently the second time, is asked for again, three times in
// all; from a pipe it is refused at once.
std::optional<Text> TakeAnswer(AnswerReport& report, bool sealed) {
  const bool terminal = StdinIsTerminal();
  double rate = 0;
  for (int attempt = 1;; ++attempt) {
    std::optional<Text> answer = DecodeSecret(speaker, ReadSecret(speaker, kAnswerPrompt, false));
    std::string refusal = "that cannot be an answer (see above)";
    if (answer) {
      if (rate == 0 && !sealed) rate = MeasureCoreRate();
      report = ReportAnswer(*answer, rate, Language::kEnglish, sealed);
      refusal = report.refusal;
      if (report.ok && (!terminal || TypedAgain(*answer))) return answer;
      if (report.ok) refusal = "the two answers typed differ";
      Wipe(*answer);
    }
    if (!terminal || attempt == 3) {
      Say(refusal);
      Say("the answer was refused");
      return std::nullopt;
    }
    Say(refusal + "; type it again");
  }
}

// Whether to make an answer that any 15 non-ASCII characters solve: on a
// terminal the author says yes; otherwise only --allow-any-text makes it.
bool AnyTextConfirmed() {
  std::cout << std::flush;
  if (!StdinIsTerminal()) {
    Say("refused: any 15 non-ASCII characters solve this puzzle (see above); to make it all the");
    Say("same, give --allow-any-text");
    return false;
  }
  std::cerr << "Type yes to make its files all the same: " << std::flush;
  std::string reply;
  if (!std::getline(std::cin, reply) || reply != "yes") {
    Say("not made: any 15 non-ASCII characters would solve it");
    return false;
  }
  return true;
}

struct MakeOptions {
  fs::path out, templates;
  SourceHashes sources;
  std::optional<std::string> caption, message;
  bool allowAnyText = false;
  std::optional<SealChoice> seal;
};

// The demo package in the templates' folder: its one tolvane_*.deb.
std::optional<fs::path> TemplatePackage(const fs::path& folder) {
  std::optional<fs::path> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("tolvane_") || !name.ends_with(".deb")) continue;
    if (found) return std::nullopt;
    found = entry.path();
  }
  return found;
}

// On a terminal: the caption and the message again, each kept where the
// author just presses Enter. False at the input's end.
bool AskWordsAgain(MakeOptions& o, Words& asked) {
  for (auto [name, given] : {std::pair{"caption", &o.caption}, {"message", &o.message}}) {
    std::cerr << "Another " << name << " (Enter keeps this one): " << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) return false;
    if (!line.empty()) *given = line;
  }
  asked = {Text(kDefaultCaption), Text(kDefaultSuccessMessage)};
  return TakeUtf8Words(o.caption, o.message, asked);
}

// The recipe, natively; 0 if the files were made, 1 if a file failed or
// could not be written, 2 for what the author must mend first. The report
// goes to standard output; what is wrong, and each file's check, to
// standard error.
int Make(MakeOptions o) {
  std::error_code error;
  if (!fs::is_directory(o.out, error) || !fs::is_empty(o.out, error))
    return Usage("--out takes an empty folder");
  Words asked{Text(kDefaultCaption), Text(kDefaultSuccessMessage)};
  if (!TakeUtf8Words(o.caption, o.message, asked))
    return Usage("--caption and --message take UTF-8 text");
  // On a terminal, the words' fit before the answer is typed, and words
  // refused asked again: a refused caption does not end a run the answer was
  // typed for. From a pipe every fault is said at once, below.
  for (std::optional<std::string> unfit;
       StdinIsTerminal() && (unfit = UnfitWords(asked, Language::kEnglish));) {
    std::cerr << Printable(*unfit) << '\n';
    if (!AskWordsAgain(o, asked)) {
      Say("the caption or the message cannot be this puzzle's (see above): nothing was made");
      return 2;
    }
  }
  AnswerReport report;
  std::optional<Text> answer = TakeAnswer(report, o.seal.has_value());
  if (!answer) return 1;
  // What the author must know before anything is built: the report for the
  // kind chosen, and whether the words give the answer away. A sealed
  // puzzle's report shows no digest of a piece: each is a fast hash of part
  // of the answer, which is what sealing keeps from a search, and a pasted
  // log would undo it. Nor the usual kind's grade, which judges pieces a
  // sealed puzzle does not have.
  if (o.seal) {
    PrintAnswerWarnings(report);
    std::cout << SealedStrengthReport(
                     MeasureSealedStrength(*answer, o.seal->parameters, Language::kEnglish),
                     Language::kEnglish)
              << '\n';
  } else {
    PrintAnswerReport(report);
    std::cout << '\n'
              << SealAdvice(report.figures, MeasureSealedStrength(*answer, {}, Language::kEnglish),
                            Language::kEnglish)
              << " (--sealed)\n\n";
  }
  const bool givenAway =
      PrintWordsFaults(*answer, WordsSolversRead(asked, o.seal.has_value()), std::cerr) != 0;
  const std::optional<std::string> unfit = UnfitWords(asked, Language::kEnglish);
  if (unfit) std::cerr << Printable(*unfit) << '\n';
  std::cout << std::flush;
  const auto give_up = [&](int code) {
    Wipe(*answer);
    return code;
  };
  if (givenAway || unfit) {
    Say(givenAway
            ? "the caption or the message gives the answer away (see above): nothing was made"
            : "the caption or the message cannot be this puzzle's (see above): nothing was made");
    return give_up(2);
  }
  if (report.anyText && !o.allowAnyText && !o.seal) {
    if (!AnyTextConfirmed()) return give_up(2);
    o.allowAnyText = true;
  }
  Say(o.seal
          ? "sealing the message under the answer (Argon2id); stamping and checking every file..."
          : "stamping every file with this answer's digests, and checking each...");

  const std::optional<std::string> exe = ReadFile(o.templates / "Tolvane.exe");
  const std::optional<std::string> page = ReadFile(o.templates / "Tolvane.html");
  const std::optional<std::string> notices = ReadFile(o.templates / "NOTICES.txt");
  const std::optional<fs::path> packagePath = TemplatePackage(o.templates);
  const std::optional<std::string> package = packagePath ? ReadFile(*packagePath) : std::nullopt;
  if (!exe || !page || !notices || !package) {
    Usage(
        "--template's folder must hold Tolvane.exe, Tolvane.html, NOTICES.txt and one "
        "tolvane_*.deb");
    return give_up(2);
  }
  Words words;
  if (ReadWords(*exe, words) != StampFault::kNone || !TakeUtf8Words(o.caption, o.message, words)) {
    Usage("--template's Tolvane.exe holds no words block");
    return give_up(2);
  }
  const MadePuzzle made = MakePuzzle(
      *answer, words, {*exe, *page, *notices, *package, packagePath->filename().string()},
      {ThisPlatform(), o.sources}, o.allowAnyText, Language::kEnglish, o.seal);
  give_up(0);
  for (const std::string& refusal : made.refusals) std::cerr << "FAIL " << refusal << "\n";
  for (const auto& [name, check] : made.checks)
    PrintCheck(name, name, check, o.seal.has_value(), std::cerr);
  for (const PuzzleFile& file : made.files) {
    if (!WriteNew(o.out / file.name, file.bytes)) {
      std::cerr << "FAIL " << (o.out / file.name).string() << ": cannot be written\n";
      return 1;
    }
  }
  if (made.Made()) {
    std::cerr
        << "fingerprint " << made.fingerprint
        << ": publish this with your files, so solvers can tell your puzzle's files from others'\n";
  }
  return made.Made() && std::cerr ? 0 : 1;
}

// --print-seal: the two values a build of its own takes, for this answer and
// these words.
int PrintSeal(const MakeOptions& o) {
  Words words{Text(kDefaultCaption), Text(kDefaultSuccessMessage)};
  if (!TakeUtf8Words(o.caption, o.message, words))
    return Usage("--caption and --message take UTF-8 text");
  if (const std::optional<std::string> unfit = UnfitWords(words, Language::kEnglish))
    return Usage(*unfit);
  AnswerReport report;
  std::optional<Text> answer = TakeAnswer(report, true);
  if (!answer) return 1;
  const bool givenAway = PrintWordsFaults(*answer, WordsSolversRead(words, true), std::cerr) != 0;
  const SealedBlocks sealed = SealFor(*answer, words, *o.seal);
  Wipe(*answer);
  if (givenAway) return 2;
  std::cout << "TOLVANE_SEAL=" << sealed.fields
            << "\nTOLVANE_SEALED_MESSAGE=" << SealedMessageHex(sealed.message) << '\n';
  return std::cout ? 0 : 1;
}

}  // namespace

int Main(int argc, char** argv) {
  KeepAnswerInMemoryOnly();
  static constexpr OptionSpec kOptions[] = {{"--out", 1, "a folder"},
                                            {"--template", 1, "a folder"},
                                            {"--caption-file", 1, "a file"},
                                            {"--message-file", 1, "a file"},
                                            {"--source", 1, "a file or folder that exists"},
                                            {"--caption", 1, "a text"},
                                            {"--message", 1, "a text"},
                                            {"--allow-any-text"},
                                            {"--words"},
                                            {"--name", 1, "a name"},
                                            {"--help"},
                                            {"--sealed"},
                                            {"--salt", 1, "32 hex digits"},
                                            {"--print-seal"}};
  const CommandLine line = ReadCommandLine(argc, argv, kOptions);
  if (!line.fault.empty()) return Usage(line.fault);
  if (line.Has("--help")) {
    std::cout << kUsage;
    return 0;
  }
  static std::string name;
  if (const std::optional<std::string> given = line.Value("--name"))
    speaker = (name = *given).c_str();
  std::optional<std::string> caption, message;
  if (const std::string fault = TakeGivenWords(line, caption, message); !fault.empty())
    return Usage(fault);
  if (line.Has("--words")) {
    return CheckWords(caption, message);
  }
  if (!line.operands.empty())
    return Usage("unexpected argument; the answer is read from standard input");
  if (line.Has("--print-seal") && line.Has("--out")) return Usage("--print-seal makes nothing");
  MakeOptions o;
  for (const std::string& source : line.Values("--source")) {
    if (!fs::exists(source)) return Usage("--source takes a file or folder that exists");
    AddSourceHashes(source, o.sources);
  }
  const std::optional<std::string> out = line.Value("--out"), templates = line.Value("--template");
  o.caption = caption, o.message = message;
  if (!line.Has("--print-seal")) {
    if (!out) return Usage("--out takes the folder to make the files in");
    if (!templates || !fs::is_directory(*templates)) return Usage("--template takes a folder");
    o.out = *out, o.templates = *templates;
  }
  o.allowAnyText = line.Has("--allow-any-text");
  if (line.Has("--sealed") || line.Has("--print-seal")) {
    SealChoice choice{};
    if (const std::optional<std::string> salt = line.Value("--salt")) {
      const std::optional<std::string> bytes = salt->size() == 32 ? DecodeHex(*salt) : std::nullopt;
      if (!bytes) return Usage("--salt takes 32 hex digits");
      std::copy(bytes->begin(), bytes->end(), choice.salt.begin());
      if (line.Has("--sealed")) {
        Say("--salt makes the same files again. A salt must never seal two messages: with other "
            "words, the same answer and salt would seal both under one keystream");
      }
    } else if (!RandomBytes(choice.salt.data(), choice.salt.size())) {
      std::cerr << kProgram << ": no random bytes for the salt\n";
      return 1;
    }
    o.seal = choice;
  } else if (line.Has("--salt")) {
    return Usage("--salt goes with --sealed");
  }
  if (line.Has("--print-seal")) return PrintSeal(o);
  return Make(std::move(o));
}

int main(int argc, char** argv) { return RunTool("tolvane-make", Main, argc, argv); }
