// SPDX-License-Identifier: MIT
// The reference the tests hold PieceDigest to: OpenSSL's MD5 over the 7-bit
// folded bytes, written as upper-case hex with printf.
#pragma once

#include <openssl/evp.h>

#include <cstdio>
#include <string>
#include <string_view>

inline std::string OpenSslPieceDigest(std::u16string_view piece) {
  std::string bytes;
  for (char16_t unit : piece) bytes.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  std::string hex;
  char two[3];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02X", digest[i]);
    hex += two;
  }
  return hex;
}
