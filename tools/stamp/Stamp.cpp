// SPDX-License-Identifier: MIT
#include "tools/stamp/Stamp.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "answer/DigestBlock.h"
#include "answer/PuzzleWords.h"
#include "basics/Utf8.h"
#include "tools/core/Base64.h"
#include "tools/core/Binary.h"
#include "tools/core/Hex.h"
#include "tools/core/Sha256.h"
#include "tools/stamp/PackagedProgram.h"

namespace {

// The bare prefix is not proof of a program, since it can also occur with nothing after it. KindOf
// treats a file that holds it as a page, and FindProgram then looks for the occurrence that has
// contents.
constexpr std::string_view kPageProgram = "data:application/octet-stream;base64,";

// The marker's units as they lie in memory: UTF-16LE.
template <std::size_t N>
std::string Utf16Le(const char16_t (&units)[N]) {
  // The loop stops one short of N because the array of a string literal ends in a zero unit, which
  // is not part of the marker. For example, u"AB" has N = 3 and gives the four bytes 41 00 42 00.
  std::string bytes;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    bytes += static_cast<char>(units[i] & 0xFF);
    bytes += static_cast<char>(units[i] >> 8);
  }
  return bytes;
}

// Where a page's embedded program is, as base64 text: the one data URL of
// that type with contents (the runtime also names the prefix on its own).
StampFault FindProgram(std::string_view page, std::size_t& start, std::size_t& length) {
  // Counts only the occurrences that have contents. start and length are set at the first one,
  // before a second is ruled out, so callers may use them only when the result is kNone.
  std::size_t found = 0;
  for (std::size_t at = page.find(kPageProgram); at != std::string_view::npos;
       at = page.find(kPageProgram, at + 1)) {
    std::size_t end = at + kPageProgram.size();
    // The whole run, padding and all: whether it is canonical base64 is the
    // decoder's to say.
    while (end < page.size() && (IsBase64Char(page[end]) || page[end] == '=')) ++end;
    // Nothing in the base64 alphabet follows the prefix here, so this is a mere mention of it and
    // does not count as a program.
    if (end == at + kPageProgram.size()) continue;
    if (++found > 1) return StampFault::kTwoPrograms;
    start = at + kPageProgram.size();
    length = end - start;
  }
  return found == 1 ? StampFault::kNone : StampFault::kNoProgram;
}

enum class Kind { kPe, kPage, kPackage, kProgram };

// The order of the tests decides the kind. An executable or a package is recognised before the
// prefix is searched for, so one whose bytes happen to contain the prefix is not taken for a page.
Kind KindOf(std::string_view file) {
  if (IsPe(file)) return Kind::kPe;
  if (IsPackage(file)) return Kind::kPackage;
  if (file.find(kPageProgram) != std::string_view::npos) return Kind::kPage;
  // Whatever is not recognised counts as a bare program. A file of some unrelated type is
  // therefore turned down later, when its blocks are looked for, with a fault such as kNoBlock.
  return Kind::kProgram;
}

// Calls `read` with the program a file carries: the file itself, or the
// program a page carries in base64.
template <typename Read>
StampFault WithProgram(std::string_view file, Read read) {
  // For a package or a page, `read` gets a view of a string local to this function, which is gone
  // once it returns. A caller must copy out what it wants to keep, as ReadDigests does with its
  // digits.
  const Kind kind = KindOf(file);
  // Reading does not need the checksum, but the test makes reading refuse the same executables
  // that EditProgram refuses.
  if (kind == Kind::kPe && PeChecksumOffset(file) == 0) return StampFault::kNotPe;
  if (kind == Kind::kPackage) {
    std::string program;
    if (StampFault fault = ReadPackagedProgram(file, program); fault != StampFault::kNone)
      return fault;
    return read(std::string_view(program));
  }
  if (kind != Kind::kPage) return read(file);
  std::size_t start = 0, length = 0;
  if (StampFault fault = FindProgram(file, start, length); fault != StampFault::kNone) {
    return fault;
  }
  const std::optional<std::string> program = DecodeBase64(file.substr(start, length));
  if (!program) return StampFault::kBadBase64;
  return read(std::string_view(*program));
}

