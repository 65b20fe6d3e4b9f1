// SPDX-License-Identifier: MIT
// The check works on the text it is handed: it allocates nothing, however
// long the text. Counts every allocation the program makes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "answer/AnswerCheck.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(AnswerMatches, AllocatesNothingWhateverTheText) {
  const Text huge(1000000, u'x');
  const Text answer = u"Tolvane-Demo-15";
  const Text odd = u"\xD800\x0001\x200F\U0001F600\uFFFF\x7F\x80 Tolvane";
  for (const Text* text : {&huge, &answer, &odd}) {
    const long before = allocations;
    AnswerMatches(*text);
    EXPECT_EQ(allocations - before, 0) << "for a text of " << text->size() << " units";
  }
}

}  // namespace
