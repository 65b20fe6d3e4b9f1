// SPDX-License-Identifier: MIT
// A sealed puzzle's check against the reference code's own Argon2id at the
// same parameters and output, in one run: the median of several of each,
// taken in turns, and their ratio. Built natively and for 32-bit Windows
// (run under Wine), with the flags the program is built with.
//   sealed_bench [RUNS]
#include <argon2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "answer/Sealed.h"

namespace {

double Milliseconds(void (*run)()) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

const SealSalt kSalt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const Seal kSeal = MakeSeal(u"Tolvane-Demo-15", u"Well done!", {}, kSalt);

void Ours() {
  if (OpenSealedAnswer(u"Tolvane-Demo-16", kSeal)) std::abort();
}

// The reference code called as its own documentation shows, for the same
// password, salt, parameters and output length.
void Reference() {
  static const char16_t answer[] = u"Tolvane-Demo-16";
  std::uint8_t password[30], out[kSealVerifierBytes + 2 * kMessageUnits];
  for (int i = 0; i < 15; ++i)
    password[2 * i] = static_cast<std::uint8_t>(answer[i]), password[2 * i + 1] = 0;
  SealSalt salt = kSalt;
  static const char ad[] = "sealed 15-unit puzzle answer, v1";
  argon2_context context{};
  context.out = out;
  context.outlen = sizeof out;
  context.pwd = password;
  context.pwdlen = sizeof password;
  context.salt = salt.data();
  context.saltlen = salt.size();
  context.ad = reinterpret_cast<std::uint8_t*>(const_cast<char*>(ad));
  context.adlen = sizeof ad - 1;
  context.t_cost = 2;
  context.m_cost = 19456;
  context.lanes = context.threads = 1;
  context.version = ARGON2_VERSION_13;
  if (argon2id_ctx(&context) != ARGON2_OK) std::abort();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 11;
  std::vector<double> ours, reference;
  Ours(), Reference();  // warm
  for (int i = 0; i < runs; ++i) {
    ours.push_back(Milliseconds(Ours));
    reference.push_back(Milliseconds(Reference));
  }
  const double a = Median(ours), b = Median(reference);
  std::vector<double> vector;
  for (int i = 0; i < runs; ++i) {
    vector.push_back(Milliseconds([] {
      if (!Argon2idGivesRfcVector()) std::abort();
    }));
  }
  std::printf("sealed check (m=19456 KiB, t=2, p=1), median of %d:\n", runs);
  std::printf(
      "  Tolvane's check        %8.1f ms\n  the reference's own    %8.1f ms\n  ratio               "
      "   %8.2f\n",
      a, b, a / b);
  std::printf("start-up check of RFC 9106's vector, median of %d: %.3f ms (goal: under 1 ms)\n",
              runs, Median(vector));
  return 0;
}