// Calls `edit` on the program a file carries, in place, and makes what
// depends on it anew: a PE file's checksum, a page's base64 (of the same
// length, as the program's is).
template <typename Edit>
StampFault EditProgram(std::string& file, Edit edit) {
  // `edit` works directly on the file for a bare program or a PE file, but on a decoded copy for a
  // package or a page. An edit must therefore find its faults before its first write, or a failed
  // stamp would leave the first two kinds half changed.
  switch (KindOf(file)) {
    case Kind::kProgram:
      return edit(file);
    case Kind::kPe:
      if (PeChecksumOffset(file) == 0) return StampFault::kNotPe;
      if (StampFault fault = edit(file); fault != StampFault::kNone) return fault;
      // Must follow the edit, since the checksum is computed over the file's bytes, the stamped
      // ones included.
      SetPeChecksum(file);
      return StampFault::kNone;
    case Kind::kPackage: {
      std::string program;
      if (StampFault fault = ReadPackagedProgram(file, program); fault != StampFault::kNone)
        return fault;
      if (StampFault fault = edit(program); fault != StampFault::kNone) return fault;
      return ReplacePackagedProgram(file, program);
    }
    case Kind::kPage: {
      std::size_t start = 0, length = 0;
      if (StampFault fault = FindProgram(file, start, length); fault != StampFault::kNone) {
        return fault;
      }
      std::optional<std::string> program =
          DecodeBase64(std::string_view(file).substr(start, length));
      if (!program) return StampFault::kBadBase64;
      if (StampFault fault = edit(*program); fault != StampFault::kNone) return fault;
      // The edits overwrite bytes and never change the program's length, so the new text fills
      // exactly the old run and the rest of the page stays where it was. Five bytes, for instance,
      // take eight base64 characters before and after.
      file.replace(start, length, EncodeBase64(*program));
      return StampFault::kNone;
    }
  }
  return StampFault::kNone;
}

// `at` is a byte offset while `units` counts two-byte units, so unit i lies at at + 2 * i. There
// is no bounds check here: callers pass places inside a block whose extent FindFramed has
// confirmed.
Text UnitsAt(std::string_view program, std::size_t at, std::size_t units) {
  Text text;
  for (std::size_t i = 0; i < units; ++i)
    text += static_cast<char16_t>(LittleEndian(program, at + 2 * i, 2));
  return text;
}

// The digest block's digits, one low byte to a unit, from where they begin.
std::string DigitsAt(std::string_view program, std::size_t at) {
  std::string digits;
  // Takes the low byte of each unit and ignores the high one, so the result stands for the block
  // only once FindDigestBlock has seen that the high bytes are zero.
  for (std::size_t i = 0; i < kDigestBlockDigits; ++i) digits += program[at + 2 * i];
  return digits;
}

// Overwrites two bytes for each unit, low byte first, and never grows the program. The caller must
// make sure that the units fit in the block at `at`.
void PutUnits(std::string& program, std::size_t at, TextView units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    program[at + 2 * i] = static_cast<char>(units[i] & 0xFF);
    program[at + 2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
}

// A slot's text: its units up to the first filler, every unit after it one.
std::optional<Text> ReadSlot(std::string_view program, std::size_t at, std::size_t units) {
  // In a slot of five units, with F for the filler, "HiFFF" reads as "Hi" and "HFiFF" gives
  // nothing, because a unit follows the text's end. A slot with no filler at all is a text of full
  // length; one of fillers alone is refused as empty.
  Text text;
  bool ended = false;
  for (std::size_t i = 0; i < units; ++i) {
    const auto unit = static_cast<char16_t>(LittleEndian(program, at + 2 * i, 2));
    if (unit == kWordsFiller) {
      ended = true;
    } else if (ended) {
      return std::nullopt;
    } else {
      text += unit;
    }
  }
  if (text.empty()) return std::nullopt;
  return text;
}

void WriteSlot(std::string& program, std::size_t at, std::size_t units, TextView text) {
  Text filled(text);
  // Padding to the whole slot also wipes the tail of a longer text that stood there before, which
  // ReadSlot would otherwise refuse. A text longer than the slot would be cut here without a word,
  // so the length has to be checked first, by UnfitWords.
  filled.resize(units, kWordsFiller);
  PutUnits(program, at, filled);
}

// A block of `units` UTF-16 units between its markers, the opening one found
// once: where its contents begin, or the fault (none, two, no closing marker
// where it must be).
BlockPlace FindFramed(std::string_view program, const std::string& open, const std::string& close,
                      std::size_t units, const StampFault (&faults)[3]) {
  const std::size_t at = program.find(open);
  if (at == std::string_view::npos) return {0, faults[0]};
  // Searching on from at + 1 finds any second opening marker, even an overlapping one. With two
  // there is no telling which block the program uses, so neither is chosen.
  if (program.find(open, at + 1) != std::string_view::npos) return {0, faults[1]};
  const std::size_t contents = at + open.size();
  // substr throws if its start is past the end, so the start is held to the program's size; a
  // block cut short then compares an empty or partial piece with the marker and fails. A match
  // proves that all 2 * units bytes of contents lie inside the program, which the unchecked
  // readers and writers rely on.
  if (program.substr(std::min(contents + 2 * units, program.size()), close.size()) != close) {
    return {0, faults[2]};
  }
  return {contents, StampFault::kNone};
}

// Declared ahead because the stamping functions ask IsSealedProgram about a program before the
// point where this is defined.
StampFault ReadKeyIn(std::string_view program, PuzzleKey& key);

// Whether the program is a sealed puzzle's, whose message slot holds no text.
bool IsSealedProgram(std::string_view program) {
  // A program whose key cannot be read gives false, just like one of the pieces kind. Callers that
  // need the fault itself must use ReadKeyIn.
  PuzzleKey key;
  return ReadKeyIn(program, key) == StampFault::kNone && IsSealed(key);
}

}  // namespace

