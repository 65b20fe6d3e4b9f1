// SPDX-License-Identifier: MIT
#include "tools/core/Zip.h"

#include <algorithm>
#include <array>

#include "basics/Utf8.h"
#include "tools/core/Binary.h"
#include "tools/core/Inflate.h"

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

constexpr std::uint32_t kStored = 0, kVersion = 10;                  // 1.0: stored files only
constexpr std::uint32_t kTime = 0, kDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01 00:00:00

// The fields the local header and the central directory share.
void PutCommon(std::string& out, const std::string& name, const std::string& data) {
  PutLittleEndian(out, kVersion, 2);  // needed to extract
  PutLittleEndian(out, 0, 2);         // flags
  PutLittleEndian(out, kStored, 2);
  PutLittleEndian(out, kTime, 2);
  PutLittleEndian(out, kDate, 2);
  PutLittleEndian(out, Crc32(data), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(data.size()), 4);  // compressed
  PutLittleEndian(out, static_cast<std::uint32_t>(data.size()), 4);  // uncompressed
  PutLittleEndian(out, static_cast<std::uint32_t>(name.size()), 2);
  PutLittleEndian(out, 0, 2);  // extra field
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char byte : bytes)
    crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string zip, directory;
  for (const auto& [name, data] : files) {
    const auto offset = static_cast<std::uint32_t>(zip.size());
    PutLittleEndian(zip, 0x04034b50, 4);
    PutCommon(zip, name, data);
    zip += name;
    zip += data;

    PutLittleEndian(directory, 0x02014b50, 4);
    PutLittleEndian(directory, kVersion, 2);  // made by: MS-DOS, 1.0
    PutCommon(directory, name, data);
    PutLittleEndian(directory, 0, 2);  // comment
    PutLittleEndian(directory, 0, 2);  // disk
    PutLittleEndian(directory, 0, 2);  // internal attributes
    PutLittleEndian(directory, 0, 4);  // external attributes
    PutLittleEndian(directory, offset, 4);
    directory += name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  PutLittleEndian(zip, 0x06054b50, 4);
  PutLittleEndian(zip, 0, 2);
  PutLittleEndian(zip, 0, 2);
  PutLittleEndian(zip, static_cast<std::uint32_t>(files.size()), 2);
  PutLittleEndian(zip, static_cast<std::uint32_t>(files.size()), 2);
  PutLittleEndian(zip, static_cast<std::uint32_t>(directory.size()), 4);
  PutLittleEndian(zip, directoryOffset, 4);
  PutLittleEndian(zip, 0, 2);  // comment
  return zip;
}

