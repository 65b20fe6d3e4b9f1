// SPDX-License-Identifier: MIT
#include "tools/stamp/PackagedProgram.h"

#include <span>

#include "answer/Md5.h"
#include "tools/core/Hex.h"

namespace {

// Finds the one program inside a package and swaps it for another of the same size. FindProgram
// unpacks the package and picks the entry with a digest block; reading copies that entry out, and
// replacing also renews its md5sums line before the package is written again. The entries' data
// point into the unpacked archives, so a Found must keep its package for as long as its program is
// used.
struct Found {
  std::optional<Package> package;
  const TarEntry* program = nullptr;
  StampFault fault = StampFault::kNone;
};

Found FindProgram(std::string_view file) {
  Found found;
  std::string why;
  found.package = ReadPackage(file, why);
  if (!found.package) {
    found.fault = StampFault::kBadPackage;
    return found;
  }
  for (const auto& [key, entry] : found.package->entries) {
    if (key.starts_with("control: ") || !IsPackagedProgram(entry)) continue;
    if (found.program != nullptr) {
      found.fault = StampFault::kTwoBlocks;
      return found;
    }
    found.program = &entry;
  }
  if (found.program == nullptr) found.fault = StampFault::kNoBlock;
  return found;
}

}  // namespace

bool IsPackage(std::string_view file) { return file.starts_with("!<arch>\n"); }

bool IsPackagedProgram(const TarEntry& entry) {
  // A broken or doubled block counts too, so the digest reader can later name the exact fault.
  return entry.type == '0' && FindDigestBlock(entry.data).fault != StampFault::kNoBlock;
}

std::string Md5Hex(std::string_view bytes) {
  return LowerHex(
      Md5(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
}

StampFault ReadPackagedProgram(std::string_view package, std::string& program) {
  const Found found = FindProgram(package);
  if (found.fault == StampFault::kNone) program = found.program->data;
  return found.fault;
}

StampFault RewritePackage(std::string& package) {
  std::string program;
  if (StampFault fault = ReadPackagedProgram(package, program); fault != StampFault::kNone)
    return fault;
  // The program replaces itself, so its bytes and sum stay and just the packaging is renewed.
  return ReplacePackagedProgram(package, program);
}

StampFault ReplacePackagedProgram(std::string& file, std::string_view program) {
  const Found found = FindProgram(file);
  if (found.fault != StampFault::kNone) return found.fault;
  const Package& package = *found.package;
  const TarEntry& old = *found.program;
  if (program.size() != old.data.size()) return StampFault::kBadPackage;
  std::string control = package.unpacked[0], data = package.unpacked[1];
  // The entry's offset in the original archive holds in the copy too, and the equal size leaves
  // all that follows in place.
  data.replace(static_cast<std::size_t>(old.data.data() - package.unpacked[1].data()),
               program.size(), program);
  // md5sums names the file without its "./": "<32 digits>  usr/games/Tolvane".
  const TarEntry* sums = package.Find("control: ./md5sums");
  const std::string line =
      Md5Hex(old.data) + "  " + old.name.substr(old.name.starts_with("./") ? 2 : 0) + "\n";
  const std::size_t at = sums == nullptr ? std::string_view::npos : sums->data.find(line);
  // The match must start a line; the old sum is part of it, so an md5sums that disagrees with the
  // program is refused.
  if (at == std::string_view::npos || (at != 0 && sums->data[at - 1] != '\n'))
    return StampFault::kBadPackage;
  control.replace(static_cast<std::size_t>(sums->data.data() - package.unpacked[0].data()) + at, 32,
                  Md5Hex(program));
  file = WritePackage(package, control, data);
  return StampFault::kNone;
}