// The views returned point to string literals, so they stay valid for as long as the program runs.
// A new StampFault needs a case here, or it is described as unknown.
std::string_view Describe(StampFault fault) {
  switch (fault) {
    case StampFault::kNone:
      return "no fault";
    case StampFault::kNoBlock:
      return "it holds no digest block: it is not a Tolvane program";
    case StampFault::kTwoBlocks:
      return "it holds more than one digest block";
    case StampFault::kBrokenClose:
      return "its digest block has no closing marker where it must end";
    case StampFault::kNotDigests:
      return "its digest block does not hold three digests (96 hex digits, the first 32 in "
             "upper case, the rest in lower case)";
    case StampFault::kBadDigests:
      return "the digests to write are not three digests (96 hex digits, the first 32 in "
             "upper case, the rest in lower case)";
    case StampFault::kNoProgram:
      return "the page carries no program";
    case StampFault::kTwoPrograms:
      return "the page carries more than one program";
    case StampFault::kBadBase64:
      return "the page's program is not in the base64 form it is built in";
    case StampFault::kNotPe:
      return "its PE headers are cut short";
    case StampFault::kNoWords:
      return "it holds no block of the author's words";
    case StampFault::kTwoWordsBlocks:
      return "it holds more than one block of the author's words";
    case StampFault::kBrokenWords:
      return "its block of the author's words is broken: no closing marker where it must end, "
             "an empty caption or message, or units after a text's end";
    case StampFault::kBadWords:
      return "the words to write cannot be a puzzle's";
    case StampFault::kNoSeal:
      return "it holds no seal block: it is not a Tolvane program of this version";
    case StampFault::kTwoSeals:
      return "it holds more than one seal block";
    case StampFault::kBrokenSeal:
      return "its seal block is broken";
    case StampFault::kUnknownSealFormat:
      return "its seal block is of a format this version of Tolvane does not read";
    case StampFault::kSealed:
      return "it is a sealed puzzle's file; stamp the demo build";
    case StampFault::kBadPackage:
      return "it is not a package as Tolvane writes one (gzip archives, md5sums naming its "
             "program)";
    case StampFault::kBadSeal:
      return "the seal to write is not 184 lower-case hex digits with 480 more for the message";
  }
  return "unknown fault";
}

