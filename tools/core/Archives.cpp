// SPDX-License-Identifier: MIT
#include "tools/core/Archives.h"

#include <lzma.h>
#include <zlib.h>

#include <cstdint>
#include <utility>

namespace {

// What one compressed stream may unpack to: a Tolvane package's archives
// unpack to under 1 MiB.
constexpr std::size_t kMostUnpacked = std::size_t{64} << 20;
// The memory xz data may ask of its decoder: the dictionary of xz -9 and
// below (64 MiB) and the decoder's own needs.
constexpr std::uint64_t kMostXzMemory = std::uint64_t{80} << 20;
// The entries a package's archive may hold: Tolvane's has a few dozen.
constexpr std::size_t kMostTarEntries = 10000;

Unpacked TooLarge() { return {std::nullopt, "it unpacks to more than 64 MiB"}; }

}  // namespace

Unpacked Gunzip(std::string_view data) {
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return {std::nullopt, "zlib cannot start"};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buffer[1 << 16];
  int rc = Z_OK;
  while (rc == Z_OK && out.size() <= kMostUnpacked) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (out.size() > kMostUnpacked) return TooLarge();
  if (!whole) return {std::nullopt, "gzip data that is damaged, cut short or followed by more"};
  return {std::move(out), {}};
}

Unpacked Unxz(std::string_view data) {
  lzma_stream z = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&z, kMostXzMemory, 0) != LZMA_OK)
    return {std::nullopt, "liblzma cannot start"};
  z.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
  z.avail_in = data.size();
  std::string out;
  std::uint8_t buffer[1 << 16];
  lzma_ret rc = LZMA_OK;
  while (rc == LZMA_OK && out.size() <= kMostUnpacked) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    rc = lzma_code(&z, LZMA_FINISH);
    out.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
  }
  const bool whole = rc == LZMA_STREAM_END && z.avail_in == 0;
  lzma_end(&z);
  if (rc == LZMA_MEMLIMIT_ERROR) return {std::nullopt, "xz data that needs more than 80 MiB of memory to unpack"};
  if (out.size() > kMostUnpacked) return TooLarge();
  if (!whole) return {std::nullopt, "xz data that is damaged, cut short or followed by more"};
  return {std::move(out), {}};
}

std::optional<std::vector<ArMember>> ArMembers(std::string_view file) {
  if (file.substr(0, 8) != "!<arch>\n") return std::nullopt;
  std::vector<ArMember> members;
  for (std::size_t at = 8; at < file.size();) {
    if (file.size() - at < 60 || file.substr(at + 58, 2) != "`\n") return std::nullopt;
    std::string name(file.substr(at, 16));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.ends_with('/') && name != "/") name.pop_back();  // GNU ar's form
    std::size_t size = 0;
    for (char c : file.substr(at + 48, 10)) {
      if (c == ' ') break;
      if (c < '0' || c > '9') return std::nullopt;
      size = size * 10 + static_cast<std::size_t>(c - '0');
    }
    at += 60;
    if (size > file.size() - at) return std::nullopt;
    members.push_back({name, file.substr(at, size)});
    at += size + (size & 1);
  }
  return members;
}

namespace {

std::string Field(std::string_view header, std::size_t at, std::size_t length) {
  const std::string_view field = header.substr(at, length);
  return std::string(field.substr(0, field.find('\0')));
}

std::optional<std::size_t> Octal(std::string_view field) {
  std::size_t value = 0;
  bool any = false;
  for (char c : field) {
    if (c == '\0' || c == ' ') {
      if (any) break;
      continue;
    }
    if (c < '0' || c > '7') return std::nullopt;
    value = value * 8 + static_cast<std::size_t>(c - '0'), any = true;
  }
  return value;
}

// A pax header's path and linkpath.
void ReadPax(std::string_view records, std::string& name, std::string& link) {
  while (!records.empty()) {
    const std::size_t space = records.find(' ');
    std::size_t length = 0;
    for (char c : records.substr(0, space))
      length = length * 10 + static_cast<std::size_t>(c - '0');
    if (space == std::string_view::npos || length <= space || length > records.size()) return;
    const std::string_view record = records.substr(space + 1, length - space - 2);
    const std::size_t equals = record.find('=');
    if (record.substr(0, equals) == "path") name = record.substr(equals + 1);
    if (record.substr(0, equals) == "linkpath") link = record.substr(equals + 1);
    records.remove_prefix(length);
  }
}

}  // namespace

