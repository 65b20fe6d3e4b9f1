// SPDX-License-Identifier: MIT
#include "tools/core/Printable.h"

#include <cstdio>

#include "basics/Utf8.h"

namespace {

// Walks UTF-8 text one sequence at a time, copying what may be shown and writing the rest as
// escapes. SequenceLength tests whether the next bytes decode, and Printable then drops that
// sequence, or a single byte on failure, so each pass shortens the text.
bool ShownAsEscape(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t SequenceLength(std::string_view text) {
  // Reads text[0], so the caller must pass non-empty text.
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
  if (length == 0 || length > text.size()) return 0;
  return DecodeUtf8(text.substr(0, length)) ? length : 0;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string shown;
  char escape[16];
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    if (length == 0) {
      // Without the cast, a signed char holding 0xE9 would print as FFFFFFE9.
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[0]));
      shown += escape;
      text.remove_prefix(1);
      continue;
    }
    const Text unit = *DecodeUtf8(text.substr(0, length));
    // A character past U+FFFF decodes to two units; 0x10000 stands in for it, above everything
    // ShownAsEscape matches.
    const char32_t c = unit.size() == 1 ? unit[0] : 0x10000;
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (ShownAsEscape(c)) {
      std::snprintf(escape, sizeof escape, c < 0x80 ? "\\x%02X" : "\\u%04X",
                    static_cast<unsigned>(c));
      shown += escape;
    } else {
      shown += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return shown;
}
