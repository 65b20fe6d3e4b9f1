// SPDX-License-Identifier: MIT
#include "tools/check/WordsCheck.h"

#include <algorithm>

#include "answer/AnswerCheck.h"
#include "answer/PieceDigest.h"
#include "basics/Utf8.h"
#include "tools/core/Base64.h"
#include "tools/core/Hex.h"

namespace {

// Characters that show as nothing, or only turn or join the text around
// them: a reader skips them.
bool Invisible(char16_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F) ||
         c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F);
}

// The text with invisible characters left out, full-width forms as ASCII
// and, where `anyCase`, ASCII letters in lower case.
Text AsRead(TextView text, bool anyCase) {
  Text read;
  for (char16_t c : text) {
    if (Invisible(c)) continue;
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0);
    if (c == 0x3000) c = u' ';
    if (anyCase && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    read += c;
  }
  return read;
}

Text Folded(TextView text) {
  Text folded;
  for (char16_t c : text) folded += static_cast<char16_t>(FoldUnit(c));
  return folded;
}

Text LowerAscii(TextView text) {
  Text lower(text);
  for (char16_t& c : lower) c = static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
  return lower;
}

Text Reversed(TextView text) { return Text(text.rbegin(), text.rend()); }

// In `words` either way round.
bool Holds(TextView words, TextView wanted) {
  return words.find(wanted) != TextView::npos || Reversed(words).find(wanted) != Text::npos;
}

std::string AsciiLower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

}  // namespace

std::vector<std::string> WordsGiveAway(TextView answer, const std::string& label, TextView words, Language l) {
  std::vector<std::string> faults;
  if (answer.size() != AnswerLength) return faults;
  const Text exact(words), read = AsRead(words, true), readFolded = Folded(read);
  const std::string spelled = EncodeUtf8(AsRead(words, false)), spelledLower = AsciiLower(spelled);
  for (int i = -1; i < 3; ++i) {
    const TextView value = i < 0 ? answer : answer.substr(kPieceStart[i], kPieceLength[i]);
    const std::string what = i < 0 ? Say(l, "the answer", "答案")
                                    : Format(Say(l, "piece %d of the answer", "答案第 %d 段"), i + 1);
    const bool ascii = std::any_of(value.begin(), value.end(), [](char16_t c) { return c < 0x80; });
    const Text wanted = AsRead(value, true), folded = Folded(value);
    if (!ascii || wanted == u"tolvane") continue;
    const char* how = nullptr;
    if (exact.find(value) != Text::npos) {
      how = Say(l, " (UTF-8)", "（UTF-8）");
    } else if (folded != Text(value) && exact.find(folded) != Text::npos) {
      how = Say(l, ", folded (UTF-8)", "（折算后）（UTF-8）");
    } else if (LowerAscii(exact).find(LowerAscii(value)) != Text::npos) {
      how = Say(l, ", in other letter case, which the program takes alike", "（大小写不同，程序同样接受）");
    } else if (Holds(read, wanted)) {
      how = Say(l, ", behind full-width letters, invisible characters or a reversal, which a reader sees through",
                "（以全角字母、不可见字符或倒序书写，读者一眼就能认出）");
    } else if (Holds(readFolded, Folded(wanted))) {
      how = Say(l, ", with other non-ASCII characters, which the program takes alike (it reads every such "
                   "character as the same)",
                "（换用了其他非 ASCII 字符，程序同样接受：它把所有这类字符当作同一个）");
    } else if (spelledLower.find(LowerHex(EncodeUtf8(value))) != std::string::npos ||
               spelledLower.find(LowerHex(EncodeUtf8(folded))) != std::string::npos) {
      how = Say(l, ", written in hex", "（以十六进制写出）");
    } else {
      std::string base64 = EncodeBase64(EncodeUtf8(value));
      base64.erase(base64.find_last_not_of('=') + 1);
      if (spelled.find(base64) != std::string::npos) how = Say(l, ", written in base64", "（以 base64 写出）");
    }
    if (how == nullptr) continue;
    faults.push_back(Format(Say(l, "%s holds %s%s", "%s 含有%s%s"), label.c_str(), what.c_str(), how));
  }
  return faults;
}

std::vector<std::string> PuzzleWordsGiveAway(TextView answer, const Words& words,
                                             const std::string& captionLabel,
                                             const std::string& messageLabel, Language l) {
  std::vector<std::string> faults = WordsGiveAway(answer, captionLabel, words.caption, l);
  for (std::string& fault : WordsGiveAway(answer, messageLabel, words.message, l)) faults.push_back(std::move(fault));
  return faults;
}
