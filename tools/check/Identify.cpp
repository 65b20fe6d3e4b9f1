// SPDX-License-Identifier: MIT
#include "tools/check/Identify.h"

#include <cstdint>
#include <optional>

#include "tools/check/PuzzleCheck.h"
#include "tools/core/Binary.h"
#include "tools/stamp/Stamp.h"

namespace {

// "1.0.0.0" from a PE file's fixed version record, if it has one and names
// Tolvane as its product.
std::optional<std::string> TolvaneVersion(std::string_view pe) {
  static constexpr std::string_view kSignature("\xBD\x04\xEF\xFE", 4);
  static const std::string kName("T\0o\0l\0v\0a\0n\0e\0", 14);
  const std::size_t at = pe.find(kSignature);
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
  if (file.starts_with("PK\x03\x04")) return Say(l, "a zip archive", "zip 压缩包");
  if (file.starts_with("%PDF")) return Say(l, "a PDF document", "PDF 文档");
  if (file.starts_with("\x7F"
                       "ELF"))
    return Say(l, "a Linux program", "Linux 程序");
  return nullptr;
}

}  // namespace

Identity IdentifyFile(std::string_view file, std::string_view exe, std::string_view page,
                      Language l) {
  Identity id;
  const bool isExe = file.starts_with("MZ");
  const bool isPage = !isExe && PageProgram(file).has_value();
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
  const std::string ours = TolvaneVersion(exe).value_or("?");
  const std::string name = "Tolvane " + ours;
  if (const std::optional<std::string> difference = ForeignDifference(file, model, l)) {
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
    id.what = Format(Say(l, "not a file Tolvane makes (compared with %s's %s: %s)",
                         "不是 Tolvane 生成的文件（与 %s 的%s相比：%s）"),
                     name.c_str(), program.c_str(), difference->c_str());
    return id;
  }
  std::string digits, demo;
  if (ReadDigests(file, digits) != StampFault::kNone) {
    id.what = Say(l, "not a file Tolvane makes: its digest block does not hold three digests",
                  "不是 Tolvane 生成的文件：其摘要块中不是三个摘要");
    return id;
  }
  id.verdict = FileVerdict::kGenuine;
  id.digits = digits;
  id.demo = ReadDigests(model, demo) == StampFault::kNone && demo == digits;
  id.what = Format(Say(l, "%s, %s: the demo build byte for byte but for its digest block",
                       "%s，%s：除摘要块外与演示版本逐字节相同"),
                   name.c_str(), program.c_str());
  return id;
}
