// SPDX-License-Identifier: MIT
// Text from a received file (a zip member's name, a program's words) as a
// terminal may show it: nothing in it can move the cursor, clear or hide a
// line, or turn the text around.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 text with every C0 and C1 control, DEL, line or paragraph
// separator and bidirectional control written as an escape (\n, \x1B,
// \u202E), and every byte that is not valid UTF-8 as \xNN.
std::string Printable(std::string_view text);
