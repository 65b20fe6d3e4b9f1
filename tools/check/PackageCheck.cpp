// SPDX-License-Identifier: MIT
#include "tools/check/PackageCheck.h"

#include <algorithm>
#include <map>

#include "tools/check/PuzzleCheck.h"
#include "tools/check/Template.h"
#include "tools/core/Archives.h"
#include "tools/core/Gzip.h"
#include "tools/stamp/PackagedProgram.h"

namespace {

// md5sums as (path, sum) pairs.
std::map<std::string, std::string> Sums(std::string_view list) {
  // Keys get a leading "./" so that they can be looked up with Package::Find as they are. A path
  // listed twice keeps only its last sum.
  std::map<std::string, std::string> sums;
  while (!list.empty()) {
    // Without a final newline find gives npos, which is clamped to the end of the list, so the
    // last line is still read.
    const std::size_t end = std::min(list.find('\n'), list.size());
    const std::string_view line = list.substr(0, end);
    // A line is 32 digits, two separator characters and a path: 32 digits, two spaces and
    // "usr/bin/a" make 41 characters and give the key "./usr/bin/a". A line of 34 characters or
    // fewer has no path and is skipped.
    if (line.size() > 34) sums["./" + std::string(line.substr(34))] = line.substr(0, 32);
    // The clamp matters on a last line without a newline: end + 1 would be one past the size, and
    // remove_prefix must not go beyond it.
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return sums;
}

// Where the package first differs from its template beyond its programs'
// digests, or nothing: the same members and entries in the same order, each
// with the same type, link, mode, owner, group and time; programs differing
// only where digests make them, and md5sums only in the programs' own sums.
std::optional<std::string> ForeignPackageDifference(const Package& ours, const Package& theirs) {
  if (ours.members != theirs.members) return "its members are not the demo package's";
  for (std::size_t i = 0; i < ours.entries.size(); ++i) {
    const auto& [key, entry] = ours.entries[i];
    // Checked before theirs is indexed, since ours may be the longer list.
    if (i >= theirs.entries.size()) return key + ": the demo package has no such entry";
    const auto& [modelKey, model] = theirs.entries[i];
    // Entries are paired by position, so a key found elsewhere in the demo package is reported as
    // misplaced, not as unknown.
    if (key != modelKey) {
      return key + (theirs.Find(key) ? ": not where the demo package has it"
                                     : ": the demo package has no such entry");
    }
    if (entry.type != model.type) return key + ": another kind of entry";
    if (entry.link != model.link) return key + ": another link target";
    if (entry.mode != model.mode) return key + ": another mode (permissions)";
    if (entry.uid != model.uid || entry.user != model.user) return key + ": another owner";
    if (entry.gid != model.gid || entry.group != model.group) return key + ": another group";
    if (entry.mtime != model.mtime) return key + ": another time";
    if (IsPackagedProgram(entry)) {
      if (const auto where = ForeignDifference(entry.data, model.data, Language::kEnglish)) {
        return key + ": " + where->where;
      }
    } else if (key == "control: ./md5sums") {
      const auto mine = Sums(entry.data), demo = Sums(model.data);
      // A program's sum changes with its digests, so only its path has to match; any other file's
      // sum must equal the demo's.
      for (const auto& [path, sum] : mine) {
        const TarEntry* program = ours.Find(path);
        const bool isProgram = program != nullptr && IsPackagedProgram(*program);
        if (!demo.contains(path) || (!isProgram && demo.at(path) != sum))
          return key + ": another line for " + path;
      }
      // Each of our paths is in the demo's map by now, so equal sizes mean the same set of paths.
      if (mine.size() != demo.size()) return key + ": another number of lines";
    } else if (entry.data != model.data) {
      return key + ": other contents";
    }
  }
  // Only a longer demo package can get here with unequal sizes; a longer one of ours returned
  // inside the loop.
  if (ours.entries.size() != theirs.entries.size()) return "it lacks entries the demo package has";
  return std::nullopt;
}

}  // namespace

// The slots are filled by position, in the order Platform declares them. A null xz leaves that
// slot empty.
Platform ReadingPlatform(Unpacker xz) { return {Gunzip, xz, CheckPackage, PackageDifference}; }

std::optional<std::string> PackageDifference(std::string_view file, std::string_view demo,
                                             bool& unreadable) {
  std::string fault;
  const std::optional<Package> package = ReadPackage(file, fault);
  // This tells of the given file alone: when the demo package cannot be read, it stays false
  // although a text is returned.
  unreadable = !package;
  if (!package) return "it cannot be looked into: " + fault;
  const std::optional<Package> model = ReadPackage(demo, fault);
  if (!model) return "the demo package cannot be read: " + fault;
  return ForeignPackageDifference(*package, *model);
}

PuzzleCheck CheckPackage(const Puzzle& puzzle, std::string_view name, std::string_view file,
                         std::optional<std::string_view> templatePackage,
                         const SourceHashes& sources, const Platform& platform) {
  using puzzle_check::LookInto;
  PuzzleCheck check;
  const std::string who(name);
  const Language l = Language::kEnglish;
  std::string fault;
  const std::optional<Package> package = ReadPackage(file, fault);
  // Nothing further can be checked without the entries, so this fault is the only one reported.
  if (!package) {
    check.faults.push_back(who + ": cannot be looked into: " + fault);
    return check;
  }
  // True when the whole file is a known source file or, below, when it matches the demo package.
  // It then holds for each name, link and file looked into.
  bool chance = puzzle_check::FromSource(file, sources);
  if (templatePackage && !chance) {
    std::string templateFault;
    const std::optional<Package> model = ReadPackage(*templatePackage, templateFault);
    const std::optional<std::string> difference =
        model ? ForeignPackageDifference(*package, *model) : "the demo package cannot be read";
    chance = !difference;
    if (difference) {
      check.faults.push_back(
          who +
          ": differs from the demo build's package outside its digest blocks: " + *difference);
    }
  }

  bool anyProgram = false;
  for (const auto& [key, entry] : package->entries) {
    // Programs in the control archive do not count: a package with a digest block only there still
    // gets the fault below.
    if (!IsPackagedProgram(entry) || key.starts_with("control: ")) continue;
    anyProgram = true;
    if (const auto blockFault = puzzle_check::BlockFault(puzzle, entry.data, l)) {
      check.faults.push_back(who + ": " + key + ": " + *blockFault);
    }
  }
  if (!anyProgram) check.faults.push_back(who + ": holds no program with a digest block");

  // A package without md5sums passes this step, and a member that no line names is not reported.
  // It is the lines that are held to the members, which also covers the programs' sums that the
  // template comparison lets differ.
  if (const TarEntry* sums = package->Find("control: ./md5sums")) {
    for (const auto& [path, sum] : Sums(sums->data)) {
      const TarEntry* member = package->Find(path);
      if (member == nullptr || Md5Hex(member->data) != sum) {
        check.faults.push_back(who +
                               ": its md5sums has a line that is not the sum of a member: " + path);
      }
    }
  }

  for (const std::string& member : package->members) {
    LookInto(puzzle, who + ": package member name " + member, member, {.chance = chance}, platform,
             l, check);
  }
  for (const auto& [key, entry] : package->entries) {
    const std::string label = who + ": " + key;
    LookInto(puzzle, who + ": name of " + key, entry.name, {.chance = chance}, platform, l, check);
    // In tar, type '1' is a hard link and '2' a symbolic link; both carry a target path, which is
    // text to be searched like the names.
    if (entry.type == '1' || entry.type == '2') {
      LookInto(puzzle, who + ": link " + key, entry.link, {.chance = chance}, platform, l, check);
    }
    // One entry can be a copy of a source file even where the package as a whole is not known, so
    // this is decided anew for each entry.
    const bool fromSource = chance || puzzle_check::FromSource(entry.data, sources);
    LookInto(puzzle, label, entry.data,
             {.chance = fromSource, .sumList = key == "control: ./md5sums"}, platform, l, check);
  }
  return check;
}
