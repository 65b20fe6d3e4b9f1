// SPDX-License-Identifier: MIT
// Raw deflate data (RFC 1951), as a zip holds a compressed file. Strict as
// zlib is: a code that claims more than its bits allow, a distance before
// the start, a length or distance symbol no table has, or data that does not
// end exactly with its last block is refused. The same code runs natively
// and in the page, so both read a zip alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What `data` unpacks to, or nothing if it is damaged, cut short, followed
// by more, or would unpack to more than `most` bytes.
std::optional<std::string> Inflate(std::string_view data, std::size_t most);