namespace {

constexpr std::uint32_t kDeflated = 8;
constexpr std::uint32_t kEncrypted = 1 | 1 << 6, kDescriptor = 1 << 3, kUtf8Names = 1 << 11;

// Extra fields every common zip tool writes and none reads as a name, a size
// or a place: Info-ZIP's times and Unix owners, and NTFS times.
bool HarmlessExtra(std::uint64_t id) { return id == 0x5455 || id == 0x7875 || id == 0x000A; }

// Why a record's extra fields could be read otherwise, or nothing.
const char* ExtraFault(std::string_view extra) {
  while (!extra.empty()) {
    if (extra.size() < 4) return "a file in it has damaged extra fields";
    const std::uint64_t id = LittleEndian(extra, 0, 2), size = LittleEndian(extra, 2, 2);
    if (size > extra.size() - 4) return "a file in it has damaged extra fields";
    if (id == 0x0001) return "it is a ZIP64 archive, which unzip tools read in different ways";
    if (!HarmlessExtra(id)) {
      return "a file in it carries an extra field (such as another name for it) that unzip tools "
             "read in different ways";
    }
    extra.remove_prefix(4 + static_cast<std::size_t>(size));
  }
  return nullptr;
}

// Code points that show as nothing or turn the text around: a name holding
// one may show as another.
bool Invisible(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
         (c >= 0xFFF0 && c <= 0xFFFF) || (c >= 0x0300 && c <= 0x036F) ||
         (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE2F);
}

// Why a member's name could be written as another file than it shows, or
// nothing. Each part of the path must be a plain name: no control, no
// invisible or combining character (which would let two spellings of one
// name pass as two names), no drive, no "..", no trailing dot or space
// (Windows drops them).
const char* NameFault(std::string_view name, std::uint32_t flags, std::u32string& key) {
  if (name.empty()) return "a file in it has no name";
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && (flags & kUtf8Names) == 0) {
    return "a file's name in it is in a legacy code page, which unzip tools read in different ways";
  }
  const std::optional<Text> text = DecodeUtf8(name);
  if (!text) return "a file's name in it is not valid UTF-8";
  key.clear();
  for (std::size_t i = 0; i < text->size(); ++i) {
    char32_t c = (*text)[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text->size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + ((*text)[++i] - 0xDC00);
    }
    if (c < 0x20 || c == 0x7F || c == '\\' || c == ':' || Invisible(c)) {
      return "a file's name in it holds a character that shows as another or as nothing";
    }
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;  // full-width forms read as ASCII
    if (c >= 'A' && c <= 'Z') c += 32;
    key += c;
  }
  std::string_view rest = name;
  if (rest.starts_with('/')) return "a file in it has an absolute path";
  if (rest.ends_with('/')) rest.remove_suffix(1);  // a folder
  for (;;) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..")
      return "a file in it has a path that leaves its folder";
    if (part.ends_with('.') || part.ends_with(' ')) {
      return "a file's name in it ends in a dot or a space, which Windows drops";
    }
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return nullptr;
}

}  // namespace

