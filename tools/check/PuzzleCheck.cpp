// SPDX-License-Identifier: MIT
#include "tools/check/PuzzleCheck.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

#include "answer/AnswerCheck.h"
#include "answer/DigestBlock.h"
#include "answer/PieceDigest.h"
#include "answer/PuzzleWords.h"
#include "basics/Exception.h"
#include "basics/Utf8.h"
#include "basics/Wipe.h"
#include "tools/check/Template.h"
#include "tools/check/WordsCheck.h"
#include "tools/core/Base64.h"
#include "tools/core/Binary.h"
#include "tools/core/Hex.h"
#include "tools/core/Sha256.h"
#include "tools/stamp/Stamp.h"

namespace puzzle_check {
namespace {

// Searches a puzzle file for byte patterns that would give the answer away, and tests that its
// blocks belong to the puzzle at hand. CheckPuzzleFile settles whether the file counts as chance,
// then runs BlockFault, LookInto and the check of the caption and message. Secrets turns the
// answer into labelled byte strings once per LookInto call; LookIntoAt searches a blob for them
// and calls itself on unpacked and base64-decoded data. Findings are appended to one shared
// PuzzleCheck, and a fault in one step does not keep the later ones from running.
constexpr std::string_view kProgramName = "Tolvane";
// Counted without line breaks and before padding is added; twelve characters decode to nine bytes.
constexpr std::size_t kShortestBase64Run = 12;  // three groups: shorter runs are words

bool IsHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

struct Encoding {
  const char* name;
  std::string bytes;
};

// The text in each encoding; with a lone surrogate, UTF-8 and UTF-32 twice:
// with U+FFFD in its place, and with the surrogate's own value.
std::vector<Encoding> Encoded(TextView text) {
  // UTF-16 needs no second variant for a lone surrogate: each unit is written as it stands, so
  // U+0041 gives 41 00 here and 00 41 in the big-endian string.
  std::string utf16le, utf16be;
  for (char16_t unit : text) {
    utf16le += static_cast<char>(unit & 0xFF), utf16le += static_cast<char>(unit >> 8);
    utf16be += static_cast<char>(unit >> 8), utf16be += static_cast<char>(unit & 0xFF);
  }
  std::vector<Encoding> all{{"UTF-16LE", utf16le}, {"UTF-16BE", utf16be}};
  bool lone = false;
  for (bool keepLone : {false, true}) {
    std::string utf8, utf32le;
    std::size_t encoded = 0;  // text before this is in utf8
    for (std::size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
      if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
        // Joins a pair and steps over its low half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600. Without the step, the low half would be taken for a lone surrogate on the
        // next turn.
        c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
      } else if (IsHigh(text[i]) || IsLow(text[i])) {
        lone = true;
        if (keepLone) {
          // As lax converters write it: the three bytes of its own value.
          utf8 += EncodeUtf8(text.substr(encoded, i - encoded));
          // The usual three-byte UTF-8 pattern applied to the surrogate itself: DC00 becomes ED B0
          // 80. The stretch before it has just been encoded, so the bytes stay in text order.
          utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                   static_cast<char>(0x80 | (c & 0x3F))};
          encoded = i + 1;
        } else {
          c = 0xFFFD;
        }
      }
      for (int k = 0; k < 4; ++k) utf32le += static_cast<char>(c >> (8 * k) & 0xFF);
    }
    // Without a lone surrogate the second pass would yield the same bytes as the first, and each
    // hit would be reported twice.
    if (keepLone && !lone) break;
    utf8 += EncodeUtf8(text.substr(encoded));
    all.push_back({keepLone ? "UTF-8, lone surrogate as such" : "UTF-8", utf8});
    all.push_back({keepLone ? "UTF-32LE, lone surrogate as such" : "UTF-32LE", utf32le});
  }
  return all;
}

// One thing that must not be found, with its label for messages and the byte strings it may appear
// as.
struct Secret {
  std::string what;
  // Makes a hit a fault even in a blob known as chance. Set for the full answer and for the piece
  // digests of a sealed puzzle, not for single pieces.
  bool whole;
  std::vector<Encoding> forms;
};

