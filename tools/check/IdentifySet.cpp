// SPDX-License-Identifier: MIT
// Files given together, as a solver drops a puzzle's files: each one
// identified, zips opened, SHA256SUMS held to the files given with it, and
// one verdict for the lot.
#include <algorithm>
#include <cctype>
#include <set>

#include "tools/check/Identify.h"
#include "tools/core/Sha256.h"
#include "tools/core/Zip.h"

namespace {

struct Entry {
  std::string shown;     // as the row names it
  std::string name;      // as SHA256SUMS names it
  std::string_view bytes;
  std::optional<Identity> id;  // known before the set is looked at
};

struct SumLine {
  std::string sum, name;
};

bool IsLowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// sha256sum's lines ("<64 hex digits>  name", or " *name" for binary mode),
// if every line of the file is one.
std::optional<std::vector<SumLine>> ReadSums(std::string_view text) {
  std::vector<SumLine> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() < 67 || !IsLowerHex(line.substr(0, 64)) || line[64] != ' ' ||
        (line[65] != ' ' && line[65] != '*')) {
      return std::nullopt;
    }
    lines.push_back({std::string(line.substr(0, 64)), std::string(line.substr(66))});
  }
  if (lines.empty()) return std::nullopt;
  return lines;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// SHA256SUMS, line by line, against the files given with it.
Identity CheckSums(const std::vector<SumLine>& lines, const std::vector<Entry>& entries,
                   Language l) {
  std::vector<std::string> match, differ, missing;
  for (const SumLine& line : lines) {
    const auto given = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.name == line.name; });
    if (given == entries.end() || given->id) {
      missing.push_back(line.name);
    } else {
      (Sha256Hex(given->bytes) == line.sum ? match : differ).push_back(line.name);
    }
  }
  Identity id;
  std::vector<std::string> details;
  if (!match.empty()) details.push_back(Say(l, "match: ", "相符：") + Joined(match));
  if (!differ.empty()) details.push_back(Say(l, "differ: ", "不符：") + Joined(differ));
  if (!missing.empty()) details.push_back(Say(l, "not given: ", "未提供：") + Joined(missing));
  for (const std::string& line : details) id.details += (id.details.empty() ? "" : "; ") + line;
  if (!differ.empty()) {
    id.verdict = FileVerdict::kChanged;
    id.what = Format(Say(l, "%s not as listed: the file or this list was changed after they were made",
                         "%s 与清单不符：文件或本清单在生成后被改动过"),
                     Joined(differ).c_str());
  } else if (!match.empty()) {
    id.verdict = FileVerdict::kGenuine;
    id.what = Say(l, "a list of SHA-256 sums: every file it lists that was given with it matches",
                  "SHA-256 校验和清单：一同提供的、清单列出的文件都相符");
  } else {
    id.verdict = FileVerdict::kNotChecked;
    id.what = Say(l, "a list of SHA-256 sums: give it together with the files it lists to check them",
                  "SHA-256 校验和清单：请把它和它列出的文件一起提供，才能核对");
  }
  return id;
}

// A file a person could start or install, by its contents or by its name.
bool Runs(const Entry& entry) {
  static constexpr std::string_view kStarts[] = {"MZ", "\x7F" "ELF", "#!", "!<arch>\n"};
  for (std::string_view start : kStarts) {
    if (entry.bytes.starts_with(start)) return true;
  }
  std::string lower = entry.name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::string_view kExtensions[] = {".exe", ".com", ".bat", ".cmd", ".scr",
                                                     ".msi", ".lnk", ".ps1", ".vbs", ".js",
                                                     ".htm", ".html", ".sh", ".jar", ".deb",
                                                     ".rpm", ".apk", ".appimage"};
  return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                     [&](std::string_view extension) { return lower.ends_with(extension); });
}

Identity Unreadable(std::string what, std::string details = {}) {
  Identity id;
  id.what = std::move(what);
  id.details = std::move(details);
  return id;
}

