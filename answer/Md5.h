// SPDX-License-Identifier: MIT
// MD5 as RFC 1321 defines it, bit for bit: the incremental Init/Update/Final
// form and a one-shot call. Not for security: MD5 is broken for collisions; the
// puzzle only needs the published function. No assembly, no intrinsics.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

using Md5Digest = std::array<std::uint8_t, 16>;
using Md5State = std::array<std::uint32_t, 4>;

inline constexpr Md5State kMd5InitialState = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// Runs the compression function over one 64-byte block. The block needs no
// alignment and is read little-endian whatever the host's byte order.
void Md5Compress(Md5State& state, const std::uint8_t* block);

// The same over a block already split into its sixteen little-endian words,
// for callers that build the words themselves.
void Md5CompressWords(Md5State& state, const std::uint32_t (&x)[16]);

// The four state words, each written little-endian.
Md5Digest Md5StateBytes(const Md5State& state);

class Md5Context {
 public:
  void Update(std::span<const std::uint8_t> data);
  Md5Digest Final();

 private:
  Md5State state_ = kMd5InitialState;
  std::uint64_t length_ = 0;  // bytes so far
  std::array<std::uint8_t, 64> buffer_{};
};

Md5Digest Md5(std::span<const std::uint8_t> data);
