// SPDX-License-Identifier: MIT
#include "tools/check/Template.h"

#include <algorithm>
#include <initializer_list>

#include "answer/DigestBlock.h"
#include "answer/PuzzleWords.h"
#include "answer/SealBlock.h"
#include "tools/core/Binary.h"
#include "tools/stamp/Stamp.h"

namespace {

using Range = ByteRange;

// The block's digits, as the template holds them.
Range DigitsOf(std::string_view program) {
  const BlockPlace place = FindDigestBlock(program);
  // A block that is missing or faulty gives an empty range, so no byte is excused on its account.
  if (place.fault != StampFault::kNone) return {};
  // Digits are stored as UTF-16, two bytes each, so 96 digits span 192 bytes.
  return {place.digits, place.digits + 2 * kDigestBlockDigits};
}

// The words block's slots, as the template holds them.
Range WordsOf(std::string_view program) {
  const BlockPlace place = FindWordsBlock(program);
  if (place.fault != StampFault::kNone) return {};
  return {place.digits, place.digits + 2 * (kCaptionUnits + kMessageUnits)};
}

// The seal block's kind and fields, as the template holds them (its version
// is every puzzle's).
Range SealOf(std::string_view program) {
  const BlockPlace place = FindSealBlock(program);
  if (place.fault != StampFault::kNone) return {};
  // Both ends are counted from the start of the block's body, so kSealBodyUnits takes in the
  // version, which the first term skips.
  return {place.digits + 2 * kSealVersionUnits, place.digits + 2 * kSealBodyUnits};
}

// The base64 characters of a page that encode a range of its program, whole
// groups.
Range InBase64(const PageProgramPlace& place, Range inProgram) {
  // Without this test an empty range at byte 10 would round out to characters 12 to 16 and excuse
  // a group.
  if (inProgram.begin == inProgram.end) return {};
  // The start is rounded down and the end up: bytes 10 to 20 become characters 12 to 28, which
  // encode bytes 9 to 21. The neighbours in those outer groups are excused with them, which is why
  // ForeignDifference compares the decoded programs as well.
  return {place.start + inProgram.begin / 3 * 4, place.start + (inProgram.end + 2) / 3 * 4};
}

// Where in a PE file a byte lies: the section's name, or the headers.
std::string PeWhere(std::string_view pe, std::size_t at, Language l) {
  if (const std::optional<std::string> section = PeSectionAt(pe, at)) {
    return Format(Say(l, ", in the section %s", "，位于节 %s"), section->c_str());
  }
  return Say(l, ", in the headers", "，位于文件头");
}

// The first byte at which `file` and `model` differ outside `allowed`.
std::optional<std::size_t> FirstDifference(std::string_view file, std::string_view model,
                                           std::initializer_list<Range> allowed) {
  // Only the common length is walked, so neither view is read past its end.
  const std::size_t common = std::min(file.size(), model.size());
  for (std::size_t at = 0; at < common;) {
    const auto [ours, theirs] =
        std::mismatch(file.begin() + at, file.begin() + common, model.begin() + at);
    const auto differs = static_cast<std::size_t>(ours - file.begin());
    if (differs == common) break;
    if (std::none_of(allowed.begin(), allowed.end(), [&](Range r) { return r.Holds(differs); })) {
      return differs;
    }
    // An excused difference does not end the search; it goes on at the next byte.
    at = differs + 1;
  }
  // Equal as far as both go: the first difference is the first byte that only the longer one has.
  // With 100 and 120 bytes that is byte 100.
  if (file.size() != model.size()) return common;
  return std::nullopt;
}

std::string ByteAt(std::size_t at, Language l) {
  return Format(Say(l, "byte %s (0x%zX)", "第 %s 字节（0x%zX）"), Count(at).c_str(), at);
}

}  // namespace