std::vector<Secret> Secrets(const Puzzle& puzzle, Language l) {
  std::vector<Secret> secrets;
  const auto add = [&](const std::string& what, TextView text, bool whole) {
    const auto push = [&](const std::string& form, const Text& value) {
      // The four-iterator form compares lengths too, so just the exact name is skipped, not a
      // longer text that begins with it.
      if (std::equal(value.begin(), value.end(), kProgramName.begin(), kProgramName.end())) return;
      secrets.push_back({form, whole, Encoded(value)});
    };
    Text folded(text);
    for (char16_t& unit : folded) unit = FoldUnit(unit);
    push(what, Text(text));
    // A sealed puzzle folds nothing: its folded answer is only what it
    // shows of the answer, and one of '?' alone shows nothing but a length.
    const bool showsNothing =
        std::all_of(folded.begin(), folded.end(), [](char16_t u) { return u == u'?'; });
    // Plain ASCII text folds to itself and is not added again, which would double its reports.
    if (folded != text && !(IsSealed(puzzle.key) && showsNothing))
      push(what + Say(l, ", folded", "（折算后）"), folded);
  };
  add(Say(l, "the answer", "答案"), puzzle.answer, true);
  for (int i = 0; i < 3; ++i) {
    // Pieces are cut before folding and encoding, so the offsets count UTF-16 units. The answer
    // must reach the start of the last piece, as substr throws for a start past the end.
    add(Format(Say(l, "piece %d of the answer", "答案第 %d 段"), i + 1),
        TextView(puzzle.answer).substr(kPieceStart[i], kPieceLength[i]), false);
  }
  // A sealed puzzle holds no fast digest of the answer: each piece's MD5, as
  // the pieces kind writes it (in either case) and as its sixteen bytes.
  if (IsSealed(puzzle.key)) {
    for (int i = 0; i < 3; ++i) {
      const HexDigest hex =
          PieceDigestHex(TextView(puzzle.answer).substr(kPieceStart[i], kPieceLength[i]));
      // The dereference relies on PieceDigestHex giving nothing but whole pairs of hex digits.
      const std::string upper(hex.begin(), hex.end()), bytes = *DecodeHex(upper);
      Secret secret{
          Format(Say(l, "the MD5 of piece %d of the answer", "答案第 %d 段的 MD5"), i + 1),
          true,
          {{"bytes", bytes}}};
      for (const std::string& digits : {upper, LowerHex(bytes)}) {
        // Hex digits hold no surrogates, so Encoded gives four forms for each letter case: with
        // the raw bytes, nine forms per piece.
        for (Encoding& form : Encoded(Text(digits.begin(), digits.end()))) {
          secret.forms.push_back(std::move(form));
        }
      }
      secrets.push_back(std::move(secret));
    }
  }
  return secrets;
}

// Where runs of 32, 64 or 96 hex digits stand alone, as bytes (step 1) or as
// UTF-16LE (step 2): a digest's worth. Longer runs are tables, such as a
// program's digit pairs.
std::vector<std::size_t> LoneHexRuns(std::string_view blob, std::size_t step) {
  const auto digit = [&](std::size_t i) {
    // In wide text a digit counts only with a zero byte after it, so plain ASCII digits do not
    // pass for UTF-16LE.
    return IsHexDigit(blob[i]) && (step == 1 || (i + 1 < blob.size() && blob[i + 1] == 0));
  };
  std::vector<std::size_t> runs;
  // UTF-16 text may start at an odd offset in a file, so step 2 scans once from byte 0 and once
  // from byte 1.
  for (std::size_t phase = 0; phase < step; ++phase) {
    std::size_t run = 0;
    // The bound includes the end of the blob, so a run that touches the end still meets a turn
    // that fails the test below and gets recorded.
    for (std::size_t i = phase; i <= blob.size(); i += step) {
      if (i + step <= blob.size() && digit(i)) {
        ++run;
        continue;
      }
      // Here i is just past the run: 32 wide digits that end at 74 began at 74 - 32 * 2 = 10.
      if (run == 32 || run == 64 || run == 96) runs.push_back(i - run * step);
      run = 0;
    }
  }
  return runs;
}

