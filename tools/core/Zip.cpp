// SPDX-License-Identifier: MIT
#include "tools/core/Zip.h"

#include <algorithm>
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

ZipRead ReadStoredZip(std::string_view zip) {
  const auto get = [&](std::uint64_t at, std::size_t width) -> std::uint32_t {
    if (at > zip.size() || width > zip.size() - at) return 0;
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
      value = value << 8 | static_cast<unsigned char>(zip[static_cast<std::size_t>(at) + i]);
    }
    return value;
  };
  const auto fault = [](const char* why) { return ZipRead{std::nullopt, why, false}; };
  // The end of the central directory: the last record, with its comment
  // reaching the end of the file, as unzip finds it.
  std::size_t end = std::string_view::npos;
  for (std::size_t at = zip.size() >= 22 ? zip.size() - 22 : 0; zip.size() >= 22; --at) {
    if (get(at, 4) == 0x06054B50 && at + 22 + get(at + 20, 2) == zip.size()) {
      end = at;
      break;
    }
    if (at == 0 || zip.size() - at > 22 + 0xFFFF) break;
  }
  if (end == std::string_view::npos) return fault("it is no zip archive: it has no central directory");
  const std::uint32_t count = get(end + 10, 2), size = get(end + 12, 4), offset = get(end + 16, 4);
  if (get(end + 4, 2) != 0 || get(end + 6, 2) != 0 || get(end + 8, 2) != count) {
    return fault("it is a zip archive in several parts");
  }
  if (count > kMostZipMembers) return fault("it holds more than 1,000 files");
  if (std::uint64_t{offset} + size != end) return fault("there is data between its files and its directory");

  ZipRead read;
  read.files.emplace();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;  // each entry's local record
  std::vector<std::string> folded;
  for (std::uint64_t at = offset, i = 0; i < count; ++i) {
    if (at + 46 > end || get(at, 4) != 0x02014B50) return fault("its central directory is damaged");
    const std::uint32_t flags = get(at + 8, 2), method = get(at + 10, 2), crc = get(at + 16, 4),
                        packed = get(at + 20, 4), unpacked = get(at + 24, 4),
                        nameLength = get(at + 28, 2), local = get(at + 42, 4);
    const std::uint64_t next = at + 46 + nameLength + get(at + 30, 2) + get(at + 32, 2);
    if (next > end) return fault("its central directory is damaged");
    const std::string name(zip.substr(static_cast<std::size_t>(at) + 46, nameLength));
    at = next;
    if ((flags & 1) != 0) return fault("a file in it is encrypted");
    if (method != kStored || packed != unpacked) {
      return {std::nullopt, "a file in it is compressed, which no zip of Tolvane's is", true};
    }
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "..") {
      return fault("a file in it has a folder in its name");
    }
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (std::find(folded.begin(), folded.end(), lower) != folded.end()) {
      return fault("it holds two files of one name");
    }
    folded.push_back(lower);
    // The local record must say what the directory says.
    const std::uint64_t data = std::uint64_t{local} + 30 + get(local + 26, 2) + get(local + 28, 2);
    if (get(local, 4) != 0x04034B50 || get(local + 6, 2) != flags || get(local + 8, 2) != method ||
        get(local + 14, 4) != crc || get(local + 18, 4) != packed || get(local + 22, 4) != unpacked ||
        get(local + 26, 2) != nameLength || zip.substr(static_cast<std::size_t>(local) + 30, nameLength) != name || (flags & 8) != 0 ||
        data + packed > offset) {
      return fault("a file's own header does not agree with the directory");
    }
    std::string contents(zip.substr(static_cast<std::size_t>(data), packed));
    if (Crc32(contents) != crc) return fault("a file in it is damaged (its CRC-32 does not match)");
    spans.emplace_back(local, data + packed);
    read.files->emplace_back(name, std::move(contents));
  }
  // The records lie end to end from the start to the directory: none
  // overlaps another, and nothing hides between them.
  std::sort(spans.begin(), spans.end());
  std::uint64_t covered = 0;
  for (const auto& [from, to] : spans) {
    if (from != covered) return fault(from < covered ? "two of its files overlap" : "there is data between its files");
    covered = to;
  }
  if (covered != offset) return fault("there is data between its files and its directory");
  return read;
}
