// SPDX-License-Identifier: MIT
// Files given together, as a solver drops a puzzle's files: each one
// identified, zips opened, SHA256SUMS held to the files given with it, and
// one verdict for the lot. The verdict vouches only for what was compared
// with the demo build: a list of sums that came with the files proves
// nothing of them, and any file Tolvane does not make keeps the set from
// reading as wholly genuine.
#include <algorithm>
#include <cctype>
#include <set>

#include "tools/check/Identify.h"
#include "tools/core/Hex.h"
#include "tools/core/Sha256.h"
#include "tools/core/Zip.h"
#include "tools/stamp/PackagedProgram.h"
#include "tools/stamp/Stamp.h"

namespace {

struct Entry {
  std::string shown;  // as the row names it
  std::string name;   // as SHA256SUMS names it: no folder
  std::string_view bytes;
  std::optional<Identity> id;  // known before the set is looked at
};

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// What a file's name says it is, whatever it holds: a person opens it as that.
bool NamedZip(const std::string& name) { return Lower(name).ends_with(".zip"); }
bool NamedPage(const std::string& name) {
  const std::string lower = Lower(name);
  return lower.ends_with(".html") || lower.ends_with(".htm");
}
// A name a person runs by opening it: a Windows program, or Tolvane's page
// or package by name.
bool NamedProgram(const std::string& name) {
  const std::string lower = Lower(name);
  for (const char* end : {".exe", ".com", ".scr", ".msi", ".bat", ".cmd"}) {
    if (lower.ends_with(end)) return true;
  }
  return lower == "tolvane.html" || lower == "tolvane.htm" ||
         (lower.starts_with("tolvane_") && lower.ends_with(".deb"));
}

// A name no maker writes in a zip, which a page or a terminal could show
// as something else: markup and quotes.
bool UnmadeName(std::string_view name) {
  return name.find_first_of("<>\"'&`") != std::string_view::npos;
}

struct SumLine {
  std::string sum, name;
};

// sha256sum's lines ("<64 hex digits>  name", or " *name" for binary mode),
// if every line of the file is one.
std::optional<std::vector<SumLine>> ReadSums(std::string_view text) {
  std::vector<SumLine> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() < 67 || !IsHex(line.substr(0, 64), HexLetters::kLower) || line[64] != ' ' ||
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

// SHA256SUMS, line by line, against the files given with it and already
// compared with the demo build. It vouches for nothing itself: it is
// genuine when every file it lists was given, compared and found genuine,
// and agrees with them all; changed when it disagrees with a genuine file,
// or agrees with a changed one (made over it); and unchecked otherwise.
// `partial`: it agrees with every genuine file given, but lists files that
// were not given, which it proves nothing of.
Identity CheckSums(const std::vector<SumLine>& lines, const std::vector<Entry>& entries,
                   const std::vector<Identity>& ids, Language l, bool& partial) {
  std::vector<std::string> match, differ, others, missing, changed;
  bool disagrees = false;
  for (const SumLine& line : lines) {
    std::size_t i = 0;
    while (i < entries.size() && entries[i].name != line.name) ++i;
    if (i == entries.size()) {
      missing.push_back(line.name);
      continue;
    }
    const bool genuine = ids[i].verdict == FileVerdict::kGenuine;
    const bool same = Sha256Hex(entries[i].bytes) == line.sum;
    (same ? match : differ).push_back(line.name);
    if (!genuine) others.push_back(line.name);
    if (same && ids[i].verdict == FileVerdict::kChanged) changed.push_back(line.name);
    disagrees |= genuine && !same;
  }
  // Every file it lists that was given is genuine, and as listed.
  const bool agrees = !match.empty() && others.empty() && differ.empty();
  Identity id;
  std::vector<std::string> details;
  if (!match.empty()) details.push_back(Say(l, "match: ", "相符：") + Joined(match));
  if (!differ.empty()) details.push_back(Say(l, "differ: ", "不符：") + Joined(differ));
  if (!missing.empty()) details.push_back(Say(l, "not given: ", "未提供：") + Joined(missing));
  for (const std::string& line : details) id.details += (id.details.empty() ? "" : "; ") + line;
  partial = false;
  if (disagrees) {
    id.verdict = FileVerdict::kChanged;
    id.what =
        Format(Say(l, "%s is genuine but not as listed: this list was changed after it was made",
                   "%s 是真品，但与清单不符：本清单在生成后被改动过"),
               Joined(differ).c_str());
  } else if (!changed.empty()) {
    id.verdict = FileVerdict::kChanged;
    id.what = Format(
        Say(l, "it vouches for %s, which is not genuine: this list was made over a changed file",
            "它为并非真品的 %s 作担保：本清单是对着被改动过的文件生成的"),
        Joined(changed).c_str());
  } else if (agrees && missing.empty()) {
    id.verdict = FileVerdict::kGenuine;
    id.what =
        Say(l, "a list of SHA-256 sums that agrees with the genuine Tolvane files given with it",
            "SHA-256 校验和清单，与一同提供的 Tolvane 真品文件相符");
  } else if (agrees) {
    id.verdict = FileVerdict::kNotChecked;
    id.what =
        Say(l,
            "a list of SHA-256 sums that agrees with the genuine Tolvane files given with it, and "
            "lists files that were not given, which it proves nothing of",
            "SHA-256 校验和清单，与一同提供的 Tolvane 真品文件相符；它还列出了未提供的文件，"
            "对这些文件它不能证明什么");
    partial = true;
  } else {
    id.verdict = FileVerdict::kNotChecked;
    id.what = Say(l,
                  "a list of SHA-256 sums, which proves nothing of the files it lists: they must "
                  "each be checked themselves",
                  "SHA-256 校验和清单，它不能证明所列文件的真伪：每个文件都须单独检查");
  }
  return id;
}

// A program by its first bytes: a Windows or Linux program, a script, a
// package.
bool IsProgram(std::string_view bytes) {
  static constexpr std::string_view kStarts[] = {"MZ",
                                                 "\x7F"
                                                 "ELF",
                                                 "#!", "!<arch>\n"};
  return std::any_of(std::begin(kStarts), std::end(kStarts),
                     [&](std::string_view start) { return bytes.starts_with(start); });
}

// One of the project's own release pages, which a puzzle's files never
// include: named for what it is, to be compared with the release's list.
std::optional<Identity> ReleasePage(std::string_view bytes, Language l) {
  const bool maker = bytes.find("<title>Tolvane puzzle maker</title>") != std::string_view::npos;
  const bool index = bytes.find("<title>Tolvane ") != std::string_view::npos &&
                     bytes.find("Tolvane-Maker.html") != std::string_view::npos;
  if (!maker && !index) return std::nullopt;
  Identity id;
  id.verdict = FileVerdict::kNotChecked;
  id.what =
      maker ? Say(l,
                  "Tolvane's puzzle maker page, or one that says it is: compare its SHA-256 with "
                  "the SHA256SUMS of Tolvane's release",
                  "Tolvane 的谜题制作页面（或自称是）：请把它的 SHA-256 与 Tolvane 发布版的 "
                  "SHA256SUMS 比对")
            : Say(l,
                  "the page of Tolvane's release, or one that says it is: compare its SHA-256 with "
                  "the SHA256SUMS of Tolvane's release",
                  "Tolvane 发布版的页面（或自称是）：请把它的 SHA-256 与 Tolvane 发布版的 "
                  "SHA256SUMS 比对");
  return id;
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
      entries.push_back(
          {file.name, file.name, {}, Unreadable(Say(l, "it cannot be read", "无法读取"))});
      continue;
    }
    if (file.unread == Unread::kTooLarge) {
      const std::string size = file.size != 0 ? Format(Say(l, "it has %s bytes", "它有 %s 字节"),
                                                       Count(file.size).c_str())
                                              : Say(l, "it is larger than 16 MiB", "它大于 16 MiB");
      entries.push_back(
          {file.name,
           file.name,
           {},
           Unreadable(
               size +
               Say(l,
                   ": far too large to be a Tolvane file (they are under 200 KB); it was not read "
                   "further",
                   "：太大了，不可能是 Tolvane 的文件（它们都小于 200 KB）；没有再读下去"))});
      continue;
    }
    // A zip is opened only where its name says it is one: under another
    // name (Tolvane.html, say) a person opens it as that, and it is judged
    // as that.
    if ((!file.bytes.starts_with("PK\x03\x04") && !file.bytes.starts_with("PK\x05\x06")) ||
        !NamedZip(file.name)) {
      entries.push_back({file.name, file.name, file.bytes, std::nullopt});
      continue;
    }
    ZipRead zip = ReadZip(file.bytes);
    if (!zip.files) {
      entries.push_back(
          {file.name,
           file.name,
           {},
           Unreadable(
               Say(l,
                   "a zip that unzip tools could read in different ways, or that is damaged: what "
                   "it holds cannot be vouched for",
                   "一个解压工具可能读出不同内容的、或已损坏的 zip：无法担保其中的内容"),
               zip.fault)});
      continue;
    }
    if (zip.files->empty()) {
      entries.push_back(
          {file.name, file.name, {}, Unreadable(Say(l, "an empty zip", "一个空的 zip"))});
      continue;
    }
    // No maker writes a comment, nor such a name: a zip with either was made
    // or changed by someone else, and what it holds is not vouched for.
    const auto unmade = std::find_if(zip.files->begin(), zip.files->end(),
                                     [](const auto& member) { return UnmadeName(member.first); });
    if (!zip.comment.empty() || unmade != zip.files->end()) {
      entries.push_back(
          {file.name,
           file.name,
           {},
           Unreadable(Say(l, "a zip no Tolvane maker writes: what it holds cannot be vouched for",
                          "不是 Tolvane 制作工具写出的 zip：无法担保其中的内容"),
                      !zip.comment.empty() ? Say(l, "it has a comment", "它带有注释")
                                           : Say(l, "it holds a name with markup or quotes",
                                                 "其中有含标记或引号的文件名"))});
      continue;
    }
    opened.push_back(std::move(*zip.files));
    for (const auto& [path, contents] : opened.back()) {
      entries.push_back({file.name + " \u203a " + path, BaseName(path), contents, std::nullopt});
    }
  }
  // A file given twice (loose and in a zip, say) is one file, read once.
  std::vector<Entry> once;
  for (Entry& entry : entries) {
    const bool seen = !entry.id && std::any_of(once.begin(), once.end(), [&](const Entry& e) {
      return !e.id && e.name == entry.name && e.bytes == entry.bytes;
    });
    if (!seen) once.push_back(std::move(entry));
  }
  return once;
}

