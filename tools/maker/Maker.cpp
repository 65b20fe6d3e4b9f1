// SPDX-License-Identifier: MIT
// The author's page's program: the digest tool's report on an answer, and the
// puzzle files made from the page's templates (the demo Tolvane.exe and
// Tolvane.html) by stamping them with the answer's digests, checked, with
// their SHA256SUMS and one zip. The page calls these; results come back as
// JSON (texts in UTF-8) with the files as (address, size) in this memory,
// valid until the next call.
//
// Nothing of the answer stays in this memory after a call: every block is
// zeroed as it is freed, and so is the stack the call used. (The page zeroes
// the copy it put here itself.)
#include <emscripten/emmalloc.h>
#include <emscripten/emscripten.h>
#include <emscripten/stack.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "basics/Text.h"
#include "tools/digests/AnswerReport.h"
#include "tools/check/Identify.h"
#include "tools/check/PuzzleCheck.h"
#include "tools/maker/Sha256.h"
#include "tools/stamp/Stamp.h"
#include "tools/digests/Strength.h"
#include "tools/maker/Zip.h"

// Every std::string, vector and node the work made goes through here.
void operator delete(void* block) noexcept {
  if (block) std::memset(block, 0, emmalloc_usable_size(block));
  std::free(block);
}

namespace {

// The stack below the caller's frame: the frames of the work just done.
// Word by word through a volatile pointer, so that none of it is left out.
__attribute__((noinline)) void WipeFreeStack() {
  auto* word = reinterpret_cast<volatile std::uint32_t*>(emscripten_stack_get_end());
  auto* const inUse = reinterpret_cast<volatile std::uint32_t*>(emscripten_stack_get_current() &
                                                                 ~std::uintptr_t{3});
  while (word < inUse) *word++ = 0;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += Format("\\u%04x", static_cast<unsigned>(c));
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string List(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (const std::string& text : texts) out += (out.size() > 1 ? "," : "") + Quoted(text);
  return out + "]";
}

Language LanguageOf(int code) { return code == 1 ? Language::kChinese : Language::kEnglish; }

std::string json;  // the last result
struct File {
  const char* name;
  std::string bytes;
};
std::vector<File> files;  // the last files made

// The strength report as the page draws it: a row a piece (what it is, its
// times, and the one GPU's seconds for the bar), the whole, the verdict.
std::string StrengthJson(const Strength& s, Language l) {
  std::string rows;
  for (int piece = 1; piece <= 3; ++piece) {
    rows += Format("%s{\"what\":%s,\"times\":%s,\"gpuSeconds\":%.17g,\"anyText\":%s}",
                   piece > 1 ? "," : "", Quoted(PieceCharacters(s, piece, l)).c_str(),
                   Quoted(PieceTimes(s, piece, l)).c_str(), s.pieces[piece - 1].gpuSeconds,
                   s.pieces[piece - 1].anyText ? "true" : "false");
  }
  return "{\"pieces\":[" + rows + "],\"total\":" + Quoted(TotalSentence(s, l)) +
         ",\"verdict\":" + Quoted(Verdict(s, l)) + ",\"weak\":" + (Weak(s) ? "true" : "false") +
         ",\"note\":" + Quoted(RatesNote(s, l)) + "}";
}

const char* Report(const char16_t* answer, std::size_t length, int language, double rate) {
  const Language l = LanguageOf(language);
  const AnswerReport report = ReportAnswer(TextView(answer, length), rate, l);
  json = "{\"ok\":" + std::string(report.ok ? "true" : "false") +
         ",\"refusal\":" + Quoted(report.refusal) + ",\"warnings\":" + List(report.warnings) +
         ",\"digests\":" + List({report.digests[0], report.digests[1], report.digests[2]}) +
         ",\"anyText\":" + (report.anyText ? "true" : "false") +
         ",\"anyTextSentence\":" + Quoted(report.anyTextSentence) + ",\"strength\":" +
         (report.ok ? StrengthJson(report.figures, l) : "null") + "}";
  return json.c_str();
}

const char* Make(const char16_t* answer, std::size_t length, const char* exe,
                 std::size_t exeSize, const char* page, std::size_t pageSize, const char* notices,
                 std::size_t noticesSize, const char* exeSha256, const char* pageSha256,
                 int language, int allowAnyText) {
  const Language l = LanguageOf(language);
  const TextView text(answer, length);
  const std::string_view exeTemplate(exe, exeSize), pageTemplate(page, pageSize);
  std::vector<std::string> faults, notes;
  files.clear();

  const AnswerReport report = ReportAnswer(text, 1, l);
  if (!report.ok) faults.push_back(report.refusal);
  if (report.ok && report.anyText && !allowAnyText) faults.push_back(report.anyTextSentence);
  for (const auto& [name, bytes, sha256] :
       {std::tuple{"Tolvane.exe", exeTemplate, exeSha256}, {"Tolvane.html", pageTemplate, pageSha256}}) {
    if (Sha256Hex(bytes) != sha256) {
      faults.push_back(Format(Say(l, "this page's %s template is damaged: its SHA-256 is not the "
                                     "one the page was built with; take the page again",
                                  "本页面中的 %s 模板已损坏：其 SHA-256 与构建时不符；请重新获取本页面"),
                              name));
    }
  }
  std::string demo;
  if (faults.empty() && ReadDigests(exeTemplate, demo) != StampFault::kNone) {
    faults.push_back(Say(l, "the Tolvane.exe template holds no digest block", "Tolvane.exe 模板中没有摘要块"));
  }
  if (faults.empty()) {
    const std::string digits = report.digests[0] + report.digests[1] + report.digests[2];
    std::vector<std::string> others;
    if (demo != digits) others = {demo.substr(0, 32), demo.substr(32, 32), demo.substr(64)};
    for (auto [name, source] : {std::pair{"Tolvane.exe", exeTemplate}, {"Tolvane.html", pageTemplate}}) {
      std::string stamped(source);
      if (StampFault fault = StampDigests(stamped, digits); fault != StampFault::kNone) {
        faults.push_back(std::string(name) + ": " + std::string(Describe(fault)));
        continue;
      }
      const Puzzle puzzle{digits, Text(text), others};
      PuzzleCheck check = CheckPuzzleFile(puzzle, name, stamped, source, {}, {}, l);
      faults.insert(faults.end(), check.faults.begin(), check.faults.end());
      notes.insert(notes.end(), check.notes.begin(), check.notes.end());
      files.push_back({name, std::move(stamped)});
    }
  }
  if (faults.empty()) {
    files.push_back({"NOTICES.txt", std::string(notices, noticesSize)});
    // As sha256sum writes it for these names, in the C locale's order.
    std::string sums;
    for (const char* name : {"NOTICES.txt", "Tolvane.exe", "Tolvane.html"}) {
      for (const File& file : files) {
        if (std::string_view(file.name) == name) sums += Sha256Hex(file.bytes) + "  " + name + "\n";
      }
    }
    files.push_back({"SHA256SUMS", sums});
    std::vector<std::pair<std::string, std::string>> entries;
    for (const File& file : files) entries.emplace_back(file.name, file.bytes);
    files.push_back({"Tolvane-puzzle.zip", StoredZip(entries)});
  } else {
    files.clear();
  }

  json = "{\"ok\":" + std::string(faults.empty() ? "true" : "false") + ",\"faults\":" + List(faults) +
         ",\"notes\":" + List(notes) + ",\"files\":[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    json += Format("%s{\"name\":%s,\"address\":%zu,\"size\":%zu}", i ? "," : "",
                   Quoted(files[i].name).c_str(), reinterpret_cast<std::size_t>(files[i].bytes.data()),
                   files[i].bytes.size());
  }
  json += "]}";
  return json.c_str();
}

// Is a file someone was handed Tolvane? For the page's own zip, each file in
// it. The templates are held to the SHA-256 the page was built with first.
const char* IdentifyFiles(const char* file, std::size_t size, const char* exe, std::size_t exeSize,
                          const char* page, std::size_t pageSize, const char* exeSha256,
                          const char* pageSha256, int language) {
  const Language l = LanguageOf(language);
  const std::string_view bytes(file, size), exeTemplate(exe, exeSize), pageTemplate(page, pageSize);
  std::vector<std::pair<std::string, std::string>> members;
  if (auto zip = ReadStoredZip(bytes)) members = std::move(*zip);
  const bool damaged = Sha256Hex(exeTemplate) != exeSha256 || Sha256Hex(pageTemplate) != pageSha256;
  json = "{\"items\":[";
  const auto item = [&](std::string_view member, std::string_view contents) {
    Identity id;
    if (damaged) {
      id.what = Say(l, "this page's templates are damaged; take the page again",
                    "本页面中的模板已损坏；请重新获取本页面");
    } else {
      id = IdentifyFile(contents, exeTemplate, pageTemplate, l);
    }
    static constexpr const char* kWords[] = {"genuine", "other", "not"};
    json += Format("%s{\"member\":%s,\"verdict\":\"%s\",\"what\":%s,\"digests\":%s,\"demo\":%s}",
                   json.back() == '[' ? "" : ",", Quoted(member).c_str(),
                   kWords[static_cast<int>(id.verdict)], Quoted(id.what).c_str(),
                   id.digits.empty() ? "[]"
                                     : List({id.digits.substr(0, 32), id.digits.substr(32, 32),
                                             id.digits.substr(64)})
                                           .c_str(),
                   id.demo ? "true" : "false");
  };
  for (const auto& [name, contents] : members) {
    if (name.ends_with(".exe") || name.ends_with(".html")) item(name, contents);
  }
  if (json.back() == '[') item("", bytes);  // no zip, or none with a program in it
  json += "]}";
  return json.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* maker_identify(const char* file, std::size_t size,
                                                const char* exe, std::size_t exeSize,
                                                const char* page, std::size_t pageSize,
                                                const char* exeSha256, const char* pageSha256,
                                                int language) {
  return IdentifyFiles(file, size, exe, exeSize, page, pageSize, exeSha256, pageSha256, language);
}

EMSCRIPTEN_KEEPALIVE double maker_measure_rate() { return MeasureCoreRate(); }

EMSCRIPTEN_KEEPALIVE const char* maker_report(const char16_t* answer, std::size_t length,
                                              int language, double rate) {
  const char* result = Report(answer, length, language, rate);
  WipeFreeStack();
  return result;
}

EMSCRIPTEN_KEEPALIVE const char* maker_make(const char16_t* answer, std::size_t length,
                                            const char* exe, std::size_t exeSize,
                                            const char* page, std::size_t pageSize,
                                            const char* notices, std::size_t noticesSize,
                                            const char* exeSha256, const char* pageSha256,
                                            int language, int allowAnyText) {
  const char* result = Make(answer, length, exe, exeSize, page, pageSize, notices, noticesSize,
                            exeSha256, pageSha256, language, allowAnyText);
  WipeFreeStack();
  return result;
}

}  // extern "C"
