// SPDX-License-Identifier: MIT
#include "tools/programs/ThisPlatform.h"

#include "tools/check/PackageCheck.h"
#ifndef __EMSCRIPTEN__
#include "tools/core/Xz.h"
#endif

const Platform& ThisPlatform() {
#ifdef __EMSCRIPTEN__
  static const Platform kPage = ReadingPlatform(nullptr);  // no xz, as in the page
#else
  static const Platform kPage = ReadingPlatform(Unxz);
#endif
  return kPage;
}
