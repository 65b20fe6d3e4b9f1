// SPDX-License-Identifier: MIT
#include "tools/check/Identify.h"

#include <cstdint>
#include <optional>

#include "answer/DigestBlock.h"
#include "answer/SealBlock.h"
#include "answer/Sealed.h"
#include "basics/Utf8.h"
#include "tools/check/Template.h"
#include "tools/core/Binary.h"
#include "tools/stamp/Stamp.h"

namespace {

// "1.0.0.0" from a PE file's fixed version record, if it has one and names
// Tolvane as its product.
std::optional<std::string> TolvaneVersion(std::string_view pe) {
  // These four bytes open the fixed version record, in the order they lie in the file. The offsets
  // used below count from the first of them.
  static constexpr std::string_view kSignature("\xBD\x04\xEF\xFE", 4);
  // The name in UTF-16LE, as version strings are stored: 7 letters of 2 bytes make 14. The length
  // must be given, because a string built from the bare literal would end at the first zero byte,
  // after "T".
  static const std::string kName("T\0o\0l\0v\0a\0n\0e\0", 14);
  const std::size_t at = pe.find(kSignature);
  // The npos test has to come first, or the subtraction would work on a position that does not
  // exist. 16 bytes are needed because the last field read, word(14), takes bytes 14 and 15. The
  // name may stand anywhere in the file.
  if (at == std::string_view::npos || pe.size() - at < 16 ||
      pe.find(kName) == std::string_view::npos) {
    return std::nullopt;
  }
  const auto word = [&](std::size_t offset) {
    return static_cast<unsigned>(LittleEndian(pe, at + offset, 2));
  };
  return Format("%u.%u.%u.%u", word(10), word(8), word(14), word(12));
}

// What a file that is no Windows program and no page is, where that is plain.
const char* KindOfOther(std::string_view file, Language l) {
  if (file.starts_with("\x89PNG")) return Say(l, "a PNG image", "PNG 图片");
  if (file.starts_with("\xFF\xD8\xFF")) return Say(l, "a JPEG image", "JPEG 图片");
  // This is the start of a zip with at least one member; an empty one starts with PK\x05\x06 and
  // gets no name here.
  if (file.starts_with("PK\x03\x04")) return Say(l, "a zip archive", "zip 压缩包");
  if (file.starts_with("%PDF")) return Say(l, "a PDF document", "PDF 文档");
  // The literal is split because E is a hex digit: written in one piece, the escape would run on
  // into the E.
  if (file.starts_with("\x7F"
                       "ELF"))
    return Say(l, "a Linux program", "Linux 程序");
  // Null tells IdentifyFile to use its general sentence instead of naming a kind.
  return nullptr;
}

}  // namespace

namespace {

// A sealed puzzle's file, its blocks sound: genuine, with its caption; its
// message is read only by the right answer.
Identity IdentifySealed(std::string_view file, const PuzzleKey& key, const std::string& name,
                        const std::string& program, Language l) {
  Identity id;
  Text caption;
  const StampFault captionFault = ReadCaption(file, caption);
  std::optional<std::string> unfit;
  // The words are judged only if the caption could be read. An empty text stands in for the
  // message, which cannot be read without the answer.
  if (captionFault == StampFault::kNone) unfit = UnfitWords({caption, Text()}, key, l);
  if (captionFault != StampFault::kNone || unfit) {
    id.verdict = FileVerdict::kChanged;
    id.what = Say(l, "its caption was damaged, or holds what no maker writes",
                  "其标题被损坏，或含有制作工具不会写入的内容");
    // unfit is set only when the caption was read without fault, so there is one reason to give,
    // never two.
    id.details = unfit ? *unfit : std::string(Describe(captionFault));
    return id;
  }
  // A seal every program refuses (its fields unreadable, or asking more
  // memory, passes or lanes than any program allows) opens for no answer:
  // not a puzzle anyone can solve, whatever else the file is.
  const std::optional<Seal> seal = SealToOpen(std::get<SealedBlocks>(key));
  // Only a seal whose fields could be read has parameters to hold against the limits.
  const std::optional<std::string_view> refused =
      seal ? RefusedParameters(seal->parameters) : std::nullopt;
  if (!seal || refused) {
    id.verdict = FileVerdict::kChanged;
    id.what = Say(l, "its puzzle's seal is one every Tolvane program refuses",
                  "其谜题的封存是所有 Tolvane 程序都拒绝的");
    id.details = refused ? std::string(*refused) : std::string(Describe(StampFault::kBrokenSeal));
    return id;
  }
  id.verdict = FileVerdict::kGenuine;
  id.key = key;
  // The fingerprint is taken over the key and the caption, with the message left empty, so it can
  // be worked out without the answer.
  id.fingerprint = PuzzleFingerprint(key, {caption, Text()});
  id.caption = EncodeUtf8(caption);
  id.message = Say(l, "sealed: only the right answer reads it", "已封存：只有正确答案才能读到");
  id.what =
      Format(Say(l, "%s, %s, a sealed puzzle: the demo build byte for byte but for its blocks",
                 "%s，%s，封存的谜题：除其数据块外与演示版本逐字节相同"),
             name.c_str(), program.c_str());
  return id;
}

}  // namespace

