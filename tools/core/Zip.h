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

// The files of a zip of stored files, such as StoredZip makes, each checked
// against its CRC-32; nothing if it is no such zip (compressed files, sizes
// given only after the data, a damaged entry, more than kMostZipMembers).
std::optional<std::vector<std::pair<std::string, std::string>>> ReadStoredZip(std::string_view zip);
