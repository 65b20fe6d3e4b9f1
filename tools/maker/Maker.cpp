// SPDX-License-Identifier: MIT
// The author's page's program: the digest tool's report on an answer (and
// what sealing it would give), the
// puzzle's files made with the author's words by the one recipe
// (PuzzleRecipe.h) from the page's templates (the demo Tolvane.exe and
// Tolvane.html) with one zip of them, and
// the check of a file someone was handed. The page calls the maker_*
// functions; each hands its results to the page through the bridge
// (library_tolvane_maker.js), texts in UTF-8, files as their address and size
// in this memory, valid until the next call.
//
// Nothing of the answer stays in this memory after a call: every block is
// zeroed as it is freed, and so is the stack the call used. (The page zeroes
// the copy it put here itself.)
#include <emscripten/emmalloc.h>
#include <emscripten/emscripten.h>
#include <emscripten/stack.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "answer/PuzzleWords.h"
#include "basics/Text.h"
#include "basics/Utf8.h"
#include "basics/Wipe.h"
#include "tools/check/Identify.h"
#include "tools/check/PackageCheck.h"
#include "tools/core/Sha256.h"
#include "tools/core/Zip.h"
#include "tools/recipe/PuzzleRecipe.h"
#include "tools/report/AnswerReport.h"
#include "tools/report/SealedStrength.h"
#include "tools/report/Strength.h"

// The bridge's side in the page (library_tolvane_maker.js): each call fills
// in the result the page reads.
extern "C" {
void tolvane_maker_begin();
void tolvane_maker_text(const char* key, const char* text);
void tolvane_maker_flag(const char* key, int value);
void tolvane_maker_number(const char* key, double value);
void tolvane_maker_list(const char* key);
void tolvane_maker_item(const char* key, const char* text);
void tolvane_maker_open(const char* key);
void tolvane_maker_close();
}

