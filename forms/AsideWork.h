// SPDX-License-Identifier: MIT
// Work that takes long, done away from the windows (Forms.h's RunAside), in
// steps: a page, which has one thread, draws the windows between them.
#pragma once

#include "basics/Text.h"

class TAsideWork {
 public:
  virtual ~TAsideWork() = default;
  // Does the next part of the work; false once it is all done.
  virtual bool Step() = 0;
  // What the work came to, once Step has said it is done.
  virtual Text Result() = 0;
};
