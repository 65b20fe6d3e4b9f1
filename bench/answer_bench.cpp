// SPDX-License-Identifier: MIT
// The answer check and its MD5 beside OpenSSL's libcrypto doing the same
// work. Everything around the digest (fold, hex, case mapping, comparisons)
// is shared, so the ratios compare the digest paths. The whole set runs in
// several rounds so that ours and OpenSSL's alternate; the table gives the
// median of the rounds and ours / OpenSSL's fastest form.
#define OPENSSL_SUPPRESS_DEPRECATED  // MD5() is OpenSSL's fastest one-shot form
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "answer/AnswerCheck.h"
#include "answer/Md5.h"
#include "answer/PieceDigest.h"

namespace {

HexDigest OpenSslPieceDigest(TextView piece) {
  unsigned char bytes[64];
  std::transform(piece.begin(), piece.end(), bytes, FoldUnit);
  Md5Digest digest;
  MD5(bytes, piece.size(), digest.data());
  return HexUpper(digest);
}

HexDigest EvpPieceDigest(TextView piece) {
  unsigned char bytes[64];
  std::transform(piece.begin(), piece.end(), bytes, FoldUnit);
  Md5Digest digest;
  EVP_Digest(bytes, piece.size(), digest.data(), nullptr, EVP_md5(), nullptr);
  return HexUpper(digest);
}

const Text kPieces[] = {u"o-15", u"Tolvane"};
const Text& Piece(const benchmark::State& state) { return kPieces[state.range(0) == 7]; }

template <PieceDigestFunction digest>
void PieceDigestBench(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(digest(Piece(state)));
}
BENCHMARK(PieceDigestBench<PieceDigestHex>)->Name("PieceDigest/ours")->Arg(4)->Arg(7);
BENCHMARK(PieceDigestBench<OpenSslPieceDigest>)->Name("PieceDigest/openssl-MD5")->Arg(4)->Arg(7);
BENCHMARK(PieceDigestBench<EvpPieceDigest>)->Name("PieceDigest/openssl-EVP")->Arg(4)->Arg(7);

// The right answer and a wrong one of 15 units (all three digests, all three
// comparisons, and one comparison), one of 14 and one of a million (the length
// gate alone).
const Text kCandidates[] = {u"Tolvane-Demo-15", u"Tolvane-Demo-16", u"Xolvane-Demo-15",
                            u"Tolvane-Demo-1", Text(1000000, u'x')};

template <PieceDigestFunction digest>
void AnswerMatchesBench(benchmark::State& state) {
  static const ExpectedDigests expected = BuiltInDigests();
  const Text& text = kCandidates[state.range(0)];
  for (auto _ : state) {
    benchmark::DoNotOptimize(AnswerMatches(text, expected, ActiveCaseMapping(), digest));
  }
}
BENCHMARK(AnswerMatchesBench<PieceDigestHex>)->Name("AnswerMatches/ours")->DenseRange(0, 4);
BENCHMARK(AnswerMatchesBench<OpenSslPieceDigest>)
    ->Name("AnswerMatches/openssl-MD5")
    ->DenseRange(0, 3);
BENCHMARK(AnswerMatchesBench<EvpPieceDigest>)->Name("AnswerMatches/openssl-EVP")->DenseRange(0, 3);

const std::vector<std::uint8_t>& Mebibyte() {
  static const std::vector<std::uint8_t> data = [] {
    std::vector<std::uint8_t> d(1 << 20);
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return d;
  }();
  return data;
}

void Md5MebibyteOurs(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Md5(Mebibyte()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
void Md5MebibyteOpenSsl(benchmark::State& state) {
  Md5Digest digest;
  for (auto _ : state) {
    MD5(Mebibyte().data(), Mebibyte().size(), digest.data());
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(Md5MebibyteOurs)->Name("Md5-1MiB/ours");
BENCHMARK(Md5MebibyteOpenSsl)->Name("Md5-1MiB/openssl-MD5");

// Keeps each run's time per iteration; prints nothing itself.
class Collector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
  }
  std::map<std::string, std::vector<double>> times;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  constexpr int kRounds = 7;
  for (int round = 0; round < kRounds; ++round) benchmark::RunSpecifiedBenchmarks(&collector);

  std::printf(
      "AnswerMatches/0: the answer; /1: wrong in piece 3; /2: wrong in piece 1; /3: 14 units;\n"
      "  /4: 1,000,000 units\n");
  std::printf("PieceDigest/N: a piece of N units\n\n");
  std::printf("%-36s %12s %12s %8s\n", "work (median of 7 rounds)", "ours ns", "openssl ns",
              "ratio");
  for (const auto& [name, times] : collector.times) {
    const std::string::size_type slash = name.find("/ours");
    if (slash == std::string::npos) continue;
    const std::string work = name.substr(0, slash), rest = name.substr(slash + 5);
    for (const char* form : {"/openssl-MD5", "/openssl-EVP"}) {
      const auto other = collector.times.find(work + form + rest);
      if (other == collector.times.end()) continue;
      const double ours = Median(times), theirs = Median(other->second);
      std::printf("%-36s %12.1f %12.1f %7.2fx  (%s)\n", (work + rest).c_str(), ours, theirs,
                  ours / theirs, form + 1);
    }
  }
  const double million = Median(collector.times["AnswerMatches/ours/4"]);
  const double fourteen = Median(collector.times["AnswerMatches/ours/3"]);
  std::printf("\nAnswerMatches on 1,000,000 units: %.1f ns, on 14: %.1f ns, %.2fx\n", million,
              fourteen, million / fourteen);
  benchmark::Shutdown();
  return 0;
}