BlockPlace FindDigestBlock(std::string_view program) {
  // The markers are converted once, on the first call, and kept for later ones.
  static const std::string open = Utf16Le(kDigestBlockOpen);
  static const std::string close = Utf16Le(kDigestBlockClose);
  const BlockPlace place =
      FindFramed(program, open, close, kDigestBlockDigits,
                 {StampFault::kNoBlock, StampFault::kTwoBlocks, StampFault::kBrokenClose});
  if (place.fault != StampFault::kNone) return place;
  // DigitsAt drops the high bytes, so they are checked first. Without this the unit U+0141, bytes
  // 41 01, would pass for the digit 'A'.
  for (std::size_t i = 0; i < kDigestBlockDigits; ++i) {
    if (program[place.digits + 2 * i + 1] != 0) return {0, StampFault::kNotDigests};
  }
  // A sealed puzzle's digits, all '0', pass too, since '0' is the same in either case. Finding the
  // block therefore does not tell which kind the puzzle is; ReadKey does.
  if (!AreBlockDigests(DigitsAt(program, place.digits))) return {0, StampFault::kNotDigests};
  return place;
}

// `digits` is set only on success. A sealed puzzle's file is no fault here and gives 96 zeros.
StampFault ReadDigests(std::string_view file, std::string& digits) {
  return WithProgram(file, [&](std::string_view program) {
    const BlockPlace place = FindDigestBlock(program);
    if (place.fault != StampFault::kNone) return place.fault;
    digits = DigitsAt(program, place.digits);
    return StampFault::kNone;
  });
}

namespace {

// Each block written into a program itself, what it carries already read.
StampFault StampDigestsIn(std::string& program, std::string_view digits) {
  const BlockPlace place = FindDigestBlock(program);
  if (place.fault != StampFault::kNone) return place.fault;
  // Asked before anything is written. Digests put into a sealed program would contradict its seal
  // block, and ReadKeyIn would then call the seal broken.
  if (IsSealedProgram(program)) return StampFault::kSealed;
  // Only the low bytes are written, as FindDigestBlock has just found every high byte zero.
  // `digits` is indexed without a check and must hold all 96, which StampDigests sees to.
  for (std::size_t i = 0; i < kDigestBlockDigits; ++i) program[place.digits + 2 * i] = digits[i];
  return StampFault::kNone;
}

StampFault StampWordsIn(std::string& program, const Words& words) {
  const BlockPlace place = FindWordsBlock(program);
  if (place.fault != StampFault::kNone) return place.fault;
  // A sealed program's message slot holds sealed units, and writing a plain message over them
  // would destroy what the seal opens.
  if (IsSealedProgram(program)) return StampFault::kSealed;
  WriteSlot(program, place.digits, kCaptionUnits, words.caption);
  // The message slot follows the caption slot directly, so it begins two bytes for each caption
  // unit further on. The old texts are not read, so a slot that ReadSlot would refuse can still be
  // written over.
  WriteSlot(program, place.digits + 2 * kCaptionUnits, kMessageUnits, words.message);
  return StampFault::kNone;
}

// Every block, for either kind: the seal block's kind and fields (all '0'
// for the pieces kind), the digests, and the words or the sealed message. A
// program of a version before the seal block takes a key of the pieces kind,
// as ReadKey reads it.
StampFault StampKeyIn(std::string& program, const PuzzleKey& key, const Words& words) {
  // Null for a key of the pieces kind, and used below as the test for the kind.
  const auto* sealed = std::get_if<SealedBlocks>(&key);
  const BlockPlace seal = FindSealBlock(program);
  // A missing seal block is let through only for a pieces key, which can be told by digests alone.
  // A sealed key has nowhere to put its fields without one. Two blocks or a broken one stop either
  // kind.
  if (seal.fault != StampFault::kNone && (sealed || seal.fault != StampFault::kNoSeal))
    return seal.fault;
  const BlockPlace place = FindWordsBlock(program);
  if (place.fault != StampFault::kNone) return place.fault;
  // The last of the three lookups. All come before the first write, so a fault leaves the program
  // as it was.
  const BlockPlace digests = FindDigestBlock(program);
  if (digests.fault != StampFault::kNone) return digests.fault;
  if (seal.fault == StampFault::kNone) {
    const std::string fields = sealed ? sealed->fields : std::string(kSealFieldUnits, '0');
    // Version, kind and fields lie one after another, each offset doubled to count bytes. All
    // three are written whatever stood there, so nothing of an earlier puzzle's seal remains.
    PutUnits(program, seal.digits, kSealVersion);
    PutUnits(program, seal.digits + 2 * kSealVersionUnits, sealed ? kSealedKind : kPiecesKind);
    PutUnits(program, seal.digits + 2 * (kSealVersionUnits + kSealKindUnits),
             Text(fields.begin(), fields.end()));
  }
  const std::string digits = BlockDigits(key);
  PutUnits(program, digests.digits, Text(digits.begin(), digits.end()));
  WriteSlot(program, place.digits, kCaptionUnits, words.caption);
  if (sealed) {
    // The sealed units go in as they are, all 120 of them, with no filler. WriteSlot and ReadSlot
    // suit text alone: a sealed unit may have any value, even the filler's. words.message is not
    // used for this kind.
    PutUnits(program, place.digits + 2 * kCaptionUnits,
             TextView(sealed->message.data(), kMessageUnits));
  } else {
    WriteSlot(program, place.digits + 2 * kCaptionUnits, kMessageUnits, words.message);
  }
  return StampFault::kNone;
}

}  // namespace