// The checks go from the outside in: the kind of file, its bytes against the demo build, its key,
// then its caption and message. The first one that fails decides the verdict and returns, so the
// later ones can count on a file that differs from the demo build in its blocks alone.
Identity IdentifyFile(std::string_view file, std::string_view exe, std::string_view page,
                      Language l) {
  Identity id;
  const bool isExe = file.starts_with("MZ");
  const std::optional<std::string> pageProgram = isExe ? std::nullopt : PageProgram(file);
  const bool isPage = pageProgram.has_value();
  // The verdict stays at Identity's default, kNotTolvane, here and for the other kinds of file
  // below.
  if (file.empty()) {
    id.what = Say(l, "the file is empty", "文件是空的");
    return id;
  }
  if (!isExe && !isPage) {
    const char* kind = KindOfOther(file, l);
    id.what = kind != nullptr
                  ? Format(Say(l, "it is %s, neither a Windows program nor a web page",
                               "这是%s，既不是 Windows 程序也不是网页"),
                           kind)
                  : Say(l, "it is neither a Windows program nor a web page that carries a program",
                        "它既不是 Windows 程序，也不是带有程序的网页");
    return id;
  }
  const std::string_view model = isExe ? exe : page;
  const std::string program =
      isExe ? Say(l, "Windows program", "Windows 程序") : Say(l, "web page", "网页");
  // The version comes from the demo program even when a page is checked; "?" stands in when that
  // program yields none.
  const std::string ours = TolvaneVersion(exe).value_or("?");
  const std::string name = "Tolvane " + ours;
  PuzzleKey key, demo;
  const StampFault keyFault = ReadKey(file, key);
  // A block found with some other fault still counts as one, so a file with a damaged block is
  // still known as Tolvane's. pageProgram is set here whenever the file is no program, as other
  // files have returned above.
  const bool hasBlock =
      FindDigestBlock(isExe ? file : std::string_view(*pageProgram)).fault != StampFault::kNoBlock;
  if (const std::optional<Difference> difference = ForeignDifference(file, model, l)) {
    // Only a Windows program is asked for its version, so a page that differs is never reported as
    // another version.
    const std::optional<std::string> theirs = isExe ? TolvaneVersion(file) : std::nullopt;
    if (theirs && *theirs != ours) {
      id.verdict = FileVerdict::kOtherVersion;
      id.what = Format(Say(l,
                           "Tolvane %s's %s, another version than this check's (%s): check it "
                           "against that version's demo build",
                           "Tolvane %s 的%s，与本检查的版本（%s）不同：请用那个版本的演示版本检查"),
                       theirs->c_str(), program.c_str(), ours.c_str());
      return id;
    }
    // Tolvane's own, changed: it names itself so, carries a digest block, or
    // is the start of the demo build's file.
    const bool tolvane = theirs || hasBlock || difference->cutShort;
    id.verdict = tolvane ? FileVerdict::kChanged : FileVerdict::kNotTolvane;
    id.what = tolvane
                  ? difference->plain
                  : Format(Say(l, "it is a %s, but not Tolvane's", "这是一个%s，但不是 Tolvane 的"),
                           program.c_str());
    id.details = Format(Say(l, "compared with %s's %s: %s", "与 %s 的%s相比：%s"), name.c_str(),
                        program.c_str(), difference->where.c_str());
    return id;
  }
  // The key is read from the digest block, then the seal block and, for a
  // sealed puzzle, its message slot: a fault past the digests is the seal's.
  const bool sealDamaged =
      keyFault == StampFault::kTwoSeals || keyFault == StampFault::kBrokenSeal ||
      keyFault == StampFault::kUnknownSealFormat || keyFault == StampFault::kNoWords ||
      keyFault == StampFault::kTwoWordsBlocks || keyFault == StampFault::kBrokenWords;
  // Whatever fault is not in the seal's list above, a missing digest block included, is put down
  // to the digests.
  if (keyFault != StampFault::kNone && !sealDamaged) {
    id.verdict = FileVerdict::kChanged;
    id.what = Say(l, "its puzzle's digests were damaged", "其谜题的摘要被损坏了");
    id.details = Say(l, "its digest block does not hold three digests", "其摘要块中不是三个摘要");
    return id;
  }
  if (keyFault != StampFault::kNone) {
    id.verdict = FileVerdict::kChanged;
    id.what = Say(l, "its puzzle's seal was damaged", "其谜题的封存被损坏了");
    id.details = std::string(Describe(keyFault));
    return id;
  }
  // Sealed puzzles leave here, so the code below deals with digests and readable words only.
  if (IsSealed(key)) return IdentifySealed(file, key, name, program, l);
  Words words;
  const StampFault wordsFault = ReadWords(file, words);
  // Having no words block is no damage: kNoWords passes here, and the test for unfit words below
  // then does not apply.
  if (wordsFault != StampFault::kNone && wordsFault != StampFault::kNoWords) {
    id.verdict = FileVerdict::kChanged;
    id.what = Say(l, "its caption and message were damaged", "其标题和消息被损坏了");
    id.details = std::string(Describe(wordsFault));
    return id;
  }
  // Words no maker writes (a control, a lone surrogate, a turned-around
  // run) were put there by hand.
  if (const std::optional<std::string> unfit = UnfitWords(words, l);
      unfit && wordsFault == StampFault::kNone) {
    id.verdict = FileVerdict::kChanged;
    id.what = Say(l, "its caption or message holds what no maker writes",
                  "其标题或消息含有制作工具不会写入的内容");
    id.details = *unfit;
    return id;
  }
  id.verdict = FileVerdict::kGenuine;
  id.key = key;
  id.fingerprint = PuzzleFingerprint(key, words);
  id.caption = EncodeUtf8(words.caption);
  id.message = EncodeUtf8(words.message);
  // Only the keys are compared, with the demo file of the same kind: the demo's digests under
  // another caption or message still count as the demo.
  id.demo = ReadKey(model, demo) == StampFault::kNone && demo == key;
  id.what = Format(Say(l, "%s, %s: the demo build byte for byte but for its digest block",
                       "%s，%s：除摘要块外与演示版本逐字节相同"),
                   name.c_str(), program.c_str());
  return id;
}

