// SPDX-License-Identifier: MIT
#include "tools/core/Zip.h"

#include <array>

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

constexpr std::uint32_t kStored = 0, kVersion = 10;  // 1.0: stored files only
constexpr std::uint32_t kTime = 0, kDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01 00:00:00

// The fields the local header and the central directory share.
void PutCommon(std::string& out, const std::string& name, const std::string& data) {
  Put16(out, kVersion);  // needed to extract
  Put16(out, 0);         // flags
  Put16(out, kStored);
  Put16(out, kTime);
  Put16(out, kDate);
  Put32(out, Crc32(data));
  Put32(out, static_cast<std::uint32_t>(data.size()));  // compressed
  Put32(out, static_cast<std::uint32_t>(data.size()));  // uncompressed
  Put16(out, static_cast<std::uint32_t>(name.size()));
  Put16(out, 0);  // extra field
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char byte : bytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string zip, directory;
  for (const auto& [name, data] : files) {
    const auto offset = static_cast<std::uint32_t>(zip.size());
    Put32(zip, 0x04034b50);
    PutCommon(zip, name, data);
    zip += name;
    zip += data;

    Put32(directory, 0x02014b50);
    Put16(directory, kVersion);  // made by: MS-DOS, 1.0
    PutCommon(directory, name, data);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  Put32(zip, 0x06054b50);
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, static_cast<std::uint32_t>(files.size()));
  Put16(zip, static_cast<std::uint32_t>(files.size()));
  Put32(zip, static_cast<std::uint32_t>(directory.size()));
  Put32(zip, directoryOffset);
  Put16(zip, 0);  // comment
  return zip;
}

std::optional<std::vector<std::pair<std::string, std::string>>> ReadStoredZip(std::string_view zip) {
  const auto get = [&](std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(zip[at + i]);
    return value;
  };
  std::vector<std::pair<std::string, std::string>> files;
  std::size_t at = 0;
  while (zip.size() - at >= 30 && get(at, 4) == 0x04034B50) {
    // A puzzle's zip holds four files; thousands are no zip of Tolvane's.
    if (files.size() == kMostZipMembers) return std::nullopt;
    const std::uint32_t flags = get(at + 6, 2), method = get(at + 8, 2), crc = get(at + 14, 4);
    const std::size_t size = get(at + 18, 4), nameLength = get(at + 26, 2), extra = get(at + 28, 2);
    const std::size_t data = at + 30 + nameLength + extra;
    if ((flags & 8) != 0 || method != kStored || size != get(at + 22, 4) || data > zip.size() ||
        size > zip.size() - data) {
      return std::nullopt;
    }
    files.emplace_back(std::string(zip.substr(at + 30, nameLength)), std::string(zip.substr(data, size)));
    if (Crc32(files.back().second) != crc) return std::nullopt;
    at = data + size;
  }
  if (files.empty() || zip.size() - at < 4 || get(at, 4) != 0x02014B50) return std::nullopt;
  return files;
}