StampFault StampDigests(std::string& file, std::string_view digits) {
  // Checked before the file is opened up, because StampDigestsIn trusts the length and form of
  // what it is given.
  if (!AreBlockDigests(digits)) return StampFault::kBadDigests;
  return EditProgram(file, [&](std::string& program) { return StampDigestsIn(program, digits); });
}

StampFault StampPuzzle(std::string& file, const PuzzleKey& key, const Words& words) {
  if (!IsWritableKey(key)) return IsSealed(key) ? StampFault::kBadSeal : StampFault::kBadDigests;
  // Only whether there is a reason matters here, not its wording, so the language passed makes no
  // difference.
  if (UnfitWords(words, key, Language::kEnglish)) return StampFault::kBadWords;
  return EditProgram(file, [&](std::string& program) { return StampKeyIn(program, key, words); });
}

std::string PuzzleFingerprint(const PuzzleKey& key, const Words& words) {
  const bool sealed = IsSealed(key);
  // A sealed puzzle's digits are the same for all such puzzles and would tell none apart, so its
  // full text form goes in instead, which includes the sealed message.
  std::string what = sealed ? KeyText(key) : BlockDigits(key);
  // The zero bytes keep the parts apart: without them the caption "ab" with message "c" would hash
  // like "a" with "bc". Any change to this layout changes the fingerprints of puzzles already
  // published.
  what += '\0' + EncodeUtf8(words.caption) + '\0' + (sealed ? "" : EncodeUtf8(words.message));
  const std::string sum = Sha256Hex(what);
  std::string fingerprint;
  // Keeps the first 16 of the digest's hex digits, 64 bits, with a dash before digits 4, 8 and 12,
  // so the result is 19 characters long.
  for (std::size_t i = 0; i < 16; ++i) {
    if (i != 0 && i % 4 == 0) fingerprint += '-';
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    fingerprint += static_cast<char>(std::toupper(static_cast<unsigned char>(sum[i])));
  }
  return fingerprint;
}

namespace {

// Why a slot's text cannot stand in it, or nothing.
std::optional<std::string> UnfitText(TextView text, std::size_t most, bool lines, const char* what,
                                     Language l) {
  // An empty text would fill its slot with fillers alone, which ReadSlot takes for a broken block.
  if (text.empty()) return Format(Say(l, "the %s is empty", "%s是空的"), what);
  // Length is counted in UTF-16 units, as the slot is, so a character outside the basic plane
  // counts as two.
  if (text.size() > most) {
    return Format(
        Say(l, "the %s has %zu characters; it can hold %zu", "%s有 %zu 个字符；最多 %zu 个"), what,
        text.size(), most);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The filler is refused along with the controls because ReadSlot would end the text at it, and
    // units after it would make the block read as broken.
    const char16_t c = text[i];
    // Controls, line and paragraph separators, and the marks that turn a
    // run of text around (which can make words show as others).
    if ((c < 0x20 && !(lines && c == u'\n')) || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE ||
        c == kWordsFiller || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2066 && c <= 0x2069)) {
      return Format(Say(l,
                        lines ? "the %s holds a control character; only line breaks may stand in it"
                              : "the %s holds a control character or a line break",
                        lines ? "%s含有控制字符；其中只能有换行" : "%s含有控制字符或换行"),
                    what);
    }
    // A low surrogate met here has no partner, since the low half of a proper pair is stepped over
    // at the loop's end. For D83D DE00, the high unit sees a low one next and both pass; DE00
    // alone, or D83D as the last unit, is refused.
    const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
    if (low || (high && (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF))) {
      return Format(
          Say(l, "the %s is not valid text (a lone surrogate)", "%s不是有效的文字（孤立的代理项）"),
          what);
    }
    if (high) ++i;
  }
  return std::nullopt;
}

