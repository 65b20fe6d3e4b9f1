// SPDX-License-Identifier: MIT
#include "tools/ReleaseCheck.h"

#include <optional>
#include <utility>

#include "answer/AnswerCheck.h"
#include "answer/PieceDigest.h"
#include "basics/Utf8.h"
#include "tools/Stamp.h"

namespace {

// The encodings the answer is looked for in, by name.
std::vector<std::pair<const char*, std::string>> Encoded(TextView text) {
  // A hit is a plain byte search, so each encoding has to be spelled out as the exact bytes a file
  // would hold: the two UTF-16 strings carry the same units with their two bytes swapped.
  std::string utf16le, utf16be, utf32le;
  for (char16_t unit : text) {
    utf16le += static_cast<char>(unit & 0xFF), utf16le += static_cast<char>(unit >> 8);
    utf16be += static_cast<char>(unit >> 8), utf16be += static_cast<char>(unit & 0xFF);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A surrogate pair is one UTF-32 character, so both halves are joined and the index steps past
    // the second. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without
    // its partner is kept as its own value.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    for (int k = 0; k < 4; ++k) utf32le += static_cast<char>(c >> (8 * k) & 0xFF);
  }
  return {{"UTF-8", EncodeUtf8(text)}, {"UTF-16LE", utf16le}, {"UTF-16BE", utf16be}, {"UTF-32LE", utf32le}};
}

Text Folded(TextView text) {
  Text folded(text);
  for (char16_t& unit : folded) unit = FoldUnit(unit);
  return folded;
}

// What the answer check looks for: the answer and its pieces, as typed and folded.
std::vector<std::pair<std::string, Text>> Secrets(TextView answer, Language l) {
  std::vector<std::pair<std::string, Text>> secrets;
  // The folded form is added only where folding changes something; otherwise the same bytes would
  // be searched for, and reported, twice.
  const auto add = [&](const std::string& what, TextView text) {
    secrets.emplace_back(what, Text(text));
    if (Folded(text) != text) secrets.emplace_back(what + Say(l, ", folded", "（折算后）"), Folded(text));
  };
  add(Say(l, "the answer", "答案"), answer);
  for (int i = 0; i < 3; ++i) {
    add(Format(Say(l, "piece %d of the answer", "答案第 %d 段"), i + 1),
        answer.substr(kPieceStart[i], kPieceLength[i]));
  }
  return secrets;
}

// The file's bytes, and a page's program decoded.
std::vector<std::pair<std::string, std::string>> Contents(std::string_view name, std::string_view file,
                                                          Language l) {
  std::vector<std::pair<std::string, std::string>> contents{{std::string(name), std::string(file)}};
  // A page yields two entries, its raw bytes and its decoded program, because text inside the
  // encoded program does not show in the raw bytes. A file without such a program yields one.
  if (std::optional<std::string> program = PageProgram(file)) {
    contents.emplace_back(std::string(name) + Say(l, " (its program)", "（其中的程序）"), *program);
  }
  return contents;
}

}  // namespace

// Gathers every fault instead of stopping at the first, so the searches below still run on a file
// that already failed. A file passes when faults is empty; notes do not count against it.
ReleaseCheck CheckStampedFile(std::string_view name, std::string_view file,
                              std::string_view templateFile, std::string_view digits,
                              TextView answer, const std::vector<std::string>& others,
                              Language l) {
  ReleaseCheck check;
  const std::string who(name);
  std::string found;
  // If the block cannot be read, only that is reported, since there are no digests to compare.
  if (StampFault fault = ReadDigests(file, found); fault != StampFault::kNone) {
    check.faults.push_back(who + ": " + std::string(Describe(fault)));
  } else if (found != digits) {
    check.faults.push_back(who + Say(l, ": its block does not hold this answer's digests",
                                     "：其摘要块里不是这个答案的摘要"));
  }
  // Stamps a copy of the template with the same digits and compares whole files, so a single
  // differing byte anywhere clears the flag. A template that cannot be stamped clears it too. The
  // flag also decides below whether a piece is a fault or a note.
  std::string expected(templateFile);
  const bool stamped = StampDigests(expected, digits) == StampFault::kNone && expected == file;
  if (!stamped) {
    check.faults.push_back(who + Say(l, ": it differs from the demo build outside its digest block",
                                     "：在摘要块以外与演示版本不同"));
  }
  for (const auto& [part, bytes] : Contents(name, file, l)) {
    for (const std::string& other : others) {
      for (const auto& [encoding, value] : Encoded(Text(other.begin(), other.end()))) {
        if (bytes.find(value) != std::string::npos) {
          check.faults.push_back(Format(Say(l, "%s holds another puzzle's digest %s (%s)",
                                            "%s 含有另一个谜题的摘要 %s（%s）"),
                                        part.c_str(), other.c_str(), encoding));
        }
      }
    }
    for (const auto& [what, text] : Secrets(answer, l)) {
      for (const auto& [encoding, value] : Encoded(text)) {
        // An empty value would be found at the start of any bytes, so it is passed over.
        if (value.empty() || bytes.find(value) == std::string::npos) continue;
        // Folding works unit by unit and keeps the length, so this holds for the answer both as
        // typed and as folded, and not for a shorter piece.
        const bool whole = text.size() == answer.size();
        // The whole answer is a fault in any file. A piece is excused only when the file equals
        // the stamped template, for then nothing but the digests was added to it; without that
        // proof it might have come from the answer.
        if (whole || !stamped) {
          check.faults.push_back(Format(Say(l, "%s holds %s (%s)", "%s 含有%s（%s）"), part.c_str(),
                                        what.c_str(), encoding));
        } else {
          check.notes.push_back(Format(Say(l, "%s holds %s (%s), as the demo build does: chance, "
                                              "not the answer",
                                           "%s 含有%s（%s），演示版本中本来就有：这是巧合，不是答案"),
                                       part.c_str(), what.c_str(), encoding));
        }
      }
    }
  }
  return check;
}
