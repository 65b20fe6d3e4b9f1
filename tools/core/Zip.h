// SPDX-License-Identifier: MIT
// A zip archive of stored (uncompressed) files, in the order given, every
// date 1980-01-01 00:00: the same files give the same bytes on any machine,
// in any time zone and browser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

std::uint32_t Crc32(std::string_view bytes);

// (name, contents) pairs; names in ASCII.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files);

// The most files a zip may hold for ReadStoredZip to read it.
constexpr std::size_t kMostZipMembers = 1000;

// What ReadStoredZip found: the files, or why it read none.
struct ZipRead {
  std::optional<std::vector<std::pair<std::string, std::string>>> files;
  std::string fault;
  bool compressed = false;  // the fault: a file in it is compressed (a zip made elsewhere)
};

// The files of a zip of stored files, read as unzip tools read a zip: the
// central directory is the truth, and each file's own header must agree with
// it (name, sizes, CRC-32, method, flags). The files lie end to end from the
// start to the directory, none overlapping another, nothing between them; no
// two names are the same (in any letter case), no name holds a folder, and
// each file's CRC-32 holds. Anything else reads as no files, with the reason.
ZipRead ReadStoredZip(std::string_view zip);