// The files, with each zip of stored files standing for the files in it.
std::vector<Entry> Entries(const std::vector<GivenFile>& given,
                           std::vector<std::vector<std::pair<std::string, std::string>>>& opened,
                           Language l) {
  std::vector<Entry> entries;
  for (const GivenFile& file : given) {
    if (file.unread == Unread::kCannot) {
      entries.push_back({file.name, file.name, {}, Unreadable(Say(l, "it cannot be read", "无法读取"))});
      continue;
    }
    if (file.unread == Unread::kTooLarge) {
      const std::string size =
          file.size != 0 ? Format(Say(l, "it has %s bytes", "它有 %s 字节"), Count(file.size).c_str())
                         : Say(l, "it is larger than 16 MiB", "它大于 16 MiB");
      entries.push_back({file.name, file.name, {}, Unreadable(size + Say(l,
          ": far too large to be a Tolvane file (they are under 200 KB); it was not read further",
          "：太大了，不可能是 Tolvane 的文件（它们都小于 200 KB）；没有再读下去"))});
      continue;
    }
    if (!file.bytes.starts_with("PK\x03\x04") && !file.bytes.starts_with("PK\x05\x06")) {
      entries.push_back({file.name, file.name, file.bytes, std::nullopt});
      continue;
    }
    ZipRead zip = ReadStoredZip(file.bytes);
    if (!zip.files) {
      Identity id = Unreadable(
          zip.compressed ? Say(l, "a zip whose files are compressed, which this check does not read: "
                              "unzip it and check the files in it",
                           "一个压缩过的 zip，本检查不读取：请解压后检查其中的文件")
                     : Say(l, "a zip that is damaged or made to mislead: unzip tools would not "
                              "read it as it looks; no zip Tolvane makes is like it",
                           "一个损坏的或有意误导的 zip：解压工具读出的与它看上去的不同；"
                           "Tolvane 生成的 zip 都不是这样"),
          zip.fault);
      if (zip.compressed) id.verdict = FileVerdict::kNotChecked;
      entries.push_back({file.name, file.name, {}, std::move(id)});
      continue;
    }
    if (zip.files->empty()) {
      entries.push_back({file.name, file.name, {}, Unreadable(Say(l, "an empty zip", "一个空的 zip"))});
      continue;
    }
    opened.push_back(std::move(*zip.files));
    for (const auto& [name, contents] : opened.back()) {
      entries.push_back({file.name + " \u203a " + name, name, contents, std::nullopt});
    }
  }
  return entries;
}

Identity IdentifyPackage(std::string_view bytes, const DemoFiles& demo, Language l) {
  Identity id;
  if (demo.packageDifference == nullptr || !demo.package) {
    id.verdict = FileVerdict::kNotChecked;
    id.what = Say(l,
                  "a Linux package, which this page cannot look into: check it with the "
                  "SHA256SUMS given with it, or with make-puzzle.sh --check",
                  "Linux 软件包，本页面无法查看其内部：请用随附的 SHA256SUMS 核对，"
                  "或用 make-puzzle.sh --check 检查");
    return id;
  }
  bool unreadable = false;
  if (const std::optional<std::string> difference = demo.packageDifference(bytes, *demo.package, unreadable)) {
    const bool tolvane = !unreadable;
    id.verdict = tolvane ? FileVerdict::kChanged : FileVerdict::kNotTolvane;
    id.what = tolvane ? Say(l, "Tolvane's Linux package, changed", "Tolvane 的 Linux 软件包，被改动过")
                      : Say(l, "a package that cannot be read", "无法读取的软件包");
    id.details = *difference;
    return id;
  }
  id.verdict = FileVerdict::kGenuine;
  id.what = Say(l, "Tolvane's Linux package: the demo package but for its program's digest block",
                "Tolvane 的 Linux 软件包：除程序的摘要块外与演示软件包相同");
  return id;
}

Identity IdentifyOne(const Entry& entry, const DemoFiles& demo, Language l) {
  if (entry.bytes.starts_with("!<arch>\n")) return IdentifyPackage(entry.bytes, demo, l);
  if (demo.notices && !entry.bytes.empty() && entry.bytes == *demo.notices) {
    Identity id;
    id.verdict = FileVerdict::kGenuine;
    id.what = Say(l, "Tolvane's NOTICES.txt (its licences), as the demo build has it",
                  "Tolvane 的 NOTICES.txt（许可声明），与演示版本相同");
    return id;
  }
  Identity id = IdentifyFile(entry.bytes, demo.exe, demo.page, l);
  const std::string& name = entry.name;
  if (id.verdict == FileVerdict::kGenuine && name != "Tolvane.exe" && name != "Tolvane.html") {
    id.note = Say(l,
                  "Its name is not Tolvane.exe or Tolvane.html. That is harmless, but the box that "
                  "says the answer is right takes its title from the file's name.",
                  "它的名字不是 Tolvane.exe 或 Tolvane.html。这无妨，但提示答案正确的对话框以文件名为标题。");
  }
  return id;
}

bool IsTolvane(FileVerdict v) { return v != FileVerdict::kNotTolvane && v != FileVerdict::kNotPart; }

}  // namespace

