// SPDX-License-Identifier: MIT
#include "tools/stamp/Stamp.h"

#include <algorithm>
#include <optional>

#include "answer/DigestBlock.h"
#include "tools/core/Base64.h"
#include "tools/core/Binary.h"

namespace {

constexpr std::string_view kPageProgram = "data:application/octet-stream;base64,";

// The marker's units as they lie in memory: UTF-16LE.
template <std::size_t N>
std::string Utf16Le(const char16_t (&units)[N]) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    bytes += static_cast<char>(units[i] & 0xFF);
    bytes += static_cast<char>(units[i] >> 8);
  }
  return bytes;
}

bool IsDigit(char c, bool upper) {
  return (c >= '0' && c <= '9') || (upper ? c >= 'A' && c <= 'F' : c >= 'a' && c <= 'f');
}

// Where a page's embedded program is, as base64 text: the one data URL of
// that type with contents (the runtime also names the prefix on its own).
StampFault FindProgram(std::string_view page, std::size_t& start, std::size_t& length) {
  std::size_t found = 0;
  for (std::size_t at = page.find(kPageProgram); at != std::string_view::npos;
       at = page.find(kPageProgram, at + 1)) {
    std::size_t end = at + kPageProgram.size();
    // The whole run, padding and all: whether it is canonical base64 is the
    // decoder's to say.
    while (end < page.size() && (IsBase64Char(page[end]) || page[end] == '=')) ++end;
    if (end == at + kPageProgram.size()) continue;
    if (++found > 1) return StampFault::kTwoPrograms;
    start = at + kPageProgram.size();
    length = end - start;
  }
  return found == 1 ? StampFault::kNone : StampFault::kNoProgram;
}

enum class Kind { kPe, kPage, kProgram };

Kind KindOf(std::string_view file) {
  if (IsPe(file)) return Kind::kPe;
  if (file.find(kPageProgram) != std::string_view::npos) return Kind::kPage;
  return Kind::kProgram;
}

StampFault ReadProgram(std::string_view program, std::string& digits) {
  const BlockPlace place = FindDigestBlock(program);
  if (place.fault != StampFault::kNone) return place.fault;
  digits.clear();
  for (std::size_t i = 0; i < kDigestBlockDigits; ++i) {
    digits += program[place.digits + 2 * i];
  }
  return StampFault::kNone;
}

StampFault StampProgram(std::string& program, std::string_view digits) {
  const BlockPlace place = FindDigestBlock(program);
  if (place.fault != StampFault::kNone) return place.fault;
  for (std::size_t i = 0; i < kDigestBlockDigits; ++i) {
    program[place.digits + 2 * i] = digits[i];
  }
  return StampFault::kNone;
}

}  // namespace

std::string_view Describe(StampFault fault) {
  switch (fault) {
    case StampFault::kNone: return "no fault";
    case StampFault::kNoBlock: return "it holds no digest block: it is not a Tolvane program";
    case StampFault::kTwoBlocks: return "it holds more than one digest block";
    case StampFault::kBrokenClose: return "its digest block has no closing marker where it must end";
    case StampFault::kNotDigests:
      return "its digest block does not hold three digests (96 hex digits, the first 32 in "
             "upper case, the rest in lower case)";
    case StampFault::kBadDigests:
      return "the digests to write are not three digests (96 hex digits, the first 32 in "
             "upper case, the rest in lower case)";
    case StampFault::kNoProgram: return "the page carries no program";
    case StampFault::kTwoPrograms: return "the page carries more than one program";
    case StampFault::kBadBase64: return "the page's program is not in the base64 form it is built in";
    case StampFault::kNotPe: return "its PE headers are cut short";
  }
  return "unknown fault";
}

bool AreBlockDigests(std::string_view digits) {
  if (digits.size() != kDigestBlockDigits) return false;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (!IsDigit(digits[i], i < kDigestLength)) return false;
  }
  return true;
}

BlockPlace FindDigestBlock(std::string_view program) {
  static const std::string open = Utf16Le(kDigestBlockOpen);
  static const std::string close = Utf16Le(kDigestBlockClose);
  const std::size_t at = program.find(open);
  if (at == std::string_view::npos) return {0, StampFault::kNoBlock};
  if (program.find(open, at + 1) != std::string_view::npos) return {0, StampFault::kTwoBlocks};
  const std::size_t digits = at + open.size();
  const std::size_t end = digits + 2 * kDigestBlockDigits;
  if (program.substr(std::min(end, program.size()), close.size()) != close) {
    return {0, StampFault::kBrokenClose};
  }
  for (std::size_t i = 0; i < kDigestBlockDigits; ++i) {
    const char low = program[digits + 2 * i], high = program[digits + 2 * i + 1];
    if (high != 0 || !IsDigit(low, i < kDigestLength)) return {0, StampFault::kNotDigests};
  }
  return {digits, StampFault::kNone};
}

StampFault ReadDigests(std::string_view file, std::string& digits) {
  const Kind kind = KindOf(file);
  if (kind == Kind::kPe && PeChecksumOffset(file) == 0) return StampFault::kNotPe;
  if (kind != Kind::kPage) return ReadProgram(file, digits);
  std::size_t start = 0, length = 0;
  if (StampFault fault = FindProgram(file, start, length); fault != StampFault::kNone) {
    return fault;
  }
  const std::optional<std::string> program = DecodeBase64(file.substr(start, length));
  if (!program) return StampFault::kBadBase64;
  return ReadProgram(*program, digits);
}

StampFault StampDigests(std::string& file, std::string_view digits) {
  if (!AreBlockDigests(digits)) return StampFault::kBadDigests;
  switch (KindOf(file)) {
    case Kind::kProgram:
      return StampProgram(file, digits);
    case Kind::kPe:
      if (PeChecksumOffset(file) == 0) return StampFault::kNotPe;
      if (StampFault fault = StampProgram(file, digits); fault != StampFault::kNone) return fault;
      SetPeChecksum(file);
      return StampFault::kNone;
    case Kind::kPage: {
      std::size_t start = 0, length = 0;
      if (StampFault fault = FindProgram(file, start, length); fault != StampFault::kNone) {
        return fault;
      }
      std::optional<std::string> program = DecodeBase64(std::string_view(file).substr(start, length));
      if (!program) return StampFault::kBadBase64;
      if (StampFault fault = StampProgram(*program, digits); fault != StampFault::kNone) return fault;
      file.replace(start, length, EncodeBase64(*program));  // same length: same digits count
      return StampFault::kNone;
    }
  }
  return StampFault::kNone;
}

std::optional<std::string> PageProgram(std::string_view page) {
  std::size_t start = 0, length = 0;
  if (FindProgram(page, start, length) != StampFault::kNone) return std::nullopt;
  return DecodeBase64(page.substr(start, length));
}

PageProgramPlace FindPageProgram(std::string_view page) {
  PageProgramPlace place;
  place.fault = FindProgram(page, place.start, place.length);
  return place;
}