// Every base64 run, decoded: line breaks inside a run are dropped, and a run
// is cut to whole groups of four.
std::vector<std::pair<std::size_t, std::string>> Base64Runs(std::string_view blob) {
  std::vector<std::pair<std::size_t, std::string>> runs;
  std::size_t i = 0;
  while (i < blob.size()) {
    if (!IsBase64Char(blob[i])) {
      ++i;
      continue;
    }
    // The offset of the first character in the blob, kept for the message; dropped line breaks
    // make the text shorter than the stretch it covers.
    const std::size_t start = i;
    std::string text;
    while (i < blob.size()) {
      if (IsBase64Char(blob[i])) {
        // A line break is skipped only if another base64 character follows it, so a break at the
        // end of the text closes the run.
        text += blob[i++];
      } else if (blob[i] == '\n' && i + 1 < blob.size() && IsBase64Char(blob[i + 1])) {
        ++i;
      } else if (blob.substr(i, 2) == "\r\n" && i + 2 < blob.size() && IsBase64Char(blob[i + 2])) {
        i += 2;
      } else {
        break;
      }
    }
    std::size_t padding = 0;
    while (padding < 2 && i < blob.size() && blob[i] == '=') ++padding, ++i;
    if (text.size() < kShortestBase64Run) continue;
    // Padding is kept only where it completes a group: 14 characters with two '=' make 16 and stay
    // whole, while 14 with none are cut to 12.
    if ((text.size() + padding) % 4 == 0) {
      text.append(padding, '=');
    } else {
      text.resize(text.size() - text.size() % 4);
    }
    std::optional<std::string> bytes = DecodeBase64(text);
    // If the last group is what fails to decode, the groups before it are still searched. A run
    // that fails both times is left out.
    if (!bytes && text.size() >= 4) bytes = DecodeBase64(text.substr(0, text.size() - 4));
    if (bytes) runs.emplace_back(start, std::move(*bytes));
  }
  return runs;
}

// Data that begins as a compression or archive the check does not read.
const char* UnreadableData(std::string_view blob) {
  // substr stops at the end of the blob, so a blob shorter than the magic simply does not match. A
  // literal passed here must hold no zero byte, since its length is taken up to the first one.
  const auto starts = [&](std::string_view magic) { return blob.substr(0, magic.size()) == magic; };
  if (starts("BZh") && blob.size() > 3 && blob[3] >= '1' && blob[3] <= '9') return "bzip2";
  if (starts("\x28\xB5\x2F\xFD")) return "zstd";
  if (starts("PK\x03\x04") || starts("PK\x05\x06")) return "zip";
  if (starts("7z\xBC\xAF\x27\x1C")) return "7z";
  if (starts("!<arch>\n")) return "ar";
  // A tar archive has its mark inside the first header, at byte 257, not at the start.
  if (blob.size() > 262 && blob.substr(257, 5) == "ustar") return "tar";
  // The first byte is a plain 'x', which ordinary text may begin with, so the second must be one
  // of the four usual zlib header bytes.
  if (blob.size() > 1 && blob[0] == '\x78' &&
      (blob[1] == '\x01' || blob[1] == '\x5E' || blob[1] == '\x9C' || blob[1] == '\xDA')) {
    return "zlib";
  }
  return nullptr;
}

// Layers of compression looked through, one inside the other: a package's
// member is at most one (a gzip file in a data archive); deeper nesting is a
// way to make the check recurse without end, and fails.
constexpr int kMostLayers = 3;