SetVerdict IdentifyFiles(const std::vector<GivenFile>& given, const DemoFiles& demo, Language l) {
  std::vector<std::vector<std::pair<std::string, std::string>>> opened;
  opened.reserve(given.size());  // the entries point into these
  const std::vector<Entry> entries = Entries(given, opened, l);
  SetVerdict set;
  for (const Entry& entry : entries) {
    Identity id = entry.id ? *entry.id : IdentifyOne(entry, demo, l);
    if (!entry.id && id.verdict == FileVerdict::kNotTolvane) {
      if (const auto sums = ReadSums(entry.bytes)) id = CheckSums(*sums, entries, l);
    }
    set.files.push_back({entry.shown, std::move(id)});
  }

  // With Tolvane's files, anything else is not part of the puzzle; a program
  // among them is one to keep away from.
  const bool anyTolvane = std::any_of(set.files.begin(), set.files.end(),
                                      [](const CheckedFile& f) { return IsTolvane(f.id.verdict); });
  for (std::size_t i = 0; anyTolvane && i < set.files.size(); ++i) {
    Identity& id = set.files[i].id;
    if (id.verdict != FileVerdict::kNotTolvane || entries[i].id) continue;
    id.details = id.what;
    if (Runs(entries[i])) {
      id.verdict = FileVerdict::kChanged;
      id.what = Say(l, "a program that is not part of a Tolvane puzzle", "不属于 Tolvane 谜题的程序");
    } else {
      id.verdict = FileVerdict::kNotPart;
      id.what = Say(l, "not part of a Tolvane puzzle", "不属于 Tolvane 谜题");
    }
  }

  const auto count = [&](FileVerdict v) {
    return static_cast<std::size_t>(std::count_if(set.files.begin(), set.files.end(),
                                                  [&](const CheckedFile& f) { return f.id.verdict == v; }));
  };
  const std::size_t all = set.files.size();
  std::set<std::string> puzzles;
  for (const CheckedFile& file : set.files) {
    if (!file.id.digits.empty()) puzzles.insert(file.id.digits);
  }
  if (count(FileVerdict::kChanged) > 0) {
    set.verdict = FileVerdict::kChanged;
    const std::size_t changed = count(FileVerdict::kChanged);
    set.sentence = all == 1 ? set.files[0].id.what + Say(l, ". Do not run it.", "。请勿运行。")
                   : l == Language::kChinese ? Format("这 %zu 个文件中有 %zu 个被改动过。请勿运行。", all, changed)
                   : changed == 1            ? Format("1 of these %zu files was changed. Do not run it.", all)
                                             : Format("%zu of these %zu files were changed. Do not run them.", changed, all);
    set.sentence += Say(l, " Ask for the puzzle's files again from where its author published them.",
                        "请从谜题作者发布的地方重新获取谜题文件。");
  } else if (count(FileVerdict::kNotTolvane) > 0) {
    // Something given with Tolvane's files that could not be looked into
    // whole: the set is vouched for only when every file is.
    set.verdict = FileVerdict::kNotTolvane;
    set.sentence = all == 1 ? set.files[0].id.what
                   : count(FileVerdict::kNotTolvane) == all
                       ? Say(l, "None of these files is one Tolvane makes.", "这些文件都不是 Tolvane 生成的。")
                       : l == Language::kChinese
                           ? Format("这 %zu 个文件中有 %zu 个不是 Tolvane 生成的。", all, count(FileVerdict::kNotTolvane))
                           : Format("%zu of these %zu files are not files Tolvane makes.", count(FileVerdict::kNotTolvane), all);
  } else if (count(FileVerdict::kGenuine) > 0) {
    set.verdict = FileVerdict::kGenuine;
    set.sentence = all == 1 ? set.files[0].id.what
                            : Say(l, "Each Tolvane file here is as Tolvane makes it, but for its puzzle's digests.",
                                  "这里的每个 Tolvane 文件都与 Tolvane 生成的相同，只有谜题的摘要不同。");
    if (puzzles.size() > 1) {
      set.sentence += Format(Say(l, " They belong to %zu different puzzles.", "它们属于 %zu 个不同的谜题。"),
                             puzzles.size());
    }
  } else if (count(FileVerdict::kOtherVersion) > 0) {
    set.verdict = FileVerdict::kOtherVersion;
    set.sentence = Say(l, "Check it with the maker page of its own version.", "请用其对应版本的制作页面检查。");
  } else if (count(FileVerdict::kNotChecked) > 0) {
    set.verdict = FileVerdict::kNotChecked;
    set.sentence = std::find_if(set.files.begin(), set.files.end(), [](const CheckedFile& f) {
                     return f.id.verdict == FileVerdict::kNotChecked;
                   })->id.what;
  }
  switch (set.verdict) {
    case FileVerdict::kGenuine: set.headline = Say(l, "Genuine Tolvane", "Tolvane 真品"); break;
    case FileVerdict::kChanged: set.headline = Say(l, "Changed: do not run it", "已被改动：请勿运行"); break;
    default: set.headline = VerdictWord(set.verdict, l);
  }
  return set;
}
