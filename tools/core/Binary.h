// SPDX-License-Identifier: MIT
// Reading the headers of the programs Tolvane ships: little-endian numbers,
// a PE file's header checksum and sections. Every
// read is bounded by the bytes at hand: a header that claims more than the
// file holds reads as nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A little-endian number of `width` bytes at `at`; 0 where the bytes do not
// reach.
std::uint64_t LittleEndian(std::string_view bytes, std::uint64_t at, std::size_t width);

// Appends `value` as a little-endian number of `width` bytes.
void PutLittleEndian(std::string& out, std::uint64_t value, std::size_t width);

// Whether `length` bytes from `at` lie inside `bytes`.
bool Fits(std::string_view bytes, std::uint64_t at, std::uint64_t length);

// Whether the file starts as a PE (MZ) file does.
bool IsPe(std::string_view file);

// Where a PE file keeps its header checksum, or 0 if it is no PE file with
// whole headers.
std::size_t PeChecksumOffset(std::string_view file);

// The PE header checksum as Windows' CheckSumMappedFile computes it: the
// file's 16-bit words summed with end-around carry, the checksum field taken
// as zero, plus the file's length.
std::uint32_t PeChecksum(std::string_view pe);

// Writes that checksum into a PE file; false if it is not one.
bool SetPeChecksum(std::string& pe);

// The name of the PE section that holds byte `at` of the file, or nothing
// if no section does (the headers).
std::optional<std::string> PeSectionAt(std::string_view pe, std::size_t at);

// A range of bytes, [begin, end).
struct ByteRange {
  std::size_t begin = 0, end = 0;
  bool Holds(std::size_t at) const { return at >= begin && at < end; }
};
