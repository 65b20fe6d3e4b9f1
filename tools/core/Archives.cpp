// SPDX-License-Identifier: MIT
#include "tools/core/Archives.h"

#include <cstdint>
#include <utility>

#include "tools/core/Gzip.h"

namespace {

// The entries a package's archive may hold: Tolvane's has a few dozen.
constexpr std::size_t kMostTarEntries = 10000;

}  // namespace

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
    members.push_back({name, file.substr(at - 60, 60), file.substr(at, size)});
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

}  // namespace

std::optional<std::vector<TarEntry>> TarEntries(std::string_view tar, std::string& fault) {
  std::vector<TarEntry> entries;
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
    if (header.find_first_not_of('\0') == std::string_view::npos) {
      // The end: tar and dpkg stop here, or read on where they differ. What
      // they would find is nothing, or the archive is not Tolvane's.
      if (tar.find_first_not_of('\0', at) != std::string_view::npos) {
        fault = "the tar archive holds data after its end";
        return std::nullopt;
      }
      return entries;
    }
    // dpkg refuses a header whose checksum (its bytes summed, the checksum
    // field as spaces) is not the one it holds.
    std::size_t sum = 0;
    for (std::size_t i = 0; i < 512; ++i) {
      sum += i >= 148 && i < 156 ? std::size_t{' '}
                                 : std::size_t{static_cast<unsigned char>(header[i])};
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
    // Headers that change how the next entry is read (pax records, GNU long
    // names and links) or what a file holds (sparse maps): GNU tar and dpkg
    // honour them, a reader that skips them sees another archive. Tolvane's
    // packages hold none.
    if (const char* kind = type == 'x' || type == 'g'   ? "a pax header"
                           : type == 'L' || type == 'K' ? "a GNU long name or link"
                           : type == 'S'                ? "a sparse file"
                                                        : nullptr) {
      fault =
          std::string("the tar archive holds ") + kind + ", which Tolvane's packages never hold";
      return std::nullopt;
    }
    std::string name = Field(header, 0, 100);
    // A path's prefix, as dpkg reads it: only in a POSIX header; a GNU
    // header keeps times there.
    if (header.substr(257, 6) == std::string_view("ustar\0", 6) && header[345] != '\0')
      name = Field(header, 345, 155) + "/" + name;
    TarEntry entry;
    entry.name = name;
    entry.type = type;
    entry.link = Field(header, 157, 100);
    entry.data = data;
    const std::optional<std::size_t> mode = Octal(header.substr(100, 8)),
                                     uid = Octal(header.substr(108, 8)),
                                     gid = Octal(header.substr(116, 8)),
                                     mtime = Octal(header.substr(136, 12));
    if (!mode || !uid || !gid || !mtime) {
      fault = "a tar header is damaged";
      return std::nullopt;
    }
    entry.mode = *mode, entry.uid = *uid, entry.gid = *gid, entry.mtime = *mtime;
    entry.user = Field(header, 265, 32), entry.group = Field(header, 297, 32);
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
    package.headers.emplace_back(member.header);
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
    } else if (!suffix.empty()) {
      fault = member.name + " is compressed in a way Tolvane's packages are not (they use gzip)";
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

namespace {

void PutMember(std::string& out, std::string_view model, std::string_view name,
               std::string_view data) {
  std::string header(model);
  header.replace(0, 16, std::string(name) + std::string(16 - name.size(), ' '));
  const std::string size = std::to_string(data.size());
  header.replace(48, 10, size + std::string(10 - size.size(), ' '));
  out += header;
  out += data;
  if (data.size() % 2 != 0) out += '\n';
}

}  // namespace

std::string WritePackage(const Package& model, std::string_view control, std::string_view data) {
  std::string out = "!<arch>\n";
  PutMember(out, model.headers[0], "debian-binary", "2.0\n");
  PutMember(out, model.headers[1], "control.tar.gz", GzipStored(control));
  PutMember(out, model.headers[2], "data.tar.gz", GzipStored(data));
  return out;
}
