// SPDX-License-Identifier: MIT
#include "tools/recipe/PuzzleRecipe.h"

#include <algorithm>
#include <tuple>

#include "answer/AnswerCheck.h"
#include "answer/DigestBlock.h"
#include "basics/Utf8.h"
#include "basics/Wipe.h"
#include "tools/check/PackageCheck.h"
#include "tools/check/PuzzleCheck.h"
#include "tools/check/WordsCheck.h"
#include "tools/core/Sha256.h"
#include "tools/report/AnswerReport.h"
#include "tools/stamp/Stamp.h"

namespace {

// As sha256sum writes it for these files, in the C locale's order of names.
std::string Sha256Sums(const std::vector<PuzzleFile>& files) {
  // Pointers are sorted instead of the files, so the caller's order stays as it is and no file's
  // bytes are copied.
  std::vector<const PuzzleFile*> sorted;
  for (const PuzzleFile& file : files) sorted.push_back(&file);
  // Names compare byte by byte, so capitals come before small letters: NOTICES.txt, Tolvane.exe,
  // Tolvane.html, then a package named tolvane_.
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
  std::string sums;
  for (const PuzzleFile* file : sorted) sums += Sha256Hex(file->bytes) + "  " + file->name + "\n";
  return sums;
}

}  // namespace

SealedBlocks SealFor(const SealKey& key, const Words& words, const SealChoice& choice) {
  // Only the message goes into the seal; the caption is not passed to it. Taking a key already
  // derived lets MakePuzzle share one derivation between the seal and the checks.
  const Seal seal = MakeSeal(key, words.message, choice.parameters, choice.salt);
  const Text fields = SealFields(seal);
  return {std::string(fields.begin(), fields.end()), seal.sealedMessage};
}

SealedBlocks SealFor(TextView answer, const Words& words, const SealChoice& choice) {
  // The key is a temporary that lives to the end of this full expression, long enough for the
  // other overload to use it.
  return SealFor(*HeldSealKey(DeriveSealKey(answer, choice.parameters, choice.salt)), words,
                 choice);
}

MadePuzzle MakePuzzle(TextView answer, const Words& words, const PuzzleTemplates& templates,
                      const RecipeTools& tools, bool allowAnyText, Language l,
                      const std::optional<SealChoice>& seal) {
  MadePuzzle made;
  const AnswerReport report = ReportAnswer(answer, 1, l);
  if (!report.ok) made.refusals.push_back(report.refusal);
  if (report.ok && report.anyText && !allowAnyText && !seal)
    made.refusals.push_back(report.anyTextSentence);
  if (seal) {
    if (auto refused = RefusedParameters(seal->parameters)) made.refusals.emplace_back(*refused);
  }
  PuzzleKey demo;
  const bool demoRead = ReadKey(templates.exe, demo) == StampFault::kNone;
  if (!demoRead) {
    made.refusals.push_back(
        Say(l, "the Tolvane.exe template holds no digest block", "Tolvane.exe 模板中没有摘要块"));
  }
  if (std::optional<std::string> unfit = UnfitWords(words, l))
    made.refusals.push_back(std::move(*unfit));
  // Every fault at once where the answer can be read: the author mends them
  // all in one go.
  if (!report.ok || !demoRead) return made;

  Puzzle puzzle{PieceDigests{report.digests[0] + report.digests[1] + report.digests[2]},
                Text(answer),
                {},
                words,
                {}};
  // Solvers read the words, the demo's as much as the author's own: the
  // answer must not be in them, nor any piece.
  for (const std::string& fault :
       PuzzleWordsGiveAway(answer, WordsSolversRead(words, seal.has_value()),
                           Say(l, "the caption", "标题"), Say(l, "the message", "消息"), l)) {
    made.refusals.push_back(fault + Say(l, ": solvers would read it there; write it without it",
                                        "：解题者会在那里读到它；请去掉它"));
  }
  if (!made.refusals.empty()) {
    Wipe(puzzle.answer);
    return made;
  }
  if (seal) {
    // Argon2id once: the seal and every file's check take the same key.
    puzzle.sealKey = HeldSealKey(DeriveSealKey(answer, seal->parameters, seal->salt));
    puzzle.key = SealFor(*puzzle.sealKey, words, *seal);
  }
  // The demo's digests are another puzzle's, unless this is the demo.
  if (const auto* pieces = std::get_if<PieceDigests>(&demo); pieces && demo != puzzle.key)
    puzzle.others = EachDigest(*pieces);

  std::vector<PuzzleFile> files;
  bool faulty = false;
  const auto checked = [&](const std::string& name, PuzzleCheck check) {
    faulty = faulty || !check.faults.empty();
    made.checks.emplace_back(name, std::move(check));
  };
  for (const auto& [name, source] :
       {std::pair<std::string, std::string_view>{"Tolvane.exe", templates.exe},
        {"Tolvane.html", templates.page},
        {templates.packageName, templates.package}}) {
    std::string stamped(source);
    if (const StampFault fault = StampPuzzle(stamped, puzzle.key, words);
        fault != StampFault::kNone) {
      checked(name, {{name + ": " + std::string(Describe(fault))}, {}});
      continue;
    }
    checked(name,
            name.ends_with(".deb")
                ? CheckPackage(puzzle, name, stamped, source, tools.sources, tools.platform)
                : CheckPuzzleFile(puzzle, name, stamped, source, tools.sources, tools.platform, l));
    files.push_back({name, std::move(stamped)});
  }
  checked("NOTICES.txt", CheckPuzzleFile(puzzle, "NOTICES.txt", templates.notices,
                                         templates.notices, tools.sources, tools.platform, l));
  files.push_back({"NOTICES.txt", std::string(templates.notices)});
  Wipe(puzzle.answer);
  if (faulty) return made;

  files.push_back({"SHA256SUMS", Sha256Sums(files)});
  made.fingerprint = PuzzleFingerprint(puzzle.key, words);
  made.files = std::move(files);
  return made;
}