// The verdict's value is the index, so the table must keep FileVerdict's order: kGenuine is 0 and
// gives "genuine", kPartly is 6 and gives "partly". A new enumerator needs its key at the same
// place, or later verdicts get the wrong key or read past the end.
const char* VerdictKey(FileVerdict verdict) {
  static constexpr const char* kKeys[] = {"genuine",   "changed", "other", "not",
                                          "unchecked", "extra",   "partly"};
  return kKeys[static_cast<int>(verdict)];
}

// IdentifyFiles also takes its headline from here for the verdicts it has no headline of its own
// for, such as kOtherVersion.
const char* VerdictWord(FileVerdict verdict, Language l) {
  switch (verdict) {
    case FileVerdict::kGenuine:
      return Say(l, "Genuine", "真品");
    case FileVerdict::kChanged:
      return Say(l, "Changed", "已被改动");
    case FileVerdict::kOtherVersion:
      return Say(l, "Another version of Tolvane", "Tolvane 的另一个版本");
    case FileVerdict::kNotTolvane:
      return Say(l, "Not a Tolvane file", "不是 Tolvane 的文件");
    case FileVerdict::kNotChecked:
      return Say(l, "Not checked here", "无法在此检查");
    case FileVerdict::kNotPart:
      return Say(l, "Not Tolvane's", "不是 Tolvane 的");
    case FileVerdict::kPartly:
      return Say(l, "Genuine, with others", "真品，附带其他文件");
  }
  // Every enumerator returns above, so only a value outside the enumeration gets here.
  return "";
}
