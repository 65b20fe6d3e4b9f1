// SPDX-License-Identifier: MIT
// The puzzle check where the command line cannot reach it: an answer that
// is not valid UTF-16 (a lone surrogate, which only the page can be given)
// is looked for both ways a converter may write it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DigestBlockFixture.h"
#include "tools/check/PuzzleCheck.h"

namespace {

std::string Program() { return ProgramWithBlock(std::string(32, 'A') + std::string(64, 'b')); }

TEST(PuzzleCheck, LoneSurrogateIsLookedForAsReplacementAndAsItself) {
  // Piece 2 (units 7-10) is "x", U+D800 alone, "yz".
  const Puzzle puzzle{
      PieceDigests{std::string(32, 'A') + std::string(64, 'b')}, u"abcdefgx\xD800yzmnop", {}};
  const struct {
    const char* name;
    std::string piece;
    const char* form;
  } cases[] = {
      {"U+FFFD in UTF-8", "x\xEF\xBF\xBDyz", "(UTF-8)"},
      {"the surrogate's own bytes", "x\xED\xA0\x80yz", "(UTF-8, lone surrogate as such)"},
      {"UTF-16LE", std::string("x\0\x00\xD8y\0z\0", 8), "(UTF-16LE)"},
      {"UTF-32LE, U+FFFD", std::string("x\0\0\0\xFD\xFF\0\0y\0\0\0z\0\0\0", 16), "(UTF-32LE)"},
  };
  for (const auto& c : cases) {
    const PuzzleCheck check =
        CheckPuzzleFile(puzzle, "f", Program() + c.piece, std::nullopt, {}, {}, Language::kEnglish);
    std::string all;
    for (const std::string& fault : check.faults) all += fault + "\n";
    EXPECT_NE(all.find(std::string("f holds piece 2 of the answer ") + c.form), std::string::npos)
        << c.name << ":\n"
        << all;
  }
  const PuzzleCheck clean =
      CheckPuzzleFile(puzzle, "f", Program(), std::nullopt, {}, {}, Language::kEnglish);
  EXPECT_TRUE(clean.faults.empty()) << clean.faults.front();
}

}  // namespace
