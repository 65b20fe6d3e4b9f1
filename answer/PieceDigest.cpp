// SPDX-License-Identifier: MIT
#include "answer/PieceDigest.h"

#include <algorithm>
#include <cstring>

namespace {

// Both digits of every byte value, so a byte costs one lookup and one copy.
using HexPair = std::array<char16_t, 2>;
constexpr auto kHexPairs = [] {
  constexpr char16_t digits[] = u"0123456789ABCDEF";
  std::array<HexPair, 256> pairs{};
  for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {digits[i >> 4], digits[i & 0xF]};
  return pairs;
}();

// A piece short enough to fit with its padding in one block (at most 55 bytes)
// is folded straight into that block: no buffering, one compression.
constexpr std::size_t kOneBlockMax = 55;

// The block is built as words, not bytes: bytes stored one by one and then
// read back as words would stall the loads that start the compression.
Md5Digest OneBlockDigest(TextView piece) {
  std::uint32_t x[16] = {};
  std::size_t i = 0;
  for (char16_t unit : piece) {
    x[i / 4] |= std::uint32_t{FoldUnit(unit)} << (8 * (i % 4));
    ++i;
  }
  x[i / 4] |= std::uint32_t{0x80} << (8 * (i % 4));
  const std::uint64_t bits = std::uint64_t{piece.size()} * 8;
  x[14] = static_cast<std::uint32_t>(bits);
  x[15] = static_cast<std::uint32_t>(bits >> 32);
  Md5State state = kMd5InitialState;
  Md5CompressWords(state, x);
  return Md5StateBytes(state);
}

Md5Digest StreamedDigest(TextView piece) {
  Md5Context context;
  std::uint8_t chunk[256];
  while (!piece.empty()) {
    const std::size_t n = std::min(piece.size(), sizeof chunk);
    std::transform(piece.begin(), piece.begin() + n, chunk, FoldUnit);
    context.Update({chunk, n});
    piece.remove_prefix(n);
  }
  return context.Final();
}

}  // namespace

HexDigest HexUpper(const Md5Digest& digest) {
  HexDigest hex;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    std::memcpy(&hex[2 * i], kHexPairs[digest[i]].data(), sizeof(HexPair));
  }
  return hex;
}

HexDigest PieceDigestHex(TextView piece) {
  return HexUpper(piece.size() <= kOneBlockMax ? OneBlockDigest(piece) : StreamedDigest(piece));
}

Text PieceDigest(TextView piece) {
  const HexDigest hex = PieceDigestHex(piece);
  return Text(hex.begin(), hex.end());
}