// Two counters bound the recursion: depth goes up for base64 and layers for compression. Unpacking
// keeps depth, so gzip data inside a base64 run is opened, but base64 found inside that is not
// decoded again.
void LookIntoAt(const Puzzle& puzzle, const std::vector<Secret>& secrets, const std::string& label,
                std::string_view blob, Blob known, int depth, int layers, const Platform& platform,
                Language l, PuzzleCheck& check) {
  const bool chance = known.chance;
  const auto unpack = [&](Unpacker unpacker, const char* kind, const char* suffix) {
    // With a limit of 3, data at layers 0, 1 and 2 is unpacked; a fourth layer is met with layers
    // at 3 and becomes a fault.
    if (layers == kMostLayers) {
      check.faults.push_back(Format(Say(l,
                                        "%s: cannot be looked into: %s data inside %d layers of "
                                        "compression",
                                        "%s：无法检查：%s 数据压缩了超过 %d 层"),
                                    label.c_str(), kind, kMostLayers));
      return;
    }
    if (unpacker == nullptr) {
      check.faults.push_back(Format(Say(l,
                                        "%s: cannot be looked into: %s data, which this check "
                                        "cannot unpack here",
                                        "%s：无法检查：此处无法解开的 %s 数据"),
                                    label.c_str(), kind));
      return;
    }
    Unpacked unpacked = unpacker(blob);
    if (!unpacked.bytes) {
      check.faults.push_back(Format(Say(l, "%s: cannot be looked into: %s", "%s：无法检查：%s"),
                                    label.c_str(), unpacked.fault.c_str()));
      return;
    }
    // The recursive call views the bytes held by unpacked, which must live until it returns. What
    // is known of the blob, chance and sumList alike, carries over to its contents.
    LookIntoAt(puzzle, secrets, label + suffix, *unpacked.bytes, known, depth, layers + 1, platform,
               l, check);
  };
  // The xz magic below ends in a zero byte, so its length is given outright. Its literal is split
  // because "\xFD7" would read the 7 as part of the hex escape.
  if (blob.substr(0, 2) == "\x1F\x8B") {
    unpack(platform.gzip, "gzip", Say(l, " (gunzipped)", "（gzip 解压后）"));
  } else if (blob.substr(0, 6) == std::string_view("\xFD"
                                                   "7zXZ\0",
                                                   6)) {
    unpack(platform.xz, "xz", Say(l, " (unxzed)", "（xz 解压后）"));
  } else if (const char* kind = UnreadableData(blob)) {
    check.faults.push_back(
        Format(Say(l, "%s: cannot be looked into: it is %s data", "%s：无法检查：这是 %s 数据"),
               label.c_str(), kind));
  }

  // Runs for compressed and unreadable blobs as well, on their raw bytes: a fault above does not
  // end the search.
  for (const Secret& secret : secrets) {
    for (const Encoding& form : secret.forms) {
      // An empty form would be found at offset 0 of any blob, so it is passed over.
      if (form.bytes.empty() || blob.find(form.bytes) == std::string_view::npos) continue;
      if (secret.whole || !chance) {
        check.faults.push_back(Format(Say(l, "%s holds %s (%s)", "%s 含有%s（%s）"), label.c_str(),
                                      secret.what.c_str(), form.name));
      } else {
        check.notes.push_back(
            Format(Say(l,
                       "%s holds %s (%s), as the demo build or the source "
                       "file it is made from does: chance, not the answer",
                       "%s 含有%s（%s），演示版本或其来源文件中本来就有：这是巧合，"
                       "不是答案"),
                   label.c_str(), secret.what.c_str(), form.name));
      }
    }
  }
  // Chance is no excuse here: another puzzle's digest is a fault even in a copy of a source file.
  for (const std::string& other : puzzle.others) {
    std::string upper(other), lower(other);
    for (char& c : upper) c = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 32) : c;
    for (char& c : lower) c = (c >= 'A' && c <= 'F') ? static_cast<char>(c + 32) : c;
    for (const std::string& text : {upper, lower}) {
      for (const Encoding& form : Encoded(Text(text.begin(), text.end()))) {
        if (blob.find(form.bytes) == std::string_view::npos) continue;
        check.faults.push_back(Format(
            Say(l, "%s holds another puzzle's digest %s (%s)", "%s 含有另一个谜题的摘要 %s（%s）"),
            label.c_str(), other.c_str(), form.name));
      }
    }
  }
  if (!chance && !known.sumList) {
    const BlockPlace block = FindDigestBlock(blob);
    // The narrow scan cannot see wide digits, as the zero bytes break them into runs of one; hence
    // the second scan.
    std::vector<std::size_t> runs = LoneHexRuns(blob, 1), wide = LoneHexRuns(blob, 2);
    runs.insert(runs.end(), wide.begin(), wide.end());
    // The block's own digits are exempt only where the block reads without a fault, and only by
    // their exact start.
    std::erase_if(runs, [&](std::size_t at) {
      return block.fault == StampFault::kNone && at == block.digits;
    });
    if (!runs.empty()) {
      // The wide runs were appended after the narrow ones, so the list is not in order and the
      // lowest offset has to be looked for.
      check.faults.push_back(Format(Say(l,
                                        "%s holds digest-like hex digits outside its digest "
                                        "block, at byte %zu",
                                        "%s 在摘要块以外含有类似摘要的十六进制数字（第 %zu 字节）"),
                                    label.c_str(), *std::min_element(runs.begin(), runs.end())));
    }
  }
  if (depth > 0) return;
  for (const auto& [at, bytes] : Base64Runs(blob)) {
    const std::string where =
        Format(Say(l, " (base64 at byte %zu)", "（第 %zu 字节处的 base64）"), at);
    // Only chance is handed on. A checksum list's exemption ends here, so digest-like digits in
    // the decoded bytes count again.
    LookIntoAt(puzzle, secrets, label + where, bytes, {.chance = chance}, depth + 1, layers,
               platform, l, check);
  }
}

}  // namespace