ZipRead ReadZip(std::string_view zip) {
  const auto get = [&](std::uint64_t at, std::size_t width) {
    return static_cast<std::uint32_t>(LittleEndian(zip, at, width));
  };
  const auto fault = [](const char* why) { return ZipRead{std::nullopt, why, {}}; };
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
  if (end == std::string_view::npos)
    return fault("it is no zip archive: it has no central directory");
  // Tools differ on which end record they take when there are several, and
  // on ZIP64 records: a comment holding a signature, and any ZIP64 record,
  // are refused.
  if (zip.substr(end + 22).find("PK") != std::string_view::npos) {
    return fault("its comment holds zip records, which unzip tools read in different ways");
  }
  const std::uint32_t count = get(end + 10, 2), size = get(end + 12, 4), offset = get(end + 16, 4);
  if (count == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF ||
      (end >= 20 && get(end - 20, 4) == 0x07064B50)) {
    return fault("it is a ZIP64 archive, which unzip tools read in different ways");
  }
  if (get(end + 4, 2) != 0 || get(end + 6, 2) != 0 || get(end + 8, 2) != count) {
    return fault("it is a zip archive in several parts");
  }
  if (count > kMostZipMembers) return fault("it holds more than 1,000 files");
  if (std::uint64_t{offset} + size != end)
    return fault("there is data between its files and its directory");

  ZipRead read;
  read.files.emplace();
  read.comment = zip.substr(end + 22);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;  // each entry's local record
  std::vector<std::u32string> keys;
  std::uint64_t unpackedInAll = 0;
  std::uint64_t at = offset;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + 46 > end || get(at, 4) != 0x02014B50) return fault("its central directory is damaged");
    const std::uint32_t flags = get(at + 8, 2), method = get(at + 10, 2), crc = get(at + 16, 4),
                        packed = get(at + 20, 4), unpacked = get(at + 24, 4),
                        nameLength = get(at + 28, 2), extraLength = get(at + 30, 2),
                        local = get(at + 42, 4);
    const std::uint64_t next = at + 46 + nameLength + extraLength + get(at + 32, 2);
    if (next > end || get(at + 34, 2) != 0) return fault("its central directory is damaged");
    const std::string_view name = zip.substr(static_cast<std::size_t>(at) + 46, nameLength);
    if (const char* why =
            ExtraFault(zip.substr(static_cast<std::size_t>(at) + 46 + nameLength, extraLength))) {
      return fault(why);
    }
    at = next;
    if ((flags & kEncrypted) != 0 || method == 99) return fault("a file in it is encrypted");
    if (method != kStored && method != kDeflated) {
      return fault("a file in it is compressed in a way that not every unzip tool reads");
    }
    if (packed == 0xFFFFFFFF || unpacked == 0xFFFFFFFF || local == 0xFFFFFFFF) {
      return fault("it is a ZIP64 archive, which unzip tools read in different ways");
    }
    std::u32string key;
    if (const char* why = NameFault(name, flags, key)) return fault(why);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
      return fault("it holds two files of one name");
    }
    keys.push_back(key);
    // The local record must say what the directory says.
    const std::uint64_t localExtra = get(local + 28, 2);
    const std::uint64_t data = std::uint64_t{local} + 30 + get(local + 26, 2) + localExtra;
    const bool described = (flags & kDescriptor) != 0;
    if (get(local, 4) != 0x04034B50 || get(local + 6, 2) != flags || get(local + 8, 2) != method ||
        (!described && (get(local + 14, 4) != crc || get(local + 18, 4) != packed ||
                        get(local + 22, 4) != unpacked)) ||
        get(local + 26, 2) != nameLength ||
        zip.substr(std::min<std::size_t>(local + 30, zip.size()), nameLength) != name ||
        data + packed > offset) {
      return fault("a file's own header does not agree with the directory");
    }
    if (const char* why = ExtraFault(zip.substr(static_cast<std::size_t>(local) + 30 + nameLength,
                                                static_cast<std::size_t>(localExtra)))) {
      return fault(why);
    }
    // A data descriptor after the data, where the flags say so, must agree
    // too.
    std::uint64_t recordEnd = data + packed;
    if (described) {
      const std::uint64_t signed_ = get(recordEnd, 4) == 0x08074B50 ? 4 : 0;
      if (recordEnd + signed_ + 12 > offset || get(recordEnd + signed_, 4) != crc ||
          get(recordEnd + signed_ + 4, 4) != packed ||
          get(recordEnd + signed_ + 8, 4) != unpacked) {
        return fault("a file's own header does not agree with the directory");
      }
      recordEnd += signed_ + 12;
    }
    spans.emplace_back(local, recordEnd);
    if (name.ends_with('/')) {
      if (unpacked != 0) return fault("a folder in it holds data");
      continue;
    }
    unpackedInAll += unpacked;
    if (unpackedInAll > kMostZipBytes)
      return fault("its files unpack to more than 16 MiB, far more than a puzzle's");
    const std::string_view stored = zip.substr(static_cast<std::size_t>(data), packed);
    std::optional<std::string> contents;
    if (method == kStored) {
      if (packed != unpacked) return fault("a file's own header does not agree with the directory");
      contents.emplace(stored);
    } else {
      contents = Inflate(stored, unpacked);
      if (!contents || contents->size() != unpacked)
        return fault("a compressed file in it is damaged");
    }
    if (Crc32(*contents) != crc)
      return fault("a file in it is damaged (its CRC-32 does not match)");
    if (contents->starts_with("PK\x03\x04") || contents->starts_with("PK\x05\x06")) {
      return fault("it holds another zip, which this check does not open");
    }
    read.files->emplace_back(std::string(name), std::move(*contents));
  }
  if (at != end) return fault("its central directory holds more than its files");
  // The records lie end to end from the start to the directory: none
  // overlaps another, and nothing hides between them.
  std::sort(spans.begin(), spans.end());
  std::uint64_t covered = 0;
  for (const auto& [from, to] : spans) {
    if (from != covered)
      return fault(from < covered ? "two of its files overlap" : "there is data between its files");
    covered = to;
  }
  if (covered != offset) return fault("there is data between its files and its directory");
  return read;
}
