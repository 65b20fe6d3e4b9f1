// SPDX-License-Identifier: MIT
// AnswerMatches compiled for the browser, timed in the page's own engine
// (bench/web_bench.py runs it beside a JavaScript MD5 library doing the
// same work).
#include <emscripten.h>

#include "answer/AnswerCheck.h"

namespace {
const TextView kTexts[] = {u"Tolvane-Demo-15", u"Tolvane-Demo-16", u"Xolvane-Demo-15"};
volatile bool sink;
}  // namespace

// Nanoseconds per AnswerMatches on text `which`, over `rounds` runs.
extern "C" EMSCRIPTEN_KEEPALIVE double tolvane_bench_answer_matches(int which, int rounds) {
  const TextView text = kTexts[which];
  const double start = emscripten_get_now();
  for (int i = 0; i < rounds; ++i) sink = AnswerMatches(text);
  return (emscripten_get_now() - start) * 1e6 / rounds;
}

int main() { return 0; }
