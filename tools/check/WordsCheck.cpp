// SPDX-License-Identifier: MIT
#include "tools/check/WordsCheck.h"

#include <algorithm>
#include <iterator>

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
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F);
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

// The text as a reader sees it in letters that only look otherwise, the
// compatibility forms NFKC gives as ASCII: mathematical letters and digits
// (bold, italic, script, double-struck, ...), their letterlike forms,
// circled letters and digits, superscript and subscript digits, and the
// Latin ligatures.
Text LookAlikesAsAscii(TextView text) {
  static constexpr struct {
    char16_t from;
    char to;
  } kLetterlike[] = {{0x2102, 'C'}, {0x210A, 'g'}, {0x210B, 'H'}, {0x210C, 'H'}, {0x210D, 'H'},
                     {0x210E, 'h'}, {0x2110, 'I'}, {0x2111, 'I'}, {0x2112, 'L'}, {0x2113, 'l'},
                     {0x2115, 'N'}, {0x2119, 'P'}, {0x211A, 'Q'}, {0x211B, 'R'}, {0x211C, 'R'},
                     {0x211D, 'R'}, {0x2124, 'Z'}, {0x2128, 'Z'}, {0x212C, 'B'}, {0x212D, 'C'},
                     {0x212F, 'e'}, {0x2130, 'E'}, {0x2131, 'F'}, {0x2133, 'M'}, {0x2134, 'o'},
                     {0x2139, 'i'}};
  static constexpr const char* kLigatures[] = {"ff",  "fi", "fl", "ffi",
                                               "ffl", "st", "st"};  // U+FB00..FB06
  static constexpr char16_t kSuperscriptDigits[] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074,
                                                    0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
  Text seen;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      if (c >= 0x1D400 && c <= 0x1D6A3) {  // 52 letters a style: A-Z, a-z
        const unsigned at = (c - 0x1D400) % 52;
        seen += static_cast<char16_t>(at < 26 ? u'A' + at : u'a' + at - 26);
        ++i;
        continue;
      }
      if (c >= 0x1D7CE && c <= 0x1D7FF) {  // 10 digits a style
        seen += static_cast<char16_t>(u'0' + (c - 0x1D7CE) % 10);
        ++i;
        continue;
      }
      seen += text[i];
      continue;
    }
    const char16_t u = text[i];
    const auto letterlike = std::find_if(std::begin(kLetterlike), std::end(kLetterlike),
                                         [&](const auto& l) { return l.from == u; });
    const auto superscript =
        std::find(std::begin(kSuperscriptDigits), std::end(kSuperscriptDigits), u);
    if (letterlike != std::end(kLetterlike)) {
      seen += static_cast<char16_t>(letterlike->to);
    } else if (u >= 0x24B6 && u <= 0x24CF) {
      seen += static_cast<char16_t>(u'A' + (u - 0x24B6));
    } else if (u >= 0x24D0 && u <= 0x24E9) {
      seen += static_cast<char16_t>(u'a' + (u - 0x24D0));
    } else if (u >= 0x2460 && u <= 0x2468) {
      seen += static_cast<char16_t>(u'1' + (u - 0x2460));
    } else if (u == 0x24EA) {
      seen += u'0';
    } else if (superscript != std::end(kSuperscriptDigits)) {
      seen += static_cast<char16_t>(u'0' + (superscript - std::begin(kSuperscriptDigits)));
    } else if (u >= 0x2080 && u <= 0x2089) {
      seen += static_cast<char16_t>(u'0' + (u - 0x2080));
    } else if (u >= 0xFB00 && u <= 0xFB06) {
      for (const char* p = kLigatures[u - 0xFB00]; *p; ++p) seen += static_cast<char16_t>(*p);
    } else {
      seen += u;
    }
  }
  return seen;
}

// Letters of other scripts that look like Latin ones (Cyrillic and Greek
// capitals and the small letters drawn the same), and the dashes and minus
// that look like a hyphen: the text as a reader takes it.
Text ConfusablesAsAscii(TextView text) {
  static constexpr struct {
    char16_t from;
    char to;
  } kConfusables[] = {
      {0x0410, 'A'}, {0x0412, 'B'}, {0x0415, 'E'}, {0x041A, 'K'}, {0x041C, 'M'}, {0x041D, 'H'},
      {0x041E, 'O'}, {0x0420, 'P'}, {0x0421, 'C'}, {0x0422, 'T'}, {0x0425, 'X'}, {0x0430, 'a'},
      {0x0435, 'e'}, {0x043E, 'o'}, {0x0440, 'p'}, {0x0441, 'c'}, {0x0443, 'y'}, {0x0445, 'x'},
      {0x0455, 's'}, {0x0456, 'i'}, {0x0458, 'j'}, {0x0501, 'd'}, {0x051B, 'q'}, {0x051D, 'w'},
      {0x0391, 'A'}, {0x0392, 'B'}, {0x0395, 'E'}, {0x0396, 'Z'}, {0x0397, 'H'}, {0x0399, 'I'},
      {0x039A, 'K'}, {0x039C, 'M'}, {0x039D, 'N'}, {0x039F, 'O'}, {0x03A1, 'P'}, {0x03A4, 'T'},
      {0x03A5, 'Y'}, {0x03A7, 'X'}, {0x03BF, 'o'}, {0x03BD, 'v'}, {0x2010, '-'}, {0x2011, '-'},
      {0x2012, '-'}, {0x2013, '-'}, {0x2014, '-'}, {0x2015, '-'}, {0x2212, '-'}, {0xFE63, '-'}};
  Text seen(text);
  for (char16_t& c : seen) {
    const auto found = std::find_if(std::begin(kConfusables), std::end(kConfusables),
                                    [&](const auto& k) { return k.from == c; });
    if (found != std::end(kConfusables)) c = static_cast<char16_t>(found->to);
  }
  return seen;
}

