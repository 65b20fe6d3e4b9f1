// SPDX-License-Identifier: MIT
#include "tools/programs/ThisPlatform.h"

#ifndef __EMSCRIPTEN__
#include "tools/check/PackageCheck.h"
#endif

const Platform& ThisPlatform() {
#ifdef __EMSCRIPTEN__
  static constexpr Platform kPage{};  // no gzip, xz or package, as in the page
  return kPage;
#else
  static const Platform kNative = NativePlatform();
  return kNative;
#endif
}
