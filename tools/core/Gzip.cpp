// SPDX-License-Identifier: MIT
#include "tools/core/Gzip.h"

#include <algorithm>
#include <cstdint>

#include "tools/core/Binary.h"
#include "tools/core/Inflate.h"
#include "tools/core/Zip.h"

namespace {

// What one member may unpack to: a Tolvane package's archives unpack to
// well under 1 MiB.
constexpr std::size_t kMostUnpacked = std::size_t{64} << 20;

constexpr unsigned char kText = 1, kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16;

}  // namespace

// Walks the header forwards over its optional parts, takes the trailer from the last eight bytes,
// and gives all between to Inflate. Since Inflate refuses unused input, a second member or
// trailing bytes make the whole fail.
Unpacked Gunzip(std::string_view data) {
  const auto damaged = [] {
    return Unpacked{std::nullopt, "gzip data that is damaged or cut short"};
  };
  // 18 bytes are the fixed header of 10 and the trailer of 8.
  if (data.size() < 18 || data.substr(0, 3) != "\x1F\x8B\x08") return damaged();
  const auto flags = static_cast<unsigned char>(data[3]);
  if ((flags & ~(kText | kHeaderCrc | kExtra | kName | kComment)) != 0) return damaged();
  std::size_t at = 10;
  // The length may carry `at` past the end; the checks below catch that before anything is read
  // there.
  if (flags & kExtra) at += 2 + LittleEndian(data, at, 2);
  for (const unsigned char field : {kName, kComment}) {
    if ((flags & field) == 0) continue;
    const std::size_t end = at < data.size() ? data.find('\0', at) : std::string_view::npos;
    if (end == std::string_view::npos) return damaged();
    at = end + 1;
  }
  if (flags & kHeaderCrc) at += 2;
  // This also keeps the length passed to Inflate from wrapping below zero.
  if (at > data.size() || data.size() - at < 8) return damaged();
  const std::string_view trailer = data.substr(data.size() - 8);
  std::optional<std::string> out = Inflate(data.substr(at, data.size() - 8 - at), kMostUnpacked);
  if (!out) {
    return {
        std::nullopt,
        "gzip data that is damaged, cut short, followed by more, or unpacks to more than 64 MiB"};
  }
  if (LittleEndian(trailer, 0, 4) != Crc32(*out) ||
      LittleEndian(trailer, 4, 4) != (out->size() & 0xFFFFFFFF)) {
    return {std::nullopt, "gzip data whose check sum does not fit it"};
  }
  return {std::move(out), {}};
}

std::string GzipStored(std::string_view data) {
  // No name, no time, no extra flags; made on Unix (3), as gzip -n writes.
  std::string out("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10);
  std::size_t at = 0;
  // The body runs once even for empty data, because a deflate stream needs a final block.
  do {
    // A stored block's length has 16 bits, so 70,000 bytes become blocks of 65,535 and 4,465.
    const std::size_t length = std::min<std::size_t>(data.size() - at, 0xFFFF);
    out += static_cast<char>(at + length == data.size() ? 1 : 0);  // the last block, stored
    PutLittleEndian(out, static_cast<std::uint32_t>(length), 2);
    // The length's complement, which StoredBlock checks when reading back.
    PutLittleEndian(out, static_cast<std::uint32_t>(~length & 0xFFFF), 2);
    out.append(data.substr(at, length));
    at += length;
  } while (at < data.size());
  PutLittleEndian(out, Crc32(data), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(data.size() & 0xFFFFFFFF), 4);
  return out;
}