// The excused ranges are taken from the model, so a block that lies elsewhere in the file shows up
// as a difference. Bytes and length are compared first; then come the two tests for what the
// ranges excuse too freely, a PE file's checksum and the outer base64 groups of a page's program.
std::optional<Difference> ForeignDifference(std::string_view file, std::string_view model,
                                            Language l) {
  // What a change of digests and words may change, by kind of file.
  const std::size_t checksum = PeChecksumOffset(model);
  const PageProgramPlace place = checksum == 0 ? FindPageProgram(model) : PageProgramPlace{};
  const bool isPage = checksum == 0 && place.fault == StampFault::kNone && place.length != 0;
  const std::optional<std::string> theirs = isPage ? PageProgram(model) : std::nullopt;
  const Range programDigits = theirs ? DigitsOf(*theirs) : Range{};
  const Range programWords = theirs ? WordsOf(*theirs) : Range{};
  const Range programSeal = theirs ? SealOf(*theirs) : Range{};
  Range digits = DigitsOf(model), words = WordsOf(model), seal = SealOf(model), second;
  // The checksum changes along with the digits, so its four bytes are excused here and tested
  // against the file itself further down.
  if (checksum != 0) second = {checksum, checksum + 4};
  if (isPage) {
    // In a page the blocks lie inside the encoded program, so the ranges found in the decoded one
    // are carried over to the page's characters.
    digits = InBase64(place, programDigits);
    words = InBase64(place, programWords);
    seal = InBase64(place, programSeal);
    second = {};
  }
  // The technical place, and what that part of the file is, in plain words.
  const auto at = [&](std::size_t offset) -> Difference {
    if (checksum != 0) {
      // The section is looked up in the model, whose layout is the one the file should have.
      const std::optional<std::string> section = PeSectionAt(model, offset);
      const char* plain =
          !section ? Say(l, "the program's header was changed", "程序的文件头被改动了")
          : *section == ".text" ? Say(l, "the program's code was changed", "程序的代码被改动了")
          : *section == ".rsrc" ? Say(l, "the program's icon, version or manifest was changed",
                                      "程序的图标、版本信息或清单被改动了")
                                : Say(l, "the program's data was changed", "程序的数据被改动了");
      return {plain, ByteAt(offset, l) + PeWhere(model, offset, l)};
    }
    if (!isPage) return {Say(l, "its contents were changed", "其内容被改动了"), ByteAt(offset, l)};
    if (offset >= place.start && offset < place.start + place.length) {
      return {Say(l, "the page's program was changed", "网页中的程序被改动了"),
              ByteAt(offset, l) + Say(l, ", in the page's program", "，位于页面中的程序")};
    }
    return {Say(l, "the page's text or layout was changed", "网页的文字或布局被改动了"),
            ByteAt(offset, l) + Say(l, ", in the page's markup", "，位于页面的标记")};
  };

  const std::optional<std::size_t> differs =
      FirstDifference(file, model, {digits, words, seal, second});
  if (file.size() != model.size()) {
    // Cut short means that every byte present is right or excused: with 1000 of 1500 bytes, the
    // first difference is then byte 1000. An earlier one is reported as a change, together with
    // both sizes.
    if (file.size() < model.size() && differs == file.size()) {
      return Difference{Say(l, "it is cut short, as a download that did not finish is",
                            "它不完整，像是没有下载完"),
                        Format(Say(l, "it is cut short: it has the first %s of %s bytes",
                                   "它被截断了：只有 %s 字节，应有 %s 字节"),
                               Count(file.size()).c_str(), Count(model.size()).c_str()),
                        true};
    }
    // With unequal sizes FirstDifference finds a place in any case, so the 0 is only a fallback.
    Difference d = at(differs.value_or(0));
    d.where = Format(Say(l, "it has %s bytes, the demo build's file %s; the first to differ is %s",
                         "它有 %s 字节，演示版本的文件有 %s 字节；第一处不同在%s"),
                     Count(file.size()).c_str(), Count(model.size()).c_str(), d.where.c_str());
    return d;
  }
  if (differs) return at(*differs);
  // The sizes are equal by now, so the model's checksum offset lies within the file too.
  if (checksum != 0 && LittleEndian(file, checksum, 4) != PeChecksum(file)) {
    return Difference{
        Say(l, "it was changed after it was made: its checksum does not fit it",
            "它在生成后被改动过：其校验和与内容不符"),
        Say(l, "its PE header checksum is not the file's own", "其 PE 文件头校验和与文件本身不符")};
  }
  if (isPage) {
    const std::optional<std::string> ours = PageProgram(file);
    const char* plain = Say(l, "the page's program was changed", "网页中的程序被改动了");
    if (!ours || !theirs)
      return Difference{plain, Say(l, "its program cannot be read", "其程序无法读取")};
    // Here the ranges are exact to the byte, so a change next to a block that shared its base64
    // group is found.
    if (const auto inProgram =
            FirstDifference(*ours, *theirs, {programDigits, programWords, programSeal})) {
      return Difference{plain,
                        Format(Say(l, "byte %s of the page's program", "页面中程序的第 %s 字节"),
                               Count(*inProgram).c_str())};
    }
  }
  return std::nullopt;
}