void LookInto(const Puzzle& puzzle, const std::string& label, std::string_view blob, Blob known,
              const Platform& platform, Language l, PuzzleCheck& check) {
  // The secrets are built once and passed by reference through the whole recursion.
  LookIntoAt(puzzle, Secrets(puzzle, l), label, blob, known, 0, 0, platform, l, check);
}

// A sealed puzzle's file: this puzzle's seal and caption, and the seal opens
// with the answer to the author's message.
std::optional<std::string> SealFault(const Puzzle& puzzle, std::string_view program,
                                     const PuzzleKey& found, Language l) {
  // Must come first: std::get below throws if the key found is not a sealed one.
  if (!IsSealed(found))
    return std::string(
        Say(l, "it is not sealed, as this puzzle is", "它没有封存，而这个谜题是封存的"));
  if (found != puzzle.key)
    return std::string(Say(l, "its seal is not this puzzle's", "其封存不是这个谜题的"));
  Text caption;
  if (StampFault fault = ReadCaption(program, caption); fault != StampFault::kNone)
    return std::string(Describe(fault));
  // The caption is compared only where the puzzle's words are known; otherwise it is enough that
  // it reads.
  if (puzzle.words && caption != puzzle.words->caption) {
    return std::string(Say(l, "its caption is not this puzzle's", "其标题不是这个谜题的"));
  }
  const std::optional<Seal> seal = SealToOpen(std::get<SealedBlocks>(found));
  if (!seal) return std::string(Describe(StampFault::kBrokenSeal));
  // Tested before the seal is opened, so that no opening is tried with refused parameters.
  if (auto refused = RefusedParameters(seal->parameters)) return std::string(*refused);
  std::optional<Text> message;
  try {
    // A key already held opens the seal directly; without one, the answer itself is used.
    message =
        puzzle.sealKey ? OpenSeal(*seal, *puzzle.sealKey) : OpenSealedAnswer(puzzle.answer, *seal);
  } catch (const Exception&) {
    return std::string(
        Say(l, "its success message was rewritten after it was sealed: its tag does not match",
            "其成功消息在封存后被改写：其标签不符"));
  }
  // No message means the answer does not open the seal, which is told apart from the exception
  // above. The test for a value also guards the dereference after it.
  if (!message || (puzzle.words && *message != puzzle.words->message)) {
    return std::string(Say(l, "its seal does not open with this answer to this puzzle's message",
                           "其封存不能用这个答案打开为这个谜题的消息"));
  }
  return std::nullopt;
}

