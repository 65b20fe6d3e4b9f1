// SPDX-License-Identifier: MIT
// The archives a Debian package is made of, natively and in the page alike:
// ar archives, tar archives, and a package read whole and written. Read as
// dpkg and GNU tar read them, or refused: a tar header that makes them read
// the archive otherwise than a plain reader (pax records, GNU long names,
// sparse files, data after the end) is never in Tolvane's packages. Every
// read is bounded: at most 64 MiB unpacked from one stream, 10,000 entries
// in one archive.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ArMember {
  std::string name;
  std::string_view header;  // its 60 bytes
  std::string_view data;
};

// The members of an ar archive; nothing if it is not one.
std::optional<std::vector<ArMember>> ArMembers(std::string_view file);

struct TarEntry {
  std::string name;
  char type = '0';  // '0' a file, '2' a symbolic link, '1' a hard link, '5' a folder
  std::string link;
  std::string_view data;
  // What the package installs it with, and its time.
  std::size_t mode = 0, uid = 0, gid = 0, mtime = 0;
  std::string user, group;
};

// Every entry, or why the archive cannot be read.
std::optional<std::vector<TarEntry>> TarEntries(std::string_view tar, std::string& fault);

// A package read whole: its ar members' names and headers, and its control
// and data entries in the archives' order, keyed "control: ./name" and
// "./name". Its archives are uncompressed, or gzip.
struct Package {
  std::vector<std::string> members;
  std::vector<std::string> headers;
  std::vector<std::pair<std::string, TarEntry>> entries;
  std::map<std::string, std::size_t> index;  // where each key is in entries
  std::vector<std::string> unpacked;  // the control and data archives, kept for the entries' views

  const TarEntry* Find(const std::string& key) const {
    const auto at = index.find(key);
    return at == index.end() ? nullptr : &entries[at->second].second;
  }
};

// The package, or why it cannot be read.
std::optional<Package> ReadPackage(std::string_view file, std::string& fault);

// A package as Tolvane writes every one: the control and data archives
// given, each gzip (GzipStored), under the ar headers of `model`'s members
// but for their names and sizes. The same archives give the same bytes.
std::string WritePackage(const Package& model, std::string_view control, std::string_view data);
