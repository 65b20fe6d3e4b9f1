// SPDX-License-Identifier: MIT
// libFuzzer target: any file someone may hand the tools, read as they read
// it: whether it is Tolvane (against the demo build's Tolvane.exe and
// Tolvane.html, from the folder $TOLVANE_FUZZ_TEMPLATES), a zip the author's
// page made, a Debian package, and the puzzle check of a file. Nothing may
// crash, hang or run out of memory; the sanitizers and libFuzzer's own
// limits (-rss_limit_mb, -timeout) say when something does. The folder may
// also hold the demo package (demo.deb) and NOTICES.txt.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "basics/Text.h"
#include "tools/check/Identify.h"
#include "tools/check/PackageCheck.h"
#include "tools/check/PuzzleCheck.h"
#include "tools/core/Files.h"
#include "tools/core/Xz.h"
#include "tools/core/Zip.h"

namespace {

std::string exe, page, notices, package;

// The demo puzzle's answer and digests: what the check looks for.
const Puzzle& Demo() {
  static const Puzzle puzzle{
      PieceDigests{"349CC83A8280FFCAAB4ADC0CF19BBAF1cc5c83d72ddbdf877eb9bedd3539ed317a0aaac919208e9"
                   "a38193dec22feeb14"},
      u"Tolvane-Demo-15",
      {"A4D9CDD3736E0D9A9DA5A137EBE08014"}};
  return puzzle;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = std::getenv("TOLVANE_FUZZ_TEMPLATES");
  if (folder == nullptr) return 0;
  exe = ReadFile(std::string(folder) + "/Tolvane.exe").value_or("");
  page = ReadFile(std::string(folder) + "/Tolvane.html").value_or("");
  notices = ReadFile(std::string(folder) + "/NOTICES.txt").value_or("");
  package = ReadFile(std::string(folder) + "/demo.deb").value_or("");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const Platform native = ReadingPlatform(Unxz);
  IdentifyFiles({{"Tolvane.exe", file, {}}}, {exe, page, notices, package}, native,
                Language::kChinese);
  CheckPackage(Demo(), "fuzzed.deb", file, std::nullopt, {}, native);
  CheckPuzzleFile(Demo(), "fuzzed", file, exe, {}, native, Language::kEnglish);
  return 0;
}