std::optional<std::string> BlockFault(const Puzzle& puzzle, std::string_view program, Language l) {
  PuzzleKey found;
  if (StampFault fault = ReadKey(program, found); fault != StampFault::kNone)
    return std::string(Describe(fault));
  // From here a sealed puzzle takes its own path; past the next test, both keys are of the
  // unsealed kind and can be compared as digests.
  if (IsSealed(puzzle.key)) return SealFault(puzzle, program, found, l);
  if (IsSealed(found))
    return std::string(Say(l, "it is a sealed puzzle's file, not this puzzle's",
                           "它是封存谜题的文件，不是这个谜题的"));
  // The words, where the program has a block of them: whole, and this
  // puzzle's where they are known.
  Words words;
  // A program without a block of words passes; a block that is there but does not read is a fault.
  if (StampFault fault = ReadWords(program, words); fault != StampFault::kNoWords) {
    if (fault != StampFault::kNone) return std::string(Describe(fault));
    if (puzzle.words &&
        (words.caption != puzzle.words->caption || words.message != puzzle.words->message)) {
      return std::string(
          Say(l, "its caption or message is not this puzzle's", "其标题或消息不是这个谜题的"));
    }
  }
  if (found == puzzle.key) return std::nullopt;
  return Format(
      Say(l, "it holds the digests %s, not this puzzle's", "其中是摘要 %s，不是这个谜题的"),
      KeyText(found).c_str());
}

bool FromSource(std::string_view blob, const SourceHashes& sources) {
  // An empty list skips the hashing. The entries must be written as Sha256Hex writes them, letter
  // case included, as they are compared as text.
  return !sources.empty() &&
         std::find(sources.begin(), sources.end(), Sha256Hex(blob)) != sources.end();
}

}  // namespace puzzle_check

PuzzleCheck CheckPuzzleFile(const Puzzle& puzzle, std::string_view name, std::string_view file,
                            std::optional<std::string_view> templateFile,
                            const SourceHashes& sources, const Platform& platform, Language l) {
  PuzzleCheck check;
  const std::string who(name);
  bool chance = puzzle_check::FromSource(file, sources);
  // A damaged digest block counts too: any result but kNoBlock makes the file a program, so it
  // cannot escape the block check.
  const bool program = FindDigestBlock(file).fault != StampFault::kNoBlock || PageProgram(file) ||
                       PeChecksumOffset(file) != 0;
  if (templateFile) {
    const std::optional<Difference> difference = ForeignDifference(file, *templateFile, l);
    if (difference) {
      check.faults.push_back(who +
                             Say(l,
                                 " differs from the demo build's file outside its digest "
                                 "block: ",
                                 " 在摘要块以外与演示版本的文件不同：") +
                             difference->where);
    }
    // A file that matches its template becomes chance, one that differs keeps what the source
    // hashes said, and without a template they alone decide.
    chance = chance || !difference;
  }
  // Only a chance file that is no program, such as a copied text of the source tree, may lack a
  // block. A file of unknown origin must hold this puzzle's.
  if (program || !chance) {
    if (const auto fault = puzzle_check::BlockFault(puzzle, file, l)) {
      check.faults.push_back(who + ": " + *fault);
    }
  }
  puzzle_check::LookInto(puzzle, who, file, {.chance = chance}, platform, l, check);
  // The words are read by every solver, the demo's as much as an author's:
  // a piece there is never chance. One rule with the recipe's.
  // A sealed message may hold anything: only its key reads it.
  // A file whose key does not read shows its words as the usual kind's.
  Words words;
  PuzzleKey found;
  ReadKey(file, found);
  // Words that do not read are passed over here without a fault.
  if (ReadShownWords(file, found, words) == StampFault::kNone) {
    for (std::string& fault :
         PuzzleWordsGiveAway(puzzle.answer, words, who + ": " + Say(l, "its caption", "其标题"),
                             who + ": " + Say(l, "its message", "其消息"), l)) {
      check.faults.push_back(std::move(fault));
    }
  }
  return check;
}

// Moves a key into shared, read-only storage that is wiped when the last owner lets go.
std::shared_ptr<const SealKey> HeldSealKey(SealKey key) {
  std::shared_ptr<const SealKey> held(new SealKey(key), [](const SealKey* kept) {
    // The wipe has to come before the delete, while the memory is still owned. Casting const away
    // is allowed because the object was created non-const.
    WipeBytes(const_cast<SealKey*>(kept), sizeof *kept);
    delete kept;
  });
  // The parameter is a copy of its own on the stack, so it is wiped once the held one exists.
  WipeBytes(&key, sizeof key);
  return held;
}
