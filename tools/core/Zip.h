// SPDX-License-Identifier: MIT
// Zip archives: the one Tolvane writes (stored files, in the order given,
// every date 1980-01-01 00:00, so the same files give the same bytes on any
// machine, in any time zone and browser), and the reading of any zip a
// solver is handed.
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

// The most files a zip may hold for ReadZip to read it, and the most they
// may unpack to in all.
constexpr std::size_t kMostZipMembers = 1000;
constexpr std::size_t kMostZipBytes = std::size_t{16} << 20;

// What ReadZip found: the files, or why it read none.
struct ZipRead {
  std::optional<std::vector<std::pair<std::string, std::string>>> files;
  std::string fault;
  std::string comment;  // the archive's comment, where it has one
};

// The files of a zip (stored or deflated), read as unzip tools read a zip,
// or none, with the reason, wherever two tools could read it differently.
// The central directory is the truth; each file's own header (and data
// descriptor) must agree with it; the files lie end to end from the start to
// the directory, and the directory to its end record, with nothing between
// or after but a comment that holds no zip record. Refused: ZIP64, extra
// fields beyond the common harmless ones, encryption, several parts, a zip
// inside, and names two tools could write as different files (controls,
// invisible characters, "..", a drive, an absolute path, a trailing dot or
// space, a legacy code page, two names alike in letter case or width).
// Names are paths with "/"; folders themselves are not listed.
ZipRead ReadZip(std::string_view zip);
