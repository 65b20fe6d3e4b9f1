// SPDX-License-Identifier: MIT
// xz data, through liblzma: for this machine only (the page reads none).
#pragma once

#include <string_view>

#include "tools/core/Unpacked.h"

// What `data` unpacks to, bounded at 64 MiB and 80 MiB of decoder memory.
Unpacked Unxz(std::string_view data);
