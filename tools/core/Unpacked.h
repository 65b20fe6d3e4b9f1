// SPDX-License-Identifier: MIT
// Compressed data unpacked, or why not: what a reader of gzip or xz gives,
// where a build has one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct Unpacked {
  std::optional<std::string> bytes;
  std::string fault;
};
using Unpacker = Unpacked (*)(std::string_view data);
