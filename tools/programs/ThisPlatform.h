// SPDX-License-Identifier: MIT
// What the program reads here: gzip and packages, and natively xz too;
// compiled for Node (to hold the page's code to the native one), what the
// page reads.
#pragma once

#include "tools/check/Platform.h"

const Platform& ThisPlatform();