// Letters spelled out one at a time ("L a m p", "L-a-m-p", "L.a.m.p"): the
// text with every space, dot, hyphen and underscore left out.
Text Unspaced(TextView text) {
  Text kept;
  for (char16_t c : text) {
    if (c != u' ' && c != u'-' && c != u'.' && c != u'_' && c != u'\u00B7') kept += c;
  }
  return kept;
}

Text Rot13(TextView text) {
  Text turned(text);
  for (char16_t& c : turned) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(u'a' + (c - u'a' + 13) % 26);
  }
  return turned;
}

// Hex however it is set out: in pairs with spaces, colons or commas between,
// as \x4c or 0x4c, or percent-encoded as in an address (%4C): the hex digits
// alone, run together.
std::string HexDigitsAlone(std::string_view lower) {
  std::string digits;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if ((lower[i] == '\\' || lower[i] == '0') && i + 1 < lower.size() && lower[i + 1] == 'x') {
      ++i;
      continue;
    }
    if (IsHexDigit(lower[i], HexLetters::kLower)) digits += lower[i];
  }
  return digits;
}

// The base64 characters that stand for `bytes` alone, wherever in a longer
// run they start: `offset` bytes (0, 1 or 2) before them in their group of
// three.
std::string Base64Inside(std::string_view bytes, std::size_t offset) {
  std::string encoded = EncodeBase64(std::string(offset, '\0') + std::string(bytes));
  encoded.erase(encoded.find_last_not_of('=') + 1);
  // The last character mixes the bytes' end with what follows, unless they
  // end a group.
  if ((offset + bytes.size()) % 3 != 0) encoded.pop_back();
  static constexpr std::size_t kMixedStart[] = {0, 2, 3};
  return encoded.substr(std::min(kMixedStart[offset], encoded.size()));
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

std::vector<std::string> WordsGiveAway(TextView answer, const std::string& label, TextView words,
                                       Language l) {
  std::vector<std::string> faults;
  if (answer.size() != AnswerLength) return faults;
  const Text exact(words), read = AsRead(words, true), readFolded = Folded(read);
  const std::string spelled = EncodeUtf8(AsRead(words, false)), spelledLower = AsciiLower(spelled);
  const std::string hexDigits = HexDigitsAlone(spelledLower);
  for (int i = -1; i < 3; ++i) {
    const TextView value = i < 0 ? answer : answer.substr(kPieceStart[i], kPieceLength[i]);
    const std::string what = i < 0
                                 ? Say(l, "the answer", "答案")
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
      how = Say(l, ", in other letter case, which the program takes alike",
                "（大小写不同，程序同样接受）");
    } else if (Holds(read, wanted)) {
      how = Say(l,
                ", behind full-width letters, invisible characters or a reversal, which a reader "
                "sees through",
                "（以全角字母、不可见字符或倒序书写，读者一眼就能认出）");
    } else if (Holds(AsRead(LookAlikesAsAscii(words), true), wanted)) {
      how = Say(l,
                ", in look-alike letters or digits (bold, script, circled, superscript and the "
                "like), which a "
                "reader sees through",
                "（以形似的字母或数字书写，如粗体、花体、圈字、上标，读者一眼就能认出）");
    } else if (Holds(readFolded, Folded(wanted))) {
      how = Say(
          l,
          ", with other non-ASCII characters, which the program takes alike (it reads every such "
          "character as the same)",
          "（换用了其他非 ASCII 字符，程序同样接受：它把所有这类字符当作同一个）");
    } else if (Holds(AsRead(ConfusablesAsAscii(words), true), wanted)) {
      how = Say(
          l,
          ", in letters of other scripts or dashes that look the same, which a reader sees through",
          "（以其他文字中形似的字母或破折号书写，读者一眼就能认出）");
    } else if (const Text unspaced = Unspaced(wanted);
               unspaced.size() >= 4 &&
               Holds(Unspaced(AsRead(ConfusablesAsAscii(words), true)), unspaced)) {
      how = Say(l, ", its characters spelled out one at a time (\"L a m p\", \"L-a-m-p\")",
                "（逐个字符拆开书写，如“L a m p”“L-a-m-p”）");
    } else if (Holds(Rot13(read), wanted)) {
      how = Say(l, ", in ROT13", "（以 ROT13 书写）");
    } else if (hexDigits.find(LowerHex(EncodeUtf8(value))) != std::string::npos ||
               hexDigits.find(LowerHex(EncodeUtf8(folded))) != std::string::npos) {
      how = Say(l, ", written in hex", "（以十六进制写出）");
    } else {
      for (std::size_t offset = 0; offset < 3 && how == nullptr; ++offset) {
        const std::string base64 = Base64Inside(EncodeUtf8(value), offset);
        if (base64.size() >= 4 && spelled.find(base64) != std::string::npos) {
          how = Say(l, ", written in base64", "（以 base64 写出）");
        }
      }
    }
    if (how == nullptr) continue;
    faults.push_back(
        Format(Say(l, "%s holds %s%s", "%s 含有%s%s"), label.c_str(), what.c_str(), how));
  }
  return faults;
}

std::vector<std::string> PuzzleWordsGiveAway(TextView answer, const Words& words,
                                             const std::string& captionLabel,
                                             const std::string& messageLabel, Language l) {
  std::vector<std::string> faults = WordsGiveAway(answer, captionLabel, words.caption, l);
  for (std::string& fault : WordsGiveAway(answer, messageLabel, words.message, l))
    faults.push_back(std::move(fault));
  return faults;
}
