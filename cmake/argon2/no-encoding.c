/* SPDX-License-Identifier: MIT */
/* In place of the reference code's encoding.c: the "$argon2id$v=19$..."
   string form of a hash, which Tolvane never writes or reads. Its encoder
   formats numbers with sprintf, and would bring the C library's whole
   printf into the 32-bit Windows program (the linker there keeps every
   function of an object it loads). Each function says it cannot. */
#include <stddef.h>
#include <stdint.h>

#include "argon2.h"

int encode_string(char *dst, size_t dst_len, argon2_context *ctx, argon2_type type) {
  (void)dst, (void)dst_len, (void)ctx, (void)type;
  return ARGON2_ENCODING_FAIL;
}

int decode_string(argon2_context *ctx, const char *str, argon2_type type) {
  (void)ctx, (void)str, (void)type;
  return ARGON2_DECODING_FAIL;
}

size_t b64len(uint32_t len) { return len / 3 * 4 + (len % 3 ? len % 3 + 1 : 0); }

size_t numlen(uint32_t num) {
  size_t len = 1;
  while (num >= 10) num /= 10, ++len;
  return len;
}
