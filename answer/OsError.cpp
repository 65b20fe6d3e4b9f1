// SPDX-License-Identifier: MIT
#include "answer/OsError.h"

#include <string>

#include "basics/Utf8.h"

// Builds the exception's text from code and description, keeping the code for Code().
OsError::OsError(std::uint32_t code, TextView description)
    : Exception("System Error.  Code: " + std::to_string(code) + ".\n" + EncodeUtf8(description)),
      code_(code) {}