// Every std::string, vector and node the work made goes through here, in
// whichever form the library calls: sized, for arrays, or plain.
void operator delete(void* block) noexcept {
  if (block) WipeBytes(block, emmalloc_usable_size(block));
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete[](void* block) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { ::operator delete(block); }

namespace {

// The page reads gzip and packages as the native tools do, and no xz: its
// check says so where a file needs it.
const Platform kPagePlatform = ReadingPlatform(nullptr);

// The stack below the caller's frame: the frames of the work just done.
// Word by word through a volatile pointer, so that none of it is left out.
__attribute__((noinline)) void WipeFreeStack() {
  auto* word = reinterpret_cast<volatile std::uint32_t*>(emscripten_stack_get_end());
  auto* const inUse = reinterpret_cast<volatile std::uint32_t*>(emscripten_stack_get_current() &
                                                                ~std::uintptr_t{3});
  while (word < inUse) *word++ = 0;
}

void PutText(const char* key, const std::string& text) { tolvane_maker_text(key, text.c_str()); }

void PutList(const char* key, const std::vector<std::string>& texts) {
  tolvane_maker_list(key);
  for (const std::string& text : texts) tolvane_maker_item(key, text.c_str());
}

Language LanguageOf(int code) { return code == 1 ? Language::kChinese : Language::kEnglish; }

std::vector<PuzzleFile> files;  // the last files made
// A sealed puzzle's salt, kept while its answer, words and kind stay the same.
std::optional<SealSalt> keptSalt;

// The strength report as the page draws it: a row a piece (what it is, its
// times, and the one GPU's seconds for the bar), the whole, the verdict.
constexpr const char* kGrades[] = {"weak", "fair", "strong"};

void PutStrength(const Strength& s, const SealedStrength& sealed, Language l) {
  tolvane_maker_open("strength");
  tolvane_maker_list("pieces");
  for (int piece = 1; piece <= 3; ++piece) {
    tolvane_maker_open("pieces");
    PutText("what", PieceCharacters(s, piece, l));
    PutText("times", PieceTimes(s, piece, l));
    tolvane_maker_number("gpuSeconds", s.pieces[piece - 1].gpuSeconds);
    tolvane_maker_flag("anyText", s.pieces[piece - 1].anyText);
    tolvane_maker_close();
  }
  PutText("total", TotalSentence(s, l));
  PutText("verdict", Verdict(s, l));
  PutText("grade", kGrades[static_cast<int>(GradeOf(s))]);
  PutText("note", RatesNote(s, l));
  PutText("sealAdvice", SealAdvice(s, sealed, l));
  tolvane_maker_close();
}

// For a sealed puzzle, no digest of a piece leaves the program, nor the
// pieces' grade: only the sealed grade, and the warnings on typing it.
void Report(const char16_t* answer, std::size_t length, int language, double rate, bool sealed) {
  const Language l = LanguageOf(language);
  const AnswerReport report = ReportAnswer(TextView(answer, length), rate, l, sealed);
  tolvane_maker_begin();
  tolvane_maker_flag("ok", report.ok);
  PutText("refusal", report.refusal);
  PutList("warnings", report.warnings);
  PutList("digests", sealed ? std::vector<std::string>{}
                            : std::vector<std::string>{report.digests[0], report.digests[1],
                                                       report.digests[2]});
  tolvane_maker_flag("anyText", report.anyText);
  PutText("anyTextSentence", report.anyTextSentence);
  if (report.ok) {
    const SealedStrength sealedStrength = MeasureSealedStrength(TextView(answer, length), {}, l);
    if (sealed) {
      PutText("sealedVerdict", SealedVerdict(sealedStrength, l));
      PutText("sealedGrade", kGrades[static_cast<int>(sealedStrength.grade)]);
      PutText("sealedStrength", SealedStrengthReport(sealedStrength, l));
    } else {
      PutStrength(report.figures, sealedStrength, l);
    }
  }
}

// The demo build's files the page carries, given once, each held to the
// SHA-256 the page was built with once.
struct Templates {
  std::string exe, page, notices, package, packageName;
  bool exeDamaged = true, pageDamaged = true, packageDamaged = true;
} templates;

void TakeTemplates(std::string_view exe, std::string_view page, std::string_view notices,
                   std::string_view package, const char* exeSha256, const char* pageSha256,
                   const char* packageSha256, const char* packageName) {
  templates = {std::string(exe),
               std::string(page),
               std::string(notices),
               std::string(package),
               packageName,
               Sha256Hex(exe) != exeSha256,
               Sha256Hex(page) != pageSha256,
               Sha256Hex(package) != packageSha256};
}

void Make(const char16_t* answer, std::size_t length, const Words& words, int language,
          int allowAnyText, int sealed) {
  const Language l = LanguageOf(language);
  std::vector<std::string> faults, notes;
  std::optional<SealChoice> seal;
  if (sealed != 0) {
    // The salt, from the browser's random source (crypto.getRandomValues),
    // once for each puzzle: Make again gives the same files, with the
    // fingerprint the author may have published already.
    if (!keptSalt) {
      keptSalt = SealSalt{};
      if (getentropy(keptSalt->data(), keptSalt->size()) != 0) {
        keptSalt.reset();
        faults.push_back(Say(l, "this browser gives no random numbers for the seal's salt",
                             "此浏览器无法为封存提供随机数"));
      }
    }
    seal = SealChoice{};
    if (keptSalt) seal->salt = *keptSalt;
  }
  std::string fingerprint;
  files.clear();
  for (const auto& [name, damaged] : {std::pair{"Tolvane.exe", templates.exeDamaged},
                                      {"Tolvane.html", templates.pageDamaged},
                                      {"Linux package", templates.packageDamaged}}) {
    if (damaged) {
      faults.push_back(
          Format(Say(l,
                     "this page's %s template is damaged: its SHA-256 is not the "
                     "one the page was built with; take the page again",
                     "本页面中的 %s 模板已损坏：其 SHA-256 与构建时不符；请重新获取本页面"),
                 name));
    }
  }
  if (faults.empty()) {
    MadePuzzle made = MakePuzzle(TextView(answer, length), words,
                                 {templates.exe, templates.page, templates.notices,
                                  templates.package, templates.packageName},
                                 {kPagePlatform, {}}, allowAnyText != 0, l, seal);
    faults = made.refusals;
    for (const auto& [name, check] : made.checks) {
      faults.insert(faults.end(), check.faults.begin(), check.faults.end());
      notes.insert(notes.end(), check.notes.begin(), check.notes.end());
    }
    files = std::move(made.files);
    fingerprint = made.fingerprint;
  }
  if (!files.empty()) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const PuzzleFile& file : files) entries.emplace_back(file.name, file.bytes);
    files.push_back({"Tolvane-puzzle.zip", StoredZip(entries)});
  }

  tolvane_maker_begin();
  tolvane_maker_flag("ok", faults.empty());
  PutList("faults", faults);
  PutList("notes", notes);
  PutText("fingerprint", fingerprint);
  tolvane_maker_list("files");
  for (const PuzzleFile& file : files) {
    tolvane_maker_open("files");
    PutText("name", file.name);
    tolvane_maker_number("address",
                         static_cast<double>(reinterpret_cast<std::uintptr_t>(file.bytes.data())));
    tolvane_maker_number("size", static_cast<double>(file.bytes.size()));
    tolvane_maker_close();
  }
}

// The files someone was handed, given one by one, then checked as a set
// against the templates (unless they are damaged).
std::vector<std::string> handed;
std::vector<GivenFile> given;

