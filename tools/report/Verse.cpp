// SPDX-License-Identifier: MIT
#include "tools/report/Verse.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <unordered_map>

#include "basics/Exception.h"
#include "basics/Utf8.h"
#include "tools/core/Inflate.h"

namespace {

#include "verse_anthology.inc"

// Recognizes a run of Han characters as part of a well-known poem, and tells how many guesses a
// search through such poems would need. ReadAsVerse turns the run into Simplified characters,
// looks it up in the collections Loaded unpacks on first use, and returns the size of the first
// collection that holds it. Runs that were not found are kept in a set shared by all calls, under
// a mutex; the poems themselves do not change once loaded.
constexpr std::size_t kShortestLine = 5;

// One UTF-16 unit is tested at a time, so a character written as a surrogate pair does not count
// as Han.
bool IsHan(char16_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF);
}

struct Collection {
  Text poems;  // each poem's characters, a line break after each
  // Where a run can start: the characters without the line breaks. Two poems of 20 and 28
  // characters take 50 units and give 48 places.
  double places = 0;
};

struct Verse {
  std::unordered_map<char16_t, char16_t> simplified;
  Collection anthology;
#ifdef TOLVANE_VERSE_ALL
  Collection all;
#endif
};

Collection Of(Text poems) {
  Collection c;
  c.places = static_cast<double>(poems.size()) -
             static_cast<double>(std::count(poems.begin(), poems.end(), u'\n'));
  c.poems = std::move(poems);
  return c;
}

// Unpacked once: the table's pairs on the first line, then the poems.
const Verse& Loaded() {
  // If the lambda throws, the static stays uninitialized and the next call tries again.
  static const Verse verse = [] {
    Verse v;
    const std::optional<std::string> text = Inflate(
        std::string_view(reinterpret_cast<const char*>(kVerseDeflated), sizeof kVerseDeflated),
        kVerseSize);
    if (!text) throw Exception("The list of well-known verse this program carries is damaged.");
    const std::size_t end = text->find('\n');
    const Text pairs = DecodeUtf8Lenient(std::string_view(*text).substr(0, end));
    // The units alternate, Traditional then Simplified; an odd one at the end is ignored.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) v.simplified[pairs[i]] = pairs[i + 1];
    v.anthology = Of(DecodeUtf8Lenient(std::string_view(*text).substr(end + 1)));
#ifdef TOLVANE_VERSE_ALL
    std::ifstream file(TOLVANE_VERSE_ALL, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (all.empty()) {
      throw Exception("The list of well-known verse (" TOLVANE_VERSE_ALL
                      ") cannot be read: build Tolvane again.");
    }
    v.all = Of(DecodeUtf8Lenient(all));
#endif
    return v;
  }();
  return verse;
}

// IsHan admits no line break, so a match cannot run from one poem into the next.
bool Holds(const Collection& c, const Text& run) { return c.poems.find(run) != Text::npos; }

}  // namespace

std::optional<PatternReading> ReadAsVerse(TextView run, Language l) {
  if (run.size() < kShortestLine || !std::all_of(run.begin(), run.end(), IsHan))
    return std::nullopt;
  const Verse& verse = Loaded();
  Text line;
  for (char16_t c : run) {
    const auto turned = verse.simplified.find(c);
    line += turned == verse.simplified.end() ? c : turned->second;
  }
  // A search reads a run only where its first five characters are a line's:
  // what was not found is remembered, so that a longer run from the same
  // place is not looked for again.
  static std::mutex lock;
  static std::set<Text> missing;
  const std::lock_guard<std::mutex> hold(lock);
  for (std::size_t length = kShortestLine; length <= line.size(); ++length) {
    // If a prefix is in no poem, the longer run is in none either.
    if (missing.count(line.substr(0, length))) return std::nullopt;
  }
  for (const Collection* c : {&verse.anthology
#ifdef TOLVANE_VERSE_ALL
                              ,
                              &verse.all
#endif
       }) {
    // The anthology comes first, so a line in both collections gets the anthology's count.
    if (Holds(*c, line)) {
      return PatternReading{c->places,
                            c == &verse.anthology
                                ? Say(l, "a line of a famous poem", "名诗中的一句")
                                : Say(l, "a line of a Tang or Song poem", "唐宋诗词中的一句")};
    }
  }
  missing.insert(line);
  return std::nullopt;
}
