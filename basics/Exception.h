// SPDX-License-Identifier: MIT
// The base of the program's own errors: a message in UTF-8 and nothing else.
// Not std::runtime_error: its reference-counted string would bring a second
// string implementation into every executable.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};