void Hand(const char* name, const char* bytes, std::size_t size, int unread) {
  handed.emplace_back(bytes, unread == 0 ? size : 0);
  given.push_back({name, {}, static_cast<Unread>(unread), size});
}

void CheckHanded(int language) {
  const Language l = LanguageOf(language);
  const DemoFiles demo{templates.exe, templates.page, std::string_view(templates.notices),
                       std::string_view(templates.package)};
  for (std::size_t i = 0; i < given.size(); ++i) given[i].bytes = handed[i];
  SetVerdict set;
  if (templates.exeDamaged || templates.pageDamaged || templates.packageDamaged) {
    set.verdict = FileVerdict::kNotChecked;
    set.headline = VerdictWord(set.verdict, l);
    set.sentence = Say(l, "this page's templates are damaged; take the page again",
                       "本页面中的模板已损坏；请重新获取本页面");
  } else {
    set = IdentifyFiles(given, demo, kPagePlatform, l);
  }
  handed.clear();
  given.clear();
  tolvane_maker_begin();
  PutText("verdict", VerdictKey(set.verdict));
  PutText("headline", set.headline);
  PutText("sentence", set.sentence);
  tolvane_maker_list("files");
  for (const CheckedFile& file : set.files) {
    const Identity& id = file.id;
    tolvane_maker_open("files");
    PutText("name", file.name);
    PutText("verdict", VerdictKey(id.verdict));
    PutText("word", VerdictWord(id.verdict, l));
    PutText("what", id.what);
    PutText("details", id.details);
    PutText("note", id.note);
    PutText("caption", id.caption);
    PutText("message", id.message);
    // A sealed puzzle's key is its seal, which a solver has no use for.
    const auto* pieces = id.key ? std::get_if<PieceDigests>(&*id.key) : nullptr;
    PutList("digests", pieces ? EachDigest(*pieces) : std::vector<std::string>{});
    tolvane_maker_flag("demo", id.demo);
    tolvane_maker_close();
  }
}

}  // namespace

extern "C" {

// A file handed over: its name and bytes; `unread` 1 when it is too large
// to read (`size` its size), 2 when it could not be read.
EMSCRIPTEN_KEEPALIVE void maker_hand(const char* name, const char* bytes, std::size_t size,
                                     int unread) {
  Hand(name, bytes, size, unread);
}

EMSCRIPTEN_KEEPALIVE void maker_check(int language) { CheckHanded(language); }

// The templates, once, as the page unpacked them, with the SHA-256 it was
// built with.
EMSCRIPTEN_KEEPALIVE void maker_templates(const char* exe, std::size_t exeSize, const char* page,
                                          std::size_t pageSize, const char* notices,
                                          std::size_t noticesSize, const char* package,
                                          std::size_t packageSize, const char* exeSha256,
                                          const char* pageSha256, const char* packageSha256,
                                          const char* packageName) {
  TakeTemplates({exe, exeSize}, {page, pageSize}, {notices, noticesSize}, {package, packageSize},
                exeSha256, pageSha256, packageSha256, packageName);
}

EMSCRIPTEN_KEEPALIVE double maker_measure_rate() { return MeasureCoreRate(); }

// Another puzzle from now on (another answer, other words, the other kind):
// a sealed one gets a salt of its own.
EMSCRIPTEN_KEEPALIVE void maker_new_puzzle() { keptSalt.reset(); }

// The made files, zeroed and let go: once the answer is cleared, nothing
// made from it stays in the page.
EMSCRIPTEN_KEEPALIVE void maker_forget() {
  for (PuzzleFile& file : files) Wipe(file.bytes);
  files.clear();
}

// The words a puzzle says when its author names none, and the room for
// each, for the page's fields.
EMSCRIPTEN_KEEPALIVE void maker_default_words() {
  tolvane_maker_begin();
  PutText("caption", EncodeUtf8(kDefaultCaption));
  PutText("message", EncodeUtf8(kDefaultSuccessMessage));
  tolvane_maker_number("captionUnits", static_cast<double>(kCaptionUnits));
  tolvane_maker_number("messageUnits", static_cast<double>(kMessageUnits));
}

EMSCRIPTEN_KEEPALIVE void maker_report(const char16_t* answer, std::size_t length, int language,
                                       double rate, int sealed) {
  Report(answer, length, language, rate, sealed != 0);
  WipeFreeStack();
}

// The caption and the message come as UTF-16, as the page's fields hold them.
EMSCRIPTEN_KEEPALIVE void maker_make(const char16_t* answer, std::size_t length,
                                     const char16_t* caption, std::size_t captionLength,
                                     const char16_t* message, std::size_t messageLength,
                                     int language, int allowAnyText, int sealed) {
  Make(answer, length, {Text(caption, captionLength), Text(message, messageLength)}, language,
       allowAnyText, sealed);
  WipeFreeStack();
}

}  // extern "C"
