// SPDX-License-Identifier: MIT
// The words solvers read, held to the answer as a solver reads them: each
// row a way a piece can hide in a caption or message, and words that give
// nothing away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/check/WordsCheck.h"

namespace {

// Runs a table of puzzle answers and texts through WordsGiveAway and holds its first fault to an
// exact sentence. Each row becomes one test: the answer and the words go in, and what comes back
// is compared with the row's expected ending, or must be nothing at all. The rows share one sample
// answer and a few long endings kept as constants, so a change to the wording of a fault has to be
// made here too.
struct WordsCase {
  // Becomes the last part of the test's name through the lambda that closes the table, so it must
  // be unique among the rows and hold only ASCII letters, digits and underscores, as GoogleTest
  // demands.
  const char* name;
  // Both are UTF-16, so a character such as U+1D40D takes two units.
  std::u16string answer, words;
  std::string says;  // empty: nothing given away
};

// Holds no state of its own; it only ties the test body to the table, which must both name it.
class WordsGivingAway : public ::testing::TestWithParam<WordsCase> {};

// Only the first fault is compared, so the order of faults matters. The DoubleStruckAndLetterlike
// row hides "t-42" ahead of "Nach", yet expects piece 2 to be reported first; WholeAnswer contains
// the pieces too, yet expects the whole answer to be named.
TEST_P(WordsGivingAway, SaysWhatAndHow) {
  const std::vector<std::string> faults =
      WordsGiveAway(GetParam().answer, "the message", GetParam().words, Language::kEnglish);
  if (GetParam().says.empty()) {
    // The streamed front() is evaluated only when the expectation fails, which means there is a
    // fault to show.
    EXPECT_TRUE(faults.empty()) << faults.front();
  } else {
    // ASSERT rather than EXPECT: it leaves the test here, as front() on an empty vector is
    // undefined.
    ASSERT_FALSE(faults.empty());
    // The prefix repeats the label passed in above. For AsTyped the full sentence is "the message
    // holds piece 3 of the answer (UTF-8)".
    EXPECT_EQ(faults.front(), "the message holds " + GetParam().says);
  }
}

// The cuts ignore word boundaries: "Nacht" loses its last letter to piece 3, so rows look for
// "Nach" and "t-42".
const std::u16string kAnswer = u"R\u00e4tsel-Nacht-42";  // pieces "Rätsel-", "Nach", "t-42"
// Rows put the piece number in front. In CircledAndSuperscript a circled t, a hyphen and
// superscript 4 and 2 read as "t-42", piece 3.
const std::string kLookAlike =
    "in look-alike letters or digits (bold, script, circled, superscript and the like), which a "
    "reader sees "
    "through";
// Unlike its neighbours this includes the piece number, so it fits only rows that hide "Nach". The
// "Lamp" samples are fixed text, not taken from the answer.
const std::string kSpelledOut =
    "piece 2 of the answer, its characters spelled out one at a time (\"L a m p\", \"L-a-m-p\")";
// Covers a Cyrillic U+0430 standing for the a of "Nach" and a U+2010 dash standing for the hyphen
// of "t-42".
const std::string kOtherScript =
    "in letters of other scripts or dashes that look the same, which a reader sees through";
// Encoded rows can be worked out by hand: 4E 61 63 68 are the bytes of "Nach", and "Anpu" moved 13
// letters gives it again. In Base64OffItsBoundary the extra leading x shifts the 6-bit groups, so
// "TmFjaA" appears nowhere in the text and a plain search for it would miss the piece.
INSTANTIATE_TEST_SUITE_P(
    Table, WordsGivingAway,
    ::testing::Values(
        WordsCase{"AsTyped", kAnswer, u"Ends with t-42.", "piece 3 of the answer (UTF-8)"},
        WordsCase{"WholeAnswer", kAnswer, u"It is R\u00e4tsel-Nacht-42", "the answer (UTF-8)"},
        WordsCase{"Folded", kAnswer, u"R?tsel- first", "piece 1 of the answer, folded (UTF-8)"},
        WordsCase{"Capitals", kAnswer, u"Say NACH",
                  "piece 2 of the answer, in other letter case, which the program "
                  "takes alike"},
        WordsCase{"ZeroWidthSpaceInside", kAnswer, u"Na\u200bch",
                  "piece 2 of the answer, behind full-width letters, invisible characters or a "
                  "reversal, which a "
                  "reader sees through"},
        WordsCase{"SoftHyphenInside", kAnswer, u"Nac\u00adh",
                  "piece 2 of the answer, behind full-width letters, "
                  "invisible characters or a reversal, which a reader "
                  "sees through"},
        WordsCase{"ReversedBehindAnOverride", kAnswer, u"\u202ehcaN",
                  "piece 2 of the answer, behind full-width "
                  "letters, invisible characters or a reversal, "
                  "which a reader sees through"},
        WordsCase{"FullWidth", kAnswer, u"\uff2e\uff41\uff43\uff48",
                  "piece 2 of the answer, behind full-width "
                  "letters, invisible characters or a reversal, "
                  "which a reader sees through"},
        // Letters and digits a reader takes for ASCII, as NFKC gives them.
        WordsCase{"MathematicalBold", kAnswer, u"\U0001D40D\U0001D41A\U0001D41C\U0001D421",
                  "piece 2 of the answer, " + kLookAlike},
        WordsCase{"DoubleStruckAndLetterlike", kAnswer, u"t-\U0001D7DC\U0001D7DA, \u2115ach",
                  "piece 2 of the answer, " + kLookAlike},
        WordsCase{"CircledAndSuperscript", kAnswer, u"\u24e3-\u2074\u00b2",
                  "piece 3 of the answer, " + kLookAlike},
        WordsCase{"Ligature", u"Pufferfish-2024", u"Pu\ufb00er\ufb00ish",
                  "piece 1 of the answer, " + kLookAlike},
        WordsCase{"AnotherNonAsciiCharacter", kAnswer, u"R\u00f6tsel-",
                  "piece 1 of the answer, with other non-ASCII characters, which the program takes "
                  "alike (it reads "
                  "every such character as the same)"},
        WordsCase{"AnotherChineseCharacter", u"Qx7#Lm2\u4e2db9$Rt4x", u"\u6587b9$",
                  "piece 2 of the answer, with other non-ASCII characters, which the program takes "
                  "alike (it reads "
                  "every such character as the same)"},
        WordsCase{"Hex", kAnswer, u"see 4E616368", "piece 2 of the answer, written in hex"},
        WordsCase{"Base64", kAnswer, u"see TmFjaA==", "piece 2 of the answer, written in base64"},
        // Hex and base64 as they turn up in the wild: hex spaced out, escaped
        // or percent-encoded; base64 of a longer text ("xNach").
        WordsCase{"SpacedHex", kAnswer, u"bytes: 4E 61 63 68",
                  "piece 2 of the answer, written in hex"},
        WordsCase{"EscapedHex", kAnswer, u"\\x4e\\x61\\x63\\x68",
                  "piece 2 of the answer, written in hex"},
        WordsCase{"PercentEncoded", kAnswer, u"?q=%4E%61%63%68",
                  "piece 2 of the answer, written in hex"},
        WordsCase{"Base64OffItsBoundary", kAnswer, u"see eE5hY2g=",
                  "piece 2 of the answer, written in base64"},
        WordsCase{"SpelledOut", kAnswer, u"N a c h", kSpelledOut},
        WordsCase{"Hyphenated", kAnswer, u"N-a-c-h", kSpelledOut},
        WordsCase{"CyrillicLetter", kAnswer, u"N\u0430ch",
                  "piece 2 of the answer, " + kOtherScript},
        WordsCase{"DashForHyphen", kAnswer, u"ends t\u201042",
                  "piece 3 of the answer, " + kOtherScript},
        WordsCase{"Rot13", kAnswer, u"Anpu", "piece 2 of the answer, in ROT13"},
        // The demo's own words are read like any author's.
        WordsCase{"TheDemoCaption", u"Quendral-2026-!", u"Quendral",
                  "piece 1 of the answer (UTF-8)"},
        // Nothing given away: other words; the program's own name; pieces
        // that any non-ASCII text solves, which the answer's report warns of.
        WordsCase{"OtherWords", kAnswer, u"Well done! Send your answer to the puzzle thread.", ""},
        WordsCase{"TheProgramsName", u"Tolvane-Demo-15", u"Tolvane says hello", ""},
        WordsCase{"PiecesAnyTextSolves",
                  u"\u8bf7\u628a\u7b54\u6848\u56de\u590d\u5230\u8bba\u575b\u516c\u4f17"
                  u"\u53f7\u7684\u8c1c\u5e95",
                  u"\u8bf7\u628a\u7b54\u6848\u56de\u590d\u5230\u8bba\u575b\u516c\u4f17\u53f7\uff01",
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