std::optional<std::vector<TarEntry>> TarEntries(std::string_view tar, std::string& fault) {
  std::vector<TarEntry> entries;
  std::string longName, longLink;
  for (std::size_t at = 0;;) {
    // The last entry's data may lack its padding: `at` then lies past the end.
    if (at > tar.size() || tar.size() - at < 512) {
      fault = "the tar archive is cut short";
      return std::nullopt;
    }
    if (entries.size() == kMostTarEntries) {
      fault = "the tar archive holds more than 10,000 entries";
      return std::nullopt;
    }
    const std::string_view header = tar.substr(at, 512);
    if (header.find_first_not_of('\0') == std::string_view::npos) return entries;
    // dpkg refuses a header whose checksum (its bytes summed, the checksum
    // field as spaces) is not the one it holds.
    std::size_t sum = 0;
    for (std::size_t i = 0; i < 512; ++i) {
      sum += i >= 148 && i < 156 ? std::size_t{' '} : std::size_t{static_cast<unsigned char>(header[i])};
    }
    if (Octal(header.substr(148, 8)) != sum) {
      fault = "a tar header is damaged (its checksum does not fit it)";
      return std::nullopt;
    }
    const std::optional<std::size_t> size = Octal(header.substr(124, 12));
    at += 512;
    if (!size || *size > tar.size() - at) {
      fault = "a tar header is damaged";
      return std::nullopt;
    }
    const std::string_view data = tar.substr(at, *size);
    at += (*size + 511) / 512 * 512;
    const char type = header[156] == '\0' || header[156] == '7' ? '0' : header[156];
    if (type == 'L' || type == 'K') {
      (type == 'L' ? longName : longLink) = std::string(data.substr(0, data.find('\0')));
      continue;
    }
    if (type == 'x') {
      ReadPax(data, longName, longLink);
      continue;
    }
    std::string name = Field(header, 0, 100);
    // A path's prefix, as dpkg reads it: only in a POSIX header; a GNU
    // header keeps times there.
    if (header.substr(257, 6) == std::string_view("ustar\0", 6) && header[345] != '\0')
      name = Field(header, 345, 155) + "/" + name;
    TarEntry entry;
    entry.name = longName.empty() ? name : longName;
    entry.type = type;
    entry.link = longLink.empty() ? Field(header, 157, 100) : longLink;
    entry.data = data;
    const std::optional<std::size_t> mode = Octal(header.substr(100, 8)), uid = Octal(header.substr(108, 8)),
                                     gid = Octal(header.substr(116, 8)), mtime = Octal(header.substr(136, 12));
    if (!mode || !uid || !gid || !mtime) {
      fault = "a tar header is damaged";
      return std::nullopt;
    }
    entry.mode = *mode, entry.uid = *uid, entry.gid = *gid, entry.mtime = *mtime;
    entry.user = Field(header, 265, 32), entry.group = Field(header, 297, 32);
    longName.clear(), longLink.clear();
    if (type != '0' && type != '1' && type != '2' && type != '5') {
      fault = entry.name + " is neither a file, a folder nor a link";
      return std::nullopt;
    }
    entries.push_back(std::move(entry));
  }
}


std::optional<Package> ReadPackage(std::string_view file, std::string& fault) {
  const std::optional<std::vector<ArMember>> members = ArMembers(file);
  if (!members) {
    fault = "it is not an ar archive";
    return std::nullopt;
  }
  Package package;
  package.unpacked.reserve(members->size());
  for (std::size_t i = 0; i < members->size(); ++i) {
    const ArMember& member = (*members)[i];
    package.members.push_back(member.name);
    if (i == 0) {
      if (member.name != "debian-binary" || member.data != "2.0\n") {
        fault = "it does not begin as a Debian package (debian-binary 2.0)";
        return std::nullopt;
      }
      continue;
    }
    const std::string_view kind = i == 1 ? "control.tar" : "data.tar";
    if (i > 2 || member.name.substr(0, kind.size()) != kind) {
      fault = "it has a member a Debian package does not have: " + member.name;
      return std::nullopt;
    }
    const std::string suffix = member.name.substr(kind.size());
    Unpacked unpacked{std::string(member.data), {}};
    if (suffix == ".gz") {
      unpacked = Gunzip(member.data);
    } else if (suffix == ".xz") {
      unpacked = Unxz(member.data);
    } else if (!suffix.empty()) {
      fault = member.name + " is compressed in a way this check does not read";
      return std::nullopt;
    }
    if (!unpacked.bytes) {
      fault = member.name + ": " + unpacked.fault;
      return std::nullopt;
    }
    package.unpacked.push_back(std::move(*unpacked.bytes));
    const std::optional<std::vector<TarEntry>> entries = TarEntries(package.unpacked.back(), fault);
    if (!entries) {
      fault = member.name + ": " + fault;
      return std::nullopt;
    }
    for (const TarEntry& entry : *entries) {
      // A second entry of one name would hide the first from whoever reads
      // the package by name, as dpkg does.
      const std::string key = (i == 1 ? "control: " : "") + entry.name;
      if (!package.index.emplace(key, package.entries.size()).second) {
        fault = member.name + ": it holds " + entry.name + " twice";
        return std::nullopt;
      }
      package.entries.emplace_back(key, entry);
    }
  }
  if (package.members.size() != 3) {
    fault = "it lacks its control or data archive";
    return std::nullopt;
  }
  return package;
}
