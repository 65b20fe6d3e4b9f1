// SPDX-License-Identifier: MIT
// Reading a whole file, for the tools' command-line front ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The most a tool reads of one file, as the author's page does: far beyond
// any file Tolvane makes (the largest is under 200 KB), and small enough that
// a file such as /dev/zero costs no more than that.
constexpr std::size_t kMostFileBytes = std::size_t{16} << 20;

// The file's bytes, or nothing if it cannot be opened or read whole, or if
// it holds more than kMostFileBytes (then *tooLarge is set, where given).
std::optional<std::string> ReadFile(const std::string& path, bool* tooLarge = nullptr);
