// SPDX-License-Identifier: MIT
#include "tools/core/Inflate.h"

#include <array>
#include <cstdint>

#include "tools/core/Binary.h"

namespace {

// Unpacks raw deflate data block by block into one string. Inflate reads a block's header and
// passes the shared bit reader and output to the function for its type; fixed and dynamic blocks
// both end in Codes, while stored blocks are copied. The output doubles as the history that back
// references copy from, and may not grow beyond `most`. When input runs out, the reader sets
// ranOut and gives zeros, so callers must check that flag before they accept a result.
struct BitReader {
  std::string_view in;
  std::size_t at = 0;
  std::uint32_t held = 0;
  int count = 0;
  bool ranOut = false;

  // Up to 16 bits, first bit lowest; 0 once the data has run out.
  unsigned Take(int bits) {
    // Bytes are loaded as needed, so fewer than 8 bits stay held after a successful call, and
    // `held` never needs more than 23.
    while (count < bits) {
      if (at == in.size()) {
        ranOut = true;
        return 0;
      }
      held |= std::uint32_t{static_cast<unsigned char>(in[at++])} << count;
      count += 8;
    }
    const unsigned value = held & ((1u << bits) - 1);
    held >>= bits;
    count -= bits;
    return value;
  }
  // What is held belongs to the byte already begun, so dropping it leaves `at` on the next whole
  // byte.
  void ToByte() { held = 0, count = 0; }
};

constexpr std::size_t kLongestCode = 15;

// A canonical Huffman code: how many codes of each length, and the symbols
// in code order.
struct Code {
  std::array<std::uint16_t, kLongestCode + 1> count{};
  std::array<std::uint16_t, 320> symbol{};
};

// kExact demands a code that uses up all bit patterns; kAsZlib also accepts a lone one-bit code or
// no codes at all, as in a block without back references.
enum class Completeness { kExact, kAsZlib };

// False for lengths that claim more codes than the bits allow, or (as zlib
// has it) fewer, unless the code is a single one-bit code.
bool Build(Code& code, const std::uint8_t* lengths, std::size_t n, Completeness need) {
  code.count.fill(0);
  for (std::size_t i = 0; i < n; ++i) ++code.count[lengths[i]];
  // Length 0 means the symbol is not used, so it must not count as a code.
  code.count[0] = 0;
  // `left` counts the codes still free at a length. Lengths 1, 2, 2 take it from 1 to 1 and then
  // 0, a full code; three of length 1 make it -1.
  int left = 1;
  std::size_t longest = 0;
  for (std::size_t length = 1; length <= kLongestCode; ++length) {
    left = (left << 1) - code.count[length];
    if (left < 0) return false;
    if (code.count[length] != 0) longest = length;
  }
  if (left > 0 && longest != 0 && (need == Completeness::kExact || longest != 1)) return false;
  if (left > 0 && longest == 0 && need == Completeness::kExact) return false;
  // Where each length's symbols start. Lengths {2, 1, 2} for symbols 0 to 2 give starts 0 and 1,
  // and the order 1, 0, 2.
  std::array<std::uint16_t, kLongestCode + 2> offset{};
  for (std::size_t length = 1; length <= kLongestCode; ++length) {
    offset[length + 1] = static_cast<std::uint16_t>(offset[length] + code.count[length]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (lengths[i] != 0) code.symbol[offset[lengths[i]]++] = static_cast<std::uint16_t>(i);
  }
  return true;
}

// The next symbol, or -1 if the bits spell no code.
int Decode(BitReader& bits, const Code& code) {
  // `first` is the lowest code of the current length and `index` its place in `symbol`. With
  // lengths {2, 1, 2}, bit 1 is no one-bit code; the next bit, 0, makes value 2, equal to `first`,
  // so symbol[1], which is 0, is returned.
  int value = 0, first = 0, index = 0;
  for (std::size_t length = 1; length <= kLongestCode; ++length) {
    value |= static_cast<int>(bits.Take(1));
    const int count = code.count[length];
    if (value - first < count) return code.symbol[static_cast<std::size_t>(index + value - first)];
    index += count;
    first = (first + count) << 1;
    value <<= 1;
    if (bits.ranOut) return -1;
  }
  return -1;
}

// Indexed by symbol - 257. Symbol 266 has base 13 and one extra bit, so it stands for length 13 or
// 14.
constexpr std::uint16_t kLengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Code 4 has base 5 and one extra bit: distance 5 or 6.
constexpr std::uint16_t kDistanceBase[] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// One block's codes, until its end; false if the data is damaged.
bool Codes(BitReader& bits, const Code& literals, const Code& distances, std::string& out,
           std::size_t most) {
  for (;;) {
    const int symbol = Decode(bits, literals);
    if (symbol < 0 || bits.ranOut) return false;
    if (symbol < 256) {
      if (out.size() == most) return false;
      out += static_cast<char>(symbol);
      continue;
    }
    if (symbol == 256) return true;
    // The fixed code also spells 286 and 287, and distances 30 and 31, which lie beyond the
    // tables.
    if (symbol > 285) return false;
    const std::size_t length = kLengthBase[symbol - 257] + bits.Take(kLengthExtra[symbol - 257]);
    const int which = Decode(bits, distances);
    if (which < 0 || which > 29) return false;
    const std::size_t distance = kDistanceBase[which] + bits.Take(kDistanceExtra[which]);
    // A distance may not reach before the start of the output. `most` is compared by subtraction,
    // which cannot wrap because out.size() never exceeds it.
    if (bits.ranOut || distance > out.size() || length > most - out.size()) return false;
    // Copied byte by byte because the source may overlap what is being written: after "a",
    // distance 1 and length 4 append "aaaa".
    for (std::size_t i = 0, from = out.size() - distance; i < length; ++i) out += out[from + i];
  }
}

bool FixedBlock(BitReader& bits, std::string& out, std::size_t most) {
  static const auto codes = [] {
    std::array<std::uint8_t, 288 + 32> lengths{};
    // All 288 lengths are needed to make the code complete, although the last two symbols are
    // refused in Codes.
    for (std::size_t i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    for (std::size_t i = 0; i < 32; ++i) lengths[288 + i] = 5;
    std::pair<Code, Code> built;
    Build(built.first, lengths.data(), 288, Completeness::kExact);
    Build(built.second, lengths.data() + 288, 32, Completeness::kExact);
    return built;
  }();
  return Codes(bits, codes.first, codes.second, out, most);
}

bool DynamicBlock(BitReader& bits, std::string& out, std::size_t most) {
  const std::size_t literals = bits.Take(5) + 257, distances = bits.Take(5) + 1,
                    lengthCodes = bits.Take(4) + 4;
  // The fields could give up to 288 and 32; these limits keep the counts within the `lengths`
  // array below.
  if (bits.ranOut || literals > 286 || distances > 30) return false;
  static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                              11, 4,  12, 3, 13, 2, 14, 1, 15};
  std::array<std::uint8_t, 19> lengthLengths{};
  for (std::size_t i = 0; i < lengthCodes; ++i)
    lengthLengths[kOrder[i]] = static_cast<std::uint8_t>(bits.Take(3));
  Code lengthCode;
  if (bits.ranOut || !Build(lengthCode, lengthLengths.data(), 19, Completeness::kExact))
    return false;
  // Literal and distance lengths form one run, so a repeat may cross from the first into the
  // second.
  std::array<std::uint8_t, 286 + 30> lengths{};
  for (std::size_t i = 0; i < literals + distances;) {
    const int symbol = Decode(bits, lengthCode);
    if (symbol < 0 || bits.ranOut) return false;
    if (symbol < 16) {
      lengths[i++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t repeated = 0;
    std::size_t times = 0;
    // 16 repeats the previous length 3 to 6 times, so it cannot come first; 17 writes 3 to 10
    // zeros and 18 writes 11 to 138.
    if (symbol == 16) {
      if (i == 0) return false;
      repeated = lengths[i - 1];
      times = 3 + bits.Take(2);
    } else {
      times = symbol == 17 ? 3 + bits.Take(3) : 11 + bits.Take(7);
    }
    if (bits.ranOut || i + times > literals + distances) return false;
    for (; times > 0; --times) lengths[i++] = repeated;
  }
  if (lengths[256] == 0) return false;  // no end of block
  Code literalCode, distanceCode;
  return Build(literalCode, lengths.data(), literals, Completeness::kAsZlib) &&
         Build(distanceCode, lengths.data() + literals, distances, Completeness::kAsZlib) &&
         Codes(bits, literalCode, distanceCode, out, most);
}

bool StoredBlock(BitReader& bits, std::string& out, std::size_t most) {
  // A stored block's length starts on a byte boundary, so the rest of the header's byte is
  // skipped.
  bits.ToByte();
  const std::size_t at = bits.at;
  if (bits.in.size() - at < 4) return false;
  const auto length = static_cast<unsigned>(LittleEndian(bits.in, at, 2));
  const auto complement = static_cast<unsigned>(LittleEndian(bits.in, at + 2, 2));
  if ((length ^ 0xFFFFu) != complement || bits.in.size() - at - 4 < length ||
      length > most - out.size()) {
    return false;
  }
  out.append(bits.in.substr(at + 4, length));
  bits.at = at + 4 + length;
  return true;
}

}  // namespace

std::optional<std::string> Inflate(std::string_view data, std::size_t most) {
  BitReader bits{data};
  std::string out;
  for (bool last = false; !last;) {
    last = bits.Take(1) == 1;
    const unsigned type = bits.Take(2);
    if (bits.ranOut) return std::nullopt;
    const bool read = type == 0   ? StoredBlock(bits, out, most)
                      : type == 1 ? FixedBlock(bits, out, most)
                      : type == 2 ? DynamicBlock(bits, out, most)
                                  : false;
    if (!read || bits.ranOut) return std::nullopt;
  }
  // A partly used last byte counts as read; any whole byte left over is an error, which Gunzip
  // relies on.
  if (bits.at != data.size()) return std::nullopt;
  return out;
}