std::optional<std::string> UnfitCaption(const Words& words, Language l) {
  return UnfitText(words.caption, kCaptionUnits, false, Say(l, "caption", "标题"), l);
}

}  // namespace

// The caption is weighed first, so when both texts are unfit the reason given is the caption's.
std::optional<std::string> UnfitWords(const Words& words, Language l) {
  if (auto fault = UnfitCaption(words, l)) return fault;
  return UnfitText(words.message, kMessageUnits, true, Say(l, "message", "消息"), l);
}

std::optional<std::string> UnfitWords(const Words& words, const PuzzleKey& key, Language l) {
  // For a sealed key words.message is not looked at, so the empty one that ReadShownWords leaves
  // is accepted.
  return IsSealed(key) ? UnfitCaption(words, l) : UnfitWords(words, l);
}

bool TakeUtf8Words(const std::optional<std::string>& caption,
                   const std::optional<std::string>& message, Words& words) {
  // Each pair joins an optional argument to the text it replaces; an argument that was not given
  // leaves its text alone. The caption is stored before the message is decoded, so after a false
  // result `words` may already hold the new caption.
  for (auto [given, slot] : {std::pair{&caption, &words.caption}, {&message, &words.message}}) {
    if (!*given) continue;
    std::optional<Text> text = DecodeUtf8(**given);
    if (!text) return false;
    *slot = std::move(*text);
  }
  return true;
}

BlockPlace FindWordsBlock(std::string_view program) {
  static const std::string open = Utf16Le(kWordsBlockOpen);
  static const std::string close = Utf16Le(kWordsBlockClose);
  // Both slots are framed as one block, and only the frame is checked here. Whether each slot
  // holds a proper text is for ReadSlot to say.
  return FindFramed(program, open, close, kCaptionUnits + kMessageUnits,
                    {StampFault::kNoWords, StampFault::kTwoWordsBlocks, StampFault::kBrokenWords});
}

StampFault ReadWords(std::string_view file, Words& words) {
  return WithProgram(file, [&](std::string_view program) {
    const BlockPlace place = FindWordsBlock(program);
    if (place.fault != StampFault::kNone) return place.fault;
    // Comes before the slots are read, so that a sealed message is reported as kSealed and not as
    // broken words, or taken for text if its units happen to look like one.
    if (IsSealedProgram(program)) return StampFault::kSealed;
    std::optional<Text> caption = ReadSlot(program, place.digits, kCaptionUnits);
    std::optional<Text> message =
        ReadSlot(program, place.digits + 2 * kCaptionUnits, kMessageUnits);
    if (!caption || !message) return StampFault::kBrokenWords;
    // Reached only when both slots have been read, so `words` is never left with one new text and
    // one old.
    words = {std::move(*caption), std::move(*message)};
    return StampFault::kNone;
  });
}

StampFault StampWords(std::string& file, const Words& words) {
  if (UnfitWords(words, Language::kEnglish)) return StampFault::kBadWords;
  return EditProgram(file, [&](std::string& program) { return StampWordsIn(program, words); });
}

std::optional<std::string> PageProgram(std::string_view page) {
  std::size_t start = 0, length = 0;
  // Too many programs, none, and bad base64 all give nothing here. A caller that must tell them
  // apart can ask FindPageProgram for the first two.
  if (FindProgram(page, start, length) != StampFault::kNone) return std::nullopt;
  return DecodeBase64(page.substr(start, length));
}

PageProgramPlace FindPageProgram(std::string_view page) {
  PageProgramPlace place;
  // The place covers the base64 text alone, after the prefix, and the text is not decoded, so
  // kNone does not yet mean that it can be. With kTwoPrograms the place is the first program's.
  place.fault = FindProgram(page, place.start, place.length);
  return place;
}

BlockPlace FindSealBlock(std::string_view program) {
  static const std::string open = Utf16Le(kSealBlockOpen);
  static const std::string close = Utf16Le(kSealBlockClose);
  // The place returned is where the version begins, the first part of the body; the kind follows
  // kSealVersionUnits units later. Version and kind are left for ReadKeyIn to check.
  return FindFramed(program, open, close, kSealBodyUnits,
                    {StampFault::kNoSeal, StampFault::kTwoSeals, StampFault::kBrokenSeal});
}

