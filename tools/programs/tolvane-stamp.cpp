// SPDX-License-Identifier: MIT
// tolvane-stamp: gives a built puzzle file (Tolvane.exe, Tolvane.html, the
// Linux program and its package) another puzzle's digests and its author's
// words, without building it again.
//   tolvane-stamp [--caption TEXT] [--message TEXT] D1 D2 D3 TEMPLATE OUT
//                                         write TEMPLATE with these digests (and
//                                         words, in UTF-8) to OUT
//   tolvane-stamp --sealed [--caption TEXT] SEAL MESSAGE TEMPLATE OUT
//                                         write TEMPLATE as a sealed puzzle's file
//   tolvane-stamp --read FILE             print the digests FILE holds, or
//                                         "sealed SEAL MESSAGE"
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

// Printed to standard error, always with exit status 2, when the operands or the mix of options do
// not fit a form. A value of the right shape that is refused gets a one-line reason instead.
constexpr std::string_view kUsage =
    "usage: tolvane-stamp [--caption TEXT] [--message TEXT] D1 D2 D3 TEMPLATE OUT\n"
    "                                             write TEMPLATE with these digests (and the\n"
    "                                             author's words, in UTF-8) to OUT\n"
    "       tolvane-stamp --sealed [--caption TEXT] SEAL MESSAGE TEMPLATE OUT\n"
    "                                             write TEMPLATE as a sealed puzzle's file, with\n"
    "                                             the seal and sealed message tolvane-make "
    "printed\n"
    "       tolvane-stamp --read FILE             print the digests FILE holds, or\n"
    "                                             \"sealed SEAL MESSAGE\" for a sealed puzzle\n"
    "       tolvane-stamp --fingerprint FILE      print the fingerprint of FILE's puzzle\n"
    "       tolvane-stamp --check-words [--caption TEXT] [--message TEXT]\n"
    "                     (or --caption-file FILE, --message-file FILE)\n"
    "                                             exit 0 if they can be a puzzle's, 2 if not\n"
    "       tolvane-stamp --set-checksum EXE      write EXE's PE checksum\n"
    "       tolvane-stamp --package DEB OUT       write the package DEB (cpack's) to OUT as "
    "Tolvane\n"
    "                                             writes every package\n";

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
// why, if they cannot be a puzzle's.
bool TakeWords(const std::optional<std::string>& caption, const std::optional<std::string>& message,
               Words& words) {
  // Only the words given are replaced, so the check below judges the resulting pair: a given
  // caption together with the message that `words` already held.
  if (!TakeUtf8Words(caption, message, words)) {
    std::cerr << "tolvane-stamp: the caption and the message are read as UTF-8, and this is not\n";
    return false;
  }
  if (const std::optional<std::string> unfit = UnfitWords(words, Language::kEnglish)) {
    std::cerr << "tolvane-stamp: " << *unfit << '\n';
    return false;
  }
  return true;
}

}  // namespace