Identity IdentifyPackage(std::string_view bytes, const DemoFiles& demo, const Platform& platform,
                         Language l) {
  Identity id;
  if (platform.packageDifference == nullptr || !demo.package) {
    id.verdict = FileVerdict::kNotChecked;
    id.what = Say(l,
                  "a Linux package, and no demo package here to compare it with (a list of sums "
                  "that came with it proves nothing)",
                  "Linux 软件包，这里没有可与之比较的演示软件包（随附的校验和清单不能证明什么）");
    return id;
  }
  bool unreadable = false;
  if (const std::optional<std::string> difference =
          platform.packageDifference(bytes, *demo.package, unreadable)) {
    const bool tolvane = !unreadable;
    id.verdict = tolvane ? FileVerdict::kChanged : FileVerdict::kNotTolvane;
    id.what = tolvane
                  ? Say(l, "Tolvane's Linux package, changed", "Tolvane 的 Linux 软件包，被改动过")
                  : Say(l, "a package that cannot be read", "无法读取的软件包");
    id.details = *difference;
    return id;
  }
  id.verdict = FileVerdict::kGenuine;
  // Its program unpacked once, for its key and its words.
  std::string program;
  PuzzleKey key;
  Words words;
  const bool read = ReadPackagedProgram(bytes, program) == StampFault::kNone &&
                    ReadKey(program, key) == StampFault::kNone &&
                    ReadShownWords(program, key, words) == StampFault::kNone;
  if (read) {
    PuzzleKey demoKey;
    id.key = key;
    id.fingerprint = PuzzleFingerprint(key, words);
    id.demo = ReadKey(*demo.package, demoKey) == StampFault::kNone && demoKey == key;
  }
  id.what = read && IsSealed(key)
                ? Say(l,
                      "Tolvane's Linux package, a sealed puzzle: the demo package but for its "
                      "program's seal and caption",
                      "Tolvane 的 Linux 软件包，封存的谜题：除程序的封存和标题外与演示软件包相同")
                : Say(l,
                      "Tolvane's Linux package: the demo package but for its program's digests "
                      "and words",
                      "Tolvane 的 Linux 软件包：除程序的摘要和文字外与演示软件包相同");
  return id;
}

