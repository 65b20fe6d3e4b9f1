// SPDX-License-Identifier: MIT
#include "tools/core/Xz.h"

#include <lzma.h>

#include <cstdint>
#include <string>

namespace {

// Unpacks xz data held in memory through liblzma, one 64 KiB buffer at a time, with separate caps
// on output and decoder memory. The decoder is freed before the outcome is turned into bytes or a
// fault.
constexpr std::size_t kMostUnpacked = std::size_t{64} << 20;
// The memory xz data may ask of its decoder: the dictionary of xz -9 and
// below (64 MiB) and the decoder's own needs.
constexpr std::uint64_t kMostXzMemory = std::uint64_t{80} << 20;

}  // namespace

Unpacked Unxz(std::string_view data) {
  lzma_stream z = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&z, kMostXzMemory, 0) != LZMA_OK)
    return {std::nullopt, "liblzma cannot start"};
  z.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
  z.avail_in = data.size();
  std::string out;
  std::uint8_t buffer[1 << 16];
  lzma_ret rc = LZMA_OK;
  // The size is tested between rounds, so out can pass the cap by at most one buffer.
  while (rc == LZMA_OK && out.size() <= kMostUnpacked) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    rc = lzma_code(&z, LZMA_FINISH);
    out.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
  }
  // With decoder flags 0, decoding stops after one stream, so bytes that follow it remain in
  // avail_in.
  const bool whole = rc == LZMA_STREAM_END && z.avail_in == 0;
  lzma_end(&z);
  if (rc == LZMA_MEMLIMIT_ERROR)
    return {std::nullopt, "xz data that needs more than 80 MiB of memory to unpack"};
  if (out.size() > kMostUnpacked) return {std::nullopt, "it unpacks to more than 64 MiB"};
  if (!whole) return {std::nullopt, "xz data that is damaged, cut short or followed by more"};
  return {std::move(out), {}};
}
