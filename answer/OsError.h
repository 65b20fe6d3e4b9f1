// SPDX-License-Identifier: MIT
// An error the operating system reported: its error code and its own
// description of that code.
#pragma once

#include <cstdint>

#include "basics/Exception.h"
#include "basics/Text.h"

class OsError : public Exception {
 public:
  // what() reads "System Error.  Code: <code>.\n<description>" in UTF-8.
  OsError(std::uint32_t code, TextView description);
  std::uint32_t Code() const { return code_; }

 private:
  std::uint32_t code_;
};