Identity IdentifyOne(const Entry& entry, const DemoFiles& demo, const Platform& platform,
                     Language l) {
  if (entry.bytes.starts_with("!<arch>\n")) return IdentifyPackage(entry.bytes, demo, platform, l);
  if (demo.notices && !entry.bytes.empty() && entry.bytes == *demo.notices) {
    Identity id;
    id.verdict = FileVerdict::kGenuine;
    id.what = Say(l, "Tolvane's NOTICES.txt (its licences), as the demo build has it",
                  "Tolvane 的 NOTICES.txt（许可声明），与演示版本相同");
    return id;
  }
  if (std::optional<Identity> page = ReleasePage(entry.bytes, l)) return *page;
  Identity id = IdentifyFile(entry.bytes, demo.exe, demo.page, l);
  const std::string& name = entry.name;
  // A genuine program under a page's name, or a page under a program's,
  // opens as what its name says, not as Tolvane.
  const bool isExe = entry.bytes.starts_with("MZ");
  if (id.verdict == FileVerdict::kGenuine &&
      ((isExe && NamedPage(name)) || (!isExe && Lower(name).ends_with(".exe")))) {
    Identity renamed;
    renamed.verdict = FileVerdict::kChanged;
    renamed.what = isExe ? Say(l, "Tolvane's Windows program under a web page's name",
                               "以网页为名的 Tolvane Windows 程序")
                         : Say(l, "Tolvane's web page under a Windows program's name",
                               "以 Windows 程序为名的 Tolvane 网页");
    renamed.details = Say(l, "a file is opened as its name says, not as what it holds",
                          "文件按其名字打开，而不是按其内容");
    return renamed;
  }
  if (id.verdict == FileVerdict::kGenuine && name != "Tolvane.exe" && name != "Tolvane.html") {
    id.note = Say(
        l,
        "Its name is not Tolvane.exe or Tolvane.html. That is harmless, but the box that "
        "says the answer is right takes its title from the file's name.",
        "它的名字不是 Tolvane.exe 或 Tolvane.html。这无妨，但提示答案正确的对话框以文件名为标题。");
  }
  return id;
}

