// SPDX-License-Identifier: MIT
#include "tools/core/Binary.h"

// Reads and writes little-endian numbers within a byte string, and builds the PE header functions
// on them. A number that does not lie wholly inside the bytes reads as 0, so callers that must
// tell this from a real zero ask Fits first. PeChecksumOffset decides whether the headers are
// usable; PeChecksum uses it to leave the field out, and SetPeChecksum to find where to write.
std::uint64_t LittleEndian(std::string_view bytes, std::uint64_t at, std::size_t width) {
  if (at > bytes.size() || width > bytes.size() - at) return 0;
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    value = value << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(at) + i]);
  }
  return value;
}

void PutLittleEndian(std::string& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

bool Fits(std::string_view bytes, std::uint64_t at, std::uint64_t length) {
  // Subtracting after the first test avoids at + length, which could wrap round for huge values.
  return at <= bytes.size() && length <= bytes.size() - at;
}

bool IsPe(std::string_view file) { return file.starts_with("MZ"); }

std::size_t PeChecksumOffset(std::string_view file) {
  if (!IsPe(file) || file.size() < 0x40) return 0;
  const std::uint64_t header = LittleEndian(file, 0x3C, 4);
  // A real offset is at least 88, which leaves 0 free to mean that there is none.
  const std::uint64_t offset = header + 4 + 20 + 64;  // signature, file header, up to CheckSum
  if (!Fits(file, header, 4) || !Fits(file, offset, 4) ||
      file.substr(static_cast<std::size_t>(header), 4) != std::string_view("PE\0\0", 4)) {
    return 0;
  }
  return static_cast<std::size_t>(offset);
}

std::uint32_t PeChecksum(std::string_view pe) {
  const std::size_t field = PeChecksumOffset(pe);
  // Reads past the end give 0, which pads a file of odd length to a whole word.
  const auto byte = [&](std::size_t i) -> std::uint32_t {
    const bool inField = field != 0 && i >= field && i < field + 4;
    return i < pe.size() && !inField ? static_cast<unsigned char>(pe[i]) : 0;
  };
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < pe.size(); i += 2) {
    sum += byte(i) | byte(i + 1) << 8;
    // Folding the carry back keeps the sum within 16 bits: 0xFFFF + 2 is 0x10001, which becomes 2.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + pe.size());
}

bool SetPeChecksum(std::string& pe) {
  const std::size_t field = PeChecksumOffset(pe);
  if (field == 0) return false;
  const std::uint32_t checksum = PeChecksum(pe);
  for (std::size_t i = 0; i < 4; ++i) pe[field + i] = static_cast<char>(checksum >> (8 * i) & 0xFF);
  return true;
}

std::optional<std::string> PeSectionAt(std::string_view pe, std::size_t at) {
  const std::uint64_t header = LittleEndian(pe, 0x3C, 4);
  // The section table follows the 4-byte signature, the 20-byte file header and the optional
  // header, whose size is read here.
  const std::uint64_t sections = header + 24 + LittleEndian(pe, header + 20, 2);
  for (std::uint64_t i = 0; i < LittleEndian(pe, header + 6, 2); ++i) {
    const std::uint64_t entry = sections + 40 * i;
    if (!Fits(pe, entry, 40)) break;
    const std::uint64_t raw = LittleEndian(pe, entry + 20, 4),
                        size = LittleEndian(pe, entry + 16, 4);
    if (at >= raw && at < raw + size) {
      const std::string_view name = pe.substr(static_cast<std::size_t>(entry), 8);
      // A name of a full eight bytes has no NUL; find then gives npos and substr keeps all eight.
      return std::string(name.substr(0, name.find('\0')));
    }
  }
  return std::nullopt;
}
