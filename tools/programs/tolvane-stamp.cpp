// SPDX-License-Identifier: MIT
// tolvane-stamp: gives a built puzzle file (Tolvane.exe, Tolvane.html, the
// Linux program and its package) another puzzle's key and its author's
// words, without building it again.
//   tolvane-stamp [--caption TEXT] [--message TEXT] KEY TEMPLATE OUT
//                                         write TEMPLATE with this key (and words,
//                                         in UTF-8) to OUT
//   tolvane-stamp --read FILE             print the key FILE holds: "D1 D2 D3",
//                                         or "sealed SEAL MESSAGE"
//   tolvane-stamp --fingerprint FILE      print the fingerprint of FILE's puzzle
//   tolvane-stamp --check-words [--caption TEXT] [--message TEXT]
//                 (--caption-file FILE, --message-file FILE: read from a file or pipe)
//                                         exit 0 if they can be a puzzle's
//   tolvane-stamp --set-checksum EXE      write EXE's PE checksum (the build's last step)
//   tolvane-stamp --package DEB OUT       write the package DEB as Tolvane writes every
//                                         package (packaging's last step)
// Digests and seals, not the answer: they are in the released files for all
// to read.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/core/Binary.h"
#include "tools/core/Files.h"
#include "tools/programs/CommandLine.h"
#include "tools/stamp/PackagedProgram.h"
#include "tools/stamp/Stamp.h"

namespace {

constexpr std::string_view kUsage =
    "usage: tolvane-stamp [--caption TEXT] [--message TEXT] KEY TEMPLATE OUT\n"
    "                                             write TEMPLATE with this puzzle's key (and the\n"
    "                                             author's words, in UTF-8) to OUT\n"
    "       tolvane-stamp --read FILE             print the key FILE holds\n"
    "       tolvane-stamp --fingerprint FILE      print the fingerprint of FILE's puzzle\n"
    "       tolvane-stamp --check-words [--caption TEXT] [--message TEXT]\n"
    "                     (or --caption-file FILE, --message-file FILE)\n"
    "                                             exit 0 if they can be a puzzle's, 2 if not\n"
    "       tolvane-stamp --set-checksum EXE      write EXE's PE checksum\n"
    "       tolvane-stamp --package DEB OUT       write the package DEB (cpack's) to OUT as "
    "Tolvane\n"
    "                                             writes every package\n"
    "KEY is three words, as --read prints them: the pieces' digests D1 D2 D3 (the first\n"
    "in upper case, the others in lower case), or \"sealed SEAL MESSAGE\" for a sealed\n"
    "puzzle, whose message is the sealed one and takes no --message.\n";

// Says on standard error why it failed, so callers only turn false into exit status 1. `replace`
// is true only for --set-checksum, whose input and output are the same path; the other forms
// refuse an OUT that exists.
bool WriteFile(const std::string& path, const std::string& bytes, bool replace) {
  // A file that is there already is someone's: only the build's own step
  // rewrites one, in place.
  struct stat info;
  // This has to come before the stream is opened, because opening with trunc empties a file that
  // is already there.
  if (!replace && stat(path.c_str(), &info) == 0) {
    std::cerr << "tolvane-stamp: " << path << " exists; not overwritten\n";
    return false;
  }
  // Binary mode keeps the bytes as they are; a platform that translates line ends would otherwise
  // alter a stamped program.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, and a failure there sets the stream's fail state.
  // Testing `out` before this would miss a disk that fills on the last bytes.
  out.close();
  if (!out) std::cerr << "tolvane-stamp: cannot write " << path << '\n';
  return static_cast<bool>(out);
}

// For faults found in a file's contents: the result is status 1, while bad arguments end in 2.
// Callers return it directly.
int Fail(const std::string& path, StampFault fault) {
  std::cerr << "tolvane-stamp: " << path << ": " << Describe(fault) << '\n';
  return 1;
}

// The words given (UTF-8) in place of those in `words`; false, having said
// why, if they cannot be those of a puzzle with this key.
bool TakeWords(const std::optional<std::string>& caption, const std::optional<std::string>& message,
               const PuzzleKey& key, Words& words) {
  if (!TakeUtf8Words(caption, message, words)) {
    std::cerr << "tolvane-stamp: the caption and the message are read as UTF-8, and this is not\n";
    return false;
  }
  if (const std::optional<std::string> unfit = UnfitWords(words, key, Language::kEnglish)) {
    std::cerr << "tolvane-stamp: " << *unfit << '\n';
    return false;
  }
  return true;
}

}  // namespace