// "A, B and 2 more", for a sentence.
std::string Named(const std::vector<std::string>& names, Language l) {
  constexpr std::size_t kShown = 3;
  const std::vector<std::string> shown(
      names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), kShown)));
  std::string text = Joined(shown);
  if (names.size() > kShown) {
    text += Format(Say(l, " and %zu more", " 等另外 %zu 个"), names.size() - kShown);
  }
  return text;
}

}  // namespace

SetVerdict IdentifyFiles(const std::vector<GivenFile>& given, const DemoFiles& demo,
                         const Platform& platform, Language l) {
  std::vector<std::vector<std::pair<std::string, std::string>>> opened;
  opened.reserve(given.size());  // the entries point into these
  const std::vector<Entry> entries = Entries(given, opened, l);
  std::vector<Identity> ids;
  std::vector<std::pair<std::size_t, std::vector<SumLine>>> sums;
  for (const Entry& entry : entries) {
    ids.push_back(entry.id ? *entry.id : IdentifyOne(entry, demo, platform, l));
    // A file a person would run, named as a program or as Tolvane's page or
    // package, that is not Tolvane's: alone or among others, not to be run.
    Identity& id = ids.back();
    if (!entry.id && !entry.bytes.empty() && id.verdict == FileVerdict::kNotTolvane &&
        NamedProgram(entry.name)) {
      id.details = id.what + (id.details.empty() ? "" : ": " + id.details);
      id.verdict = FileVerdict::kChanged;
      id.what = Say(l, "named as a program to run, but not Tolvane's",
                    "名为可运行的程序，却不是 Tolvane 的");
      continue;
    }
    if (entry.id || id.verdict != FileVerdict::kNotTolvane) continue;
    if (std::optional<std::vector<SumLine>> lines = ReadSums(entry.bytes)) {
      sums.emplace_back(ids.size() - 1, std::move(*lines));
    }
  }
  // Lists of sums last: they speak of files already compared. One that
  // agrees with every genuine file given, but lists others too, is not
  // green, and keeps the set from nothing.
  std::vector<bool> partialSums(entries.size(), false);
  for (const auto& [i, lines] : sums) {
    bool partial = false;
    ids[i] = CheckSums(lines, entries, ids, l, partial);
    partialSums[i] = partial;
  }

  const bool anyGenuine = std::any_of(ids.begin(), ids.end(), [](const Identity& id) {
    return id.verdict == FileVerdict::kGenuine;
  });
  // Beside genuine files, a file Tolvane does not make is not part of the
  // puzzle; a program among them is one to keep away from.
  for (std::size_t i = 0; anyGenuine && i < ids.size(); ++i) {
    Identity& id = ids[i];
    if (id.verdict != FileVerdict::kNotTolvane || entries[i].id) continue;
    id.details = id.what;
    if (IsProgram(entries[i].bytes)) {
      id.verdict = FileVerdict::kChanged;
      id.what =
          Say(l, "a program that is not part of a Tolvane puzzle", "不属于 Tolvane 谜题的程序");
    } else {
      id.verdict = FileVerdict::kNotPart;
      id.what = Say(l, "not a file Tolvane makes", "不是 Tolvane 生成的文件");
    }
  }

  SetVerdict set;
  for (std::size_t i = 0; i < entries.size(); ++i)
    set.files.push_back({entries[i].shown, std::move(ids[i])});
  const auto named = [&](auto&& which) {
    std::vector<std::string> names;
    for (const CheckedFile& f : set.files) {
      if (which(f.id.verdict)) names.push_back(f.name);
    }
    return names;
  };
  const std::size_t all = set.files.size();
  const std::vector<std::string> changed =
      named([](FileVerdict v) { return v == FileVerdict::kChanged; });
  const std::vector<std::string> notTolvane =
      named([](FileVerdict v) { return v == FileVerdict::kNotTolvane; });
  const std::vector<std::string> genuine =
      named([](FileVerdict v) { return v == FileVerdict::kGenuine; });
  std::vector<std::string> unvouched;
  for (std::size_t i = 0; i < set.files.size(); ++i) {
    if (set.files[i].id.verdict != FileVerdict::kGenuine && !partialSums[i])
      unvouched.push_back(set.files[i].name);
  }
  std::vector<std::string> puzzles;
  for (const CheckedFile& file : set.files) {
    if (!file.id.fingerprint.empty() &&
        std::find(puzzles.begin(), puzzles.end(), file.id.fingerprint) == puzzles.end()) {
      puzzles.push_back(file.id.fingerprint);
    }
  }
  if (!changed.empty()) {
    set.verdict = FileVerdict::kChanged;
    set.sentence =
        all == 1 ? set.files[0].id.what + Say(l, ". Do not run it.", "。请勿运行。")
        : l == Language::kChinese ? Format("这 %zu 个文件中有 %zu 个被改动过：%s。请勿运行。", all,
                                           changed.size(), Named(changed, l).c_str())
        : changed.size() == 1 ? Format("1 of these %zu files was changed: %s. Do not run it.", all,
                                       changed[0].c_str())
                              : Format("%zu of these %zu files were changed: %s. Do not run them.",
                                       changed.size(), all, Named(changed, l).c_str());
    set.sentence +=
        Say(l, " Ask for the puzzle's files again from where its author published them.",
            "请从谜题作者发布的地方重新获取谜题文件。");
  } else if (!notTolvane.empty()) {
    // Nothing here is Tolvane's, or something could not be looked into
    // whole (a zip tools read otherwise, a file not read): the set is
    // vouched for only when every file is.
    set.verdict = FileVerdict::kNotTolvane;
    set.sentence =
        all == 1 ? set.files[0].id.what
        : notTolvane.size() == all
            ? Say(l, "None of these files is one Tolvane makes.", "这些文件都不是 Tolvane 生成的。")
        : l == Language::kChinese ? Format("这 %zu 个文件中有 %zu 个无法担保：%s。", all,
                                           notTolvane.size(), Named(notTolvane, l).c_str())
                                  : Format("%zu of these %zu files cannot be vouched for: %s.",
                                           notTolvane.size(), all, Named(notTolvane, l).c_str());
  } else if (!genuine.empty() && unvouched.empty()) {
    set.verdict = FileVerdict::kGenuine;
    // A sealed puzzle's files hold a seal where the usual kind's hold digests.
    const bool sealed = std::any_of(set.files.begin(), set.files.end(), [](const CheckedFile& f) {
      return f.id.verdict == FileVerdict::kGenuine && f.id.key && IsSealed(*f.id.key);
    });
    set.sentence =
        all == 1 ? set.files[0].id.what
        : sealed
            ? Say(l,
                  "Each file here is as Tolvane makes it, but for its puzzle's seal and caption.",
                  "这里的每个文件都与 Tolvane 生成的相同，只有谜题的封存和标题不同。")
            : Say(l,
                  "Each file here is as Tolvane makes it, but for its puzzle's digests and words.",
                  "这里的每个文件都与 Tolvane 生成的相同，只有谜题的摘要和文字不同。");
  } else if (!genuine.empty()) {
    set.verdict = FileVerdict::kPartly;
    set.sentence =
        Format(l == Language::kChinese ? "这里的 Tolvane 文件是真品，但有 %zu 个文件不是 Tolvane "
                                         "的或未经核对：%s。只有在信任其来源时才打开它们。"
               : unvouched.size() == 1
                   ? "The Tolvane files here are genuine, but %zu file here is not Tolvane's or "
                     "was not checked: %s. Open it only if you trust where it came from."
                   : "The Tolvane files here are genuine, but %zu files here are not Tolvane's or "
                     "were not checked: %s. Open them only if you trust where they came from.",
               unvouched.size(), Named(unvouched, l).c_str());
  } else if (!named([](FileVerdict v) { return v == FileVerdict::kOtherVersion; }).empty()) {
    set.verdict = FileVerdict::kOtherVersion;
    set.sentence = Say(l, "Check it with the maker page of its own version.",
                       "请用其对应版本的制作页面检查。");
  } else {
    set.verdict = FileVerdict::kNotChecked;
    set.sentence = std::find_if(set.files.begin(), set.files.end(), [](const CheckedFile& f) {
                     return f.id.verdict == FileVerdict::kNotChecked;
                   })->id.what;
  }
  // What a solver compares with what the author published, in a sentence of
  // its own.
  if ((set.verdict == FileVerdict::kGenuine || set.verdict == FileVerdict::kPartly) &&
      !puzzles.empty()) {
    const std::string_view said = set.sentence;
    if (!said.empty() && said.back() != '.' && !said.ends_with("。"))
      set.sentence += Say(l, ".", "。");
    set.sentence +=
        puzzles.size() == 1
            ? Format(
                  Say(l,
                      " The puzzle's fingerprint is %s: it should be the one its author published.",
                      "谜题的指纹是 %s：它应与作者公布的一致。"),
                  puzzles[0].c_str())
            : Format(Say(l, " They belong to %zu different puzzles: %s.",
                         "它们属于 %zu 个不同的谜题：%s。"),
                     puzzles.size(), Joined(puzzles).c_str());
  }
  set.fingerprints = puzzles;
  // A headline word only for what was compared: Tolvane's licences alone
  // (with a list of sums, perhaps) are no program found genuine.
  const bool licencesAlone = std::all_of(entries.begin(), entries.end(), [&](const Entry& entry) {
    return (demo.notices && !entry.bytes.empty() && entry.bytes == *demo.notices) ||
           ReadSums(entry.bytes);
  });
  if (set.verdict == FileVerdict::kGenuine && licencesAlone) {
    set.headline = Say(l, "Tolvane's licences", "Tolvane 的许可声明");
    set.sentence =
        Say(l,
            "NOTICES.txt is Tolvane's, as the demo build has it: the licences that go with a "
            "puzzle's files. It holds no program; check the program you were given too.",
            "NOTICES.txt 是 Tolvane 的，与演示版本相同：随谜题文件附带的许可声明。"
            "它不含程序；请也检查你拿到的程序。");
    return set;
  }
  switch (set.verdict) {
    case FileVerdict::kGenuine:
      set.headline = Say(l, "Genuine Tolvane", "Tolvane 真品");
      break;
    case FileVerdict::kChanged:
      set.headline = Say(l, "Changed: do not run it", "已被改动：请勿运行");
      break;
    case FileVerdict::kPartly:
      set.headline =
          Say(l, "Genuine, with files that are not Tolvane's", "真品，但附带非 Tolvane 的文件");
      break;
    default:
      set.headline = VerdictWord(set.verdict, l);
  }
  return set;
}
