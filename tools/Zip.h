// SPDX-License-Identifier: MIT
// A zip archive of stored (uncompressed) files, in the order given, every
// date 1980-01-01 00:00: the same files give the same bytes on any machine,
// in any time zone and browser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

std::uint32_t Crc32(std::string_view bytes);

// (name, contents) pairs; names in ASCII.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files);