namespace {

// The seal block's kind and what goes with it. A program that has no seal
// block is of a version before it, of the pieces kind.
StampFault ReadKeyIn(std::string_view program, PuzzleKey& key) {
  // `key` is assigned only on the paths that succeed, so a fault leaves the caller's key as it
  // was.
  const BlockPlace digests = FindDigestBlock(program);
  if (digests.fault != StampFault::kNone) return digests.fault;
  const std::string digits = DigitsAt(program, digests.digits);
  const BlockPlace place = FindSealBlock(program);
  if (place.fault == StampFault::kNoSeal) {
    key = PieceDigests{digits};
    return StampFault::kNone;
  }
  if (place.fault != StampFault::kNone) return place.fault;
  // Checked before the kind and the fields, because how the rest of the body is laid out depends
  // on the version.
  if (UnitsAt(program, place.digits, kSealVersionUnits) != TextView(kSealVersion)) {
    return StampFault::kUnknownSealFormat;
  }
  const std::size_t kindAt = place.digits + 2 * kSealVersionUnits;
  const Text kind = UnitsAt(program, kindAt, kSealKindUnits);
  const Text fields = UnitsAt(program, kindAt + 2 * kSealKindUnits, kSealFieldUnits);
  std::string ascii;
  for (char16_t unit : fields) {
    // The range is tested before the unit is narrowed to a char. Otherwise U+0161 would lose its
    // high byte and pass for 'a', 0x61.
    if (unit > 0x7F || !IsHexDigit(static_cast<char>(unit), HexLetters::kLower))
      return StampFault::kBrokenSeal;
    ascii += static_cast<char>(unit);
  }
  if (kind == TextView(kPiecesKind)) {
    // StampKeyIn fills the fields with '0' for this kind, so any other digit means that the
    // block's parts do not belong together.
    if (ascii.find_first_not_of('0') != std::string::npos) return StampFault::kBrokenSeal;
    key = PieceDigests{digits};
    return StampFault::kNone;
  }
  if (kind != TextView(kSealedKind)) return StampFault::kBrokenSeal;
  SealedBlocks sealed{ascii, {}};
  // The digest block must agree with the seal block: under a sealed key BlockDigits gives 96
  // zeros, so real digests beside a sealed kind are a contradiction.
  if (digits != BlockDigits(sealed)) return StampFault::kBrokenSeal;
  const BlockPlace words = FindWordsBlock(program);
  if (words.fault != StampFault::kNone) return words.fault;
  // Taken unit by unit and not through ReadSlot, as sealed units have no filler and no end mark.
  // Whether the seal can be opened is not tried here.
  const Text message = UnitsAt(program, words.digits + 2 * kCaptionUnits, kMessageUnits);
  std::copy(message.begin(), message.end(), sealed.message.begin());
  key = std::move(sealed);
  return StampFault::kNone;
}

}  // namespace

StampFault ReadKey(std::string_view file, PuzzleKey& key) {
  return WithProgram(file, [&](std::string_view program) { return ReadKeyIn(program, key); });
}

StampFault ReadCaption(std::string_view file, Text& caption) {
  return WithProgram(file, [&](std::string_view program) {
    const BlockPlace place = FindWordsBlock(program);
    if (place.fault != StampFault::kNone) return place.fault;
    // Only the caption's slot is read and the kind is not asked, so this works for both kinds, and
    // a damaged message does not matter.
    std::optional<Text> text = ReadSlot(program, place.digits, kCaptionUnits);
    if (!text) return StampFault::kBrokenWords;
    caption = std::move(*text);
    return StampFault::kNone;
  });
}

StampFault ReadShownWords(std::string_view file, const PuzzleKey& key, Words& words) {
  // `key` should be the one ReadKey gave for this same file. With a pieces key and a sealed file,
  // ReadWords returns kSealed.
  if (!IsSealed(key)) return ReadWords(file, words);
  // Cleared before the caption is read, so no earlier message stays in `words` even if that read
  // fails.
  words.message.clear();
  return ReadCaption(file, words.caption);
}
