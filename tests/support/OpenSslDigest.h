// SPDX-License-Identifier: MIT
// OpenSSL's digests, the reference the tests hold ours to: PieceDigest to
// its MD5 over the 7-bit folded bytes, written as upper-case hex with printf.
#pragma once

#include <openssl/evp.h>

#include <cstdio>
#include <string>
#include <string_view>

// hexFormat: "%02X" or "%02x", one byte's two digits.
inline std::string OpenSslDigestHex(std::string_view bytes, const EVP_MD* algorithm,
                                    const char* hexFormat) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, algorithm, nullptr);
  std::string hex;
  char two[3];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, hexFormat, digest[i]);
    hex += two;
  }
  return hex;
}

inline std::string OpenSslPieceDigest(std::u16string_view piece) {
  std::string bytes;
  for (char16_t unit : piece) bytes.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return OpenSslDigestHex(bytes, EVP_md5(), "%02X");
}
