#include "answer/PieceDigest.h"

#include <algorithm>

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// A piece short enough to fit with its padding in one block (at most 55 bytes)
// is folded straight into that block: no buffering, one compression.
constexpr std::size_t kOneBlockMax = 55;

Md5Digest OneBlockDigest(TextView piece) {
  std::uint8_t block[64] = {};
  std::transform(piece.begin(), piece.end(), block, FoldUnit);
  block[piece.size()] = 0x80;
  const std::uint64_t bits = std::uint64_t{piece.size()} * 8;
  for (int i = 0; i < 8; ++i) block[56 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  Md5State state = kMd5InitialState;
  Md5Compress(state, block);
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
    hex[2 * i] = kHexDigits[digest[i] >> 4];
    hex[2 * i + 1] = kHexDigits[digest[i] & 0xF];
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
