// SPDX-License-Identifier: MIT
// Reading a whole file, for the tools' command-line front ends.
#pragma once

#include <optional>
#include <string>

// The file's bytes, or nothing if it cannot be opened or read whole.
std::optional<std::string> ReadFile(const std::string& path);