// The forms are tried in a fixed order: the three options that take a file, then --package,
// --check-words, --sealed, and last the plain form with five operands. Each one returns, so a
// later block can rely on the earlier options being absent.
int Main(int argc, char** argv) {
  static constexpr OptionSpec kOptions[] = {{"--read", 1, "a file"},
                                            {"--set-checksum", 1, "a file"},
                                            {"--fingerprint", 1, "a file"},
                                            {"--check-words"},
                                            {"--caption", 1, "a text"},
                                            {"--sealed"},
                                            {"--package"},
                                            {"--message", 1, "a text"},
                                            {"--caption-file", 1, "a file"},
                                            {"--message-file", 1, "a file"}};
  const CommandLine line = ReadCommandLine(argc, argv, kOptions);
  if (!line.fault.empty()) {
    std::cerr << "tolvane-stamp: " << line.fault << '\n' << kUsage;
    return 2;
  }
  const std::vector<std::string>& rest = line.operands;
  std::optional<std::string> caption, message;
  // Runs before a form is chosen, so a fault in the words given ends every form with status 2
  // before any template is read.
  if (const std::string fault = TakeGivenWords(line, caption, message); !fault.empty()) {
    std::cerr << "tolvane-stamp: " << fault << '\n';
    return 2;
  }
  for (const char* option : {"--read", "--fingerprint", "--set-checksum"}) {
    const std::optional<std::string> path = line.Value(option);
    if (!path) continue;
    // The option must stand alone: --read with --caption, or with a stray operand, is a usage
    // error rather than partly ignored.
    if (line.options.size() != 1 || !rest.empty()) {
      std::cerr << kUsage;
      return 2;
    }
    const std::optional<std::string> file = ReadFile(*path);
    if (!file) {
      std::cerr << "tolvane-stamp: cannot read " << *path << '\n';
      return 1;
    }
    // Stays empty for a puzzle that holds digests, and for --set-checksum, which skips the lookup
    // because it needs a PE file and no puzzle blocks. The branches below choose by it.
    std::optional<SealedBlocks> sealed;
    // One side is a string_view so that the text is compared; two plain char pointers would
    // compare addresses.
    if (option != std::string_view("--set-checksum")) {
      if (StampFault fault = ReadSeal(*file, sealed); fault != StampFault::kNone)
        return Fail(*path, fault);
    }
    // A sealed puzzle's fingerprint is taken from its seal, sealed message and caption. The
    // message's words are not asked for, since the file holds them only under the seal.
    if (sealed && std::string_view(option) == "--fingerprint") {
      Text shown;
      if (StampFault fault = ReadCaption(*file, shown); fault != StampFault::kNone)
        return Fail(*path, fault);
      std::cout << SealedFingerprint(*sealed, shown) << '\n';
      return 0;
    }
    // Only --read gets here with a seal: --fingerprint has returned above, and --set-checksum
    // never fills `sealed`.
    if (sealed) {
      std::cout << "sealed " << sealed->fields << ' ' << SealedMessageHex(sealed->message) << '\n';
      return 0;
    }
    if (std::string_view(option) == "--fingerprint") {
      std::string digits;
      Words words;
      if (StampFault fault = ReadDigests(*file, digits); fault != StampFault::kNone)
        return Fail(*path, fault);
      if (StampFault fault = ReadWords(*file, words); fault != StampFault::kNone)
        return Fail(*path, fault);
      std::cout << PuzzleFingerprint(digits, words) << '\n';
      return 0;
    }
    if (std::string_view(option) == "--read") {
      std::string digits;
      if (StampFault fault = ReadDigests(*file, digits); fault != StampFault::kNone) {
        return Fail(*path, fault);
      }
      // The three digests are held as one run of digits: characters 0 to 31, 32 to 63, and 64
      // onward. They are printed in the order D1 D2 D3, so the output can be given back as those
      // operands.
      std::cout << digits.substr(0, 32) << ' ' << digits.substr(32, 32) << ' ' << digits.substr(64)
                << '\n';
      return 0;
    }
    // Only --set-checksum is left by now. The checksum is set in a copy in memory, and the file is
    // rewritten only if that succeeds.
    std::string pe = *file;
    if (!SetPeChecksum(pe)) {
      std::cerr << "tolvane-stamp: " << *path << " is not a PE file\n";
      return 1;
    }
    return WriteFile(*path, pe, true) ? 0 : 1;
  }
  if (line.Has("--package")) {
    // The count is tested before rest[0] is touched, since indexing an empty vector is undefined.
    // An empty `file` can then mean either cause, so the usage test comes first and the read
    // failure second.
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
    // Works on the bytes in memory, so DEB itself is left as it was.
    if (StampFault fault = RewritePackage(*file); fault != StampFault::kNone)
      return Fail(rest[0], fault);
    return WriteFile(rest[1], *file, false) ? 0 : 1;
  }
  if (line.Has("--check-words")) {
    if (!rest.empty()) {
      std::cerr << kUsage;
      return 2;
    }
    // No template is read here, so one-letter words fill the place of any not given: --caption
    // alone is judged beside the message "m".
    Words words{Text(u"c"), Text(u"m")};
    return TakeWords(caption, message, words) ? 0 : 2;
  }
  if (line.Has("--sealed")) {
    // MESSAGE is decoded only when all four operands are there; a wrong count gets the usage
    // below, not a complaint about the seal.
    std::optional<MessageUnits> units =
        rest.size() == 4 ? ReadSealedMessageHex(rest[1]) : std::nullopt;
    // --message has no place here because the message arrives already sealed, as the MESSAGE
    // operand.
    if (rest.size() != 4 || line.Has("--message")) {
      std::cerr << kUsage;
      return 2;
    }
    if (!units) {
      std::cerr << "tolvane-stamp: " << Describe(StampFault::kBadSeal) << '\n';
      return 2;
    }
    std::optional<std::string> file = ReadFile(rest[2]);
    if (!file) {
      std::cerr << "tolvane-stamp: cannot read " << rest[2] << '\n';
      return 1;
    }
    // Both words are read first because they are stamped as a pair; the nullopt below leaves the
    // template's message as it was read.
    if (caption) {
      Words words;
      if (StampFault fault = ReadWords(*file, words); fault != StampFault::kNone)
        return Fail(rest[2], fault);
      if (!TakeWords(caption, std::nullopt, words)) return 2;
      if (StampFault fault = StampWords(*file, words); fault != StampFault::kNone)
        return Fail(rest[2], fault);
    }
    // A bad seal is the fault of the arguments and gives 2; any other fault lies in the template
    // and gives 1. The comma expression prints the reason and then yields the 2.
    if (StampFault fault = StampSeal(*file, {rest[0], *units}); fault != StampFault::kNone) {
      return fault == StampFault::kBadSeal
                 ? (std::cerr << "tolvane-stamp: " << Describe(fault) << '\n', 2)
                 : Fail(rest[2], fault);
    }
    return WriteFile(rest[3], *file, false) ? 0 : 1;
  }
  if (rest.size() != 5) {
    std::cerr << kUsage;
    return 2;
  }
  // Joined in the order the file keeps them, and checked before the template is read, so a
  // mistyped digest costs no file access.
  const std::string digits = rest[0] + rest[1] + rest[2];
  if (!AreBlockDigests(digits)) {
    std::cerr << "tolvane-stamp: " << Describe(StampFault::kBadDigests) << '\n';
    return 2;
  }
  std::optional<std::string> file = ReadFile(rest[3]);
  if (!file) {
    std::cerr << "tolvane-stamp: cannot read " << rest[3] << '\n';
    return 1;
  }
  if (StampFault fault = StampDigests(*file, digits); fault != StampFault::kNone) {
    return Fail(rest[3], fault);
  }
  // With neither word given, the template's own words stay untouched. With one, the other is read
  // from the template and stamped back with it.
  if (caption || message) {
    Words words;
    if (StampFault fault = ReadWords(*file, words); fault != StampFault::kNone)
      return Fail(rest[3], fault);
    if (!TakeWords(caption, message, words)) return 2;
    if (StampFault fault = StampWords(*file, words); fault != StampFault::kNone)
      return Fail(rest[3], fault);
  }
  // Every stamp is made in memory first, so a fault on the way leaves no half-stamped OUT behind.
  return WriteFile(rest[4], *file, false) ? 0 : 1;
}

int main(int argc, char** argv) { return RunTool("tolvane-stamp", Main, argc, argv); }
