// SPDX-License-Identifier: MIT
// gzip data (RFC 1952), read and written by the same code natively and in
// the page, so both read a package alike and write the same bytes. What is
// written is stored deflate blocks, with no name and no time: the same input
// gives the same file on any machine, and every gzip reader takes it.
#pragma once

#include <string>
#include <string_view>

#include "tools/core/Unpacked.h"

// One gzip member, whole: its header as written by any gzip, its deflate
// data, and a trailer whose CRC-32 and length fit what it unpacks to.
// Refused: anything after the member (a second member too, which tar and
// dpkg would read on), and more than 64 MiB unpacked.
Unpacked Gunzip(std::string_view data);

// `data` as gzip, in stored blocks.
std::string GzipStored(std::string_view data);