int Main(int argc, char** argv) {
  static constexpr OptionSpec kOptions[] = {
      {"--read", 1, "a file"},    {"--set-checksum", 1, "a file"}, {"--fingerprint", 1, "a file"},
      {"--check-words"},          {"--caption", 1, "a text"},      {"--package"},
      {"--message", 1, "a text"}, {"--caption-file", 1, "a file"}, {"--message-file", 1, "a file"}};
  const CommandLine line = ReadCommandLine(argc, argv, kOptions);
  if (!line.fault.empty()) {
    std::cerr << "tolvane-stamp: " << line.fault << '\n' << kUsage;
    return 2;
  }
  const std::vector<std::string>& rest = line.operands;
  std::optional<std::string> caption, message;
  if (const std::string fault = TakeGivenWords(line, caption, message); !fault.empty()) {
    std::cerr << "tolvane-stamp: " << fault << '\n';
    return 2;
  }
  for (const char* option : {"--read", "--fingerprint", "--set-checksum"}) {
    const std::optional<std::string> path = line.Value(option);
    if (!path) continue;
    if (line.options.size() != 1 || !rest.empty()) {
      std::cerr << kUsage;
      return 2;
    }
    const std::optional<std::string> file = ReadFile(*path);
    if (!file) {
      std::cerr << "tolvane-stamp: cannot read " << *path << '\n';
      return 1;
    }
    if (option != std::string_view("--set-checksum")) {
      PuzzleKey key;
      if (StampFault fault = ReadKey(*file, key); fault != StampFault::kNone)
        return Fail(*path, fault);
      if (option == std::string_view("--read")) {
        std::cout << KeyText(key) << '\n';
        return 0;
      }
      Words words;
      if (StampFault fault = ReadShownWords(*file, key, words); fault != StampFault::kNone)
        return Fail(*path, fault);
      std::cout << PuzzleFingerprint(key, words) << '\n';
      return 0;
    }
    std::string pe = *file;
    if (!SetPeChecksum(pe)) {
      std::cerr << "tolvane-stamp: " << *path << " is not a PE file\n";
      return 1;
    }
    return WriteFile(*path, pe, true) ? 0 : 1;
  }
  if (line.Has("--package")) {
    std::optional<std::string> file =
        rest.size() == 2 && line.options.size() == 1 ? ReadFile(rest[0]) : std::nullopt;
    if (rest.size() != 2 || line.options.size() != 1) {
      std::cerr << kUsage;
      return 2;
    }
    if (!file) {
      std::cerr << "tolvane-stamp: cannot read " << rest[0] << '\n';
      return 1;
    }
    if (StampFault fault = RewritePackage(*file); fault != StampFault::kNone)
      return Fail(rest[0], fault);
    return WriteFile(rest[1], *file, false) ? 0 : 1;
  }
  if (line.Has("--check-words")) {
    if (!rest.empty()) {
      std::cerr << kUsage;
      return 2;
    }
    Words words{Text(u"c"), Text(u"m")};
    return TakeWords(caption, message, PieceDigests{}, words) ? 0 : 2;
  }
  const std::optional<PuzzleKey> key =
      rest.size() == 5 ? ReadKeyText(std::span(rest).first(3)) : std::nullopt;
  if (rest.size() != 5 || (key && IsSealed(*key) && message)) {
    std::cerr << kUsage;
    return 2;
  }
  if (!key) {
    std::cerr << "tolvane-stamp: "
              << Describe(rest[0] == "sealed" ? StampFault::kBadSeal : StampFault::kBadDigests)
              << '\n';
    return 2;
  }
  std::optional<std::string> file = ReadFile(rest[3]);
  if (!file) {
    std::cerr << "tolvane-stamp: cannot read " << rest[3] << '\n';
    return 1;
  }
  // The template's own words, where none are given.
  PuzzleKey was;
  Words words;
  if (StampFault fault = ReadKey(*file, was); fault != StampFault::kNone)
    return Fail(rest[3], fault);
  if (StampFault fault = ReadShownWords(*file, was, words); fault != StampFault::kNone)
    return Fail(rest[3], fault);
  if (IsSealed(was) && !IsSealed(*key) && !message) {
    std::cerr << "tolvane-stamp: " << rest[3]
              << " is a sealed puzzle's file, whose message only its answer reads: give "
                 "--message, or stamp the demo build\n";
    return 2;
  }
  if (!TakeWords(caption, message, *key, words)) return 2;
  if (StampFault fault = StampPuzzle(*file, *key, words); fault != StampFault::kNone)
    return Fail(rest[3], fault);
  return WriteFile(rest[4], *file, false) ? 0 : 1;
}

int main(int argc, char** argv) { return RunTool("tolvane-stamp", Main, argc, argv); }
