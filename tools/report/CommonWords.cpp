// SPDX-License-Identifier: MIT
#include "tools/report/CommonWords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "tools/core/Inflate.h"

namespace {

#include "word_list.inc"

// The upper end of each band stands as the rank of every word in it, so ranks are cautious, not
// exact.
constexpr std::size_t kBands[] = {100, 1000, 4000};

// Each word with its band's rank, unpacked once: lines of "<letters kept
// from the word before><letters added>", a line "|" closing each band.
const std::unordered_map<std::string, std::uint16_t>& Words() {
  // A static local is filled on the first call only, even with several threads.
  static const auto words = [] {
    std::unordered_map<std::string, std::uint16_t> table;
    const std::optional<std::string> text =
        Inflate(std::string_view(reinterpret_cast<const char*>(kWordListDeflated),
                                 sizeof kWordListDeflated),
                kWordListSize);
    // If unpacking fails the table stays empty, and every lookup then answers 0.
    if (!text) return table;
    std::size_t band = 0;
    std::string word;
    for (std::size_t at = 0; at < text->size() && band < std::size(kBands);) {
      const std::size_t end = std::min(text->find('\n', at), text->size());
      const std::string_view line = std::string_view(*text).substr(at, end - at);
      at = end + 1;
      if (line == "|") {
        // The next band starts afresh, with no letters kept from this one.
        ++band, word.clear();
        continue;
      }
      if (line.empty() || line[0] < '0' || line[0] > '9') continue;
      // After "pass", the line "3t" keeps "pas" and gives "past". The min stops a count from
      // lengthening the word.
      word.resize(std::min<std::size_t>(static_cast<std::size_t>(line[0] - '0'), word.size()));
      word += line.substr(1);
      // emplace leaves an existing entry alone, so a repeated word keeps its earlier, lower rank.
      table.emplace(word, static_cast<std::uint16_t>(kBands[band]));
    }
    return table;
  }();
  return words;
}

}  // namespace

std::size_t CommonWordRank(std::string_view word) {
  const auto& words = Words();
  const auto found = words.find(std::string(word));
  return found == words.end() ? 0 : found->second;
}
