// SPDX-License-Identifier: MIT
// SHA-256 (FIPS 180-4), for the checksums that go with the puzzle files and
// the author's page's check of its templates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// In lower-case hex, as sha256sum writes it.
std::string Sha256Hex(std::string_view bytes);
