// Throughput of ReadLogLine over a generated combined log: from a file of
// VONDREL_BENCH_LOG_MB megabytes in /tmp (default 1024; generated when
// missing), and from memory (no file reads) to isolate the state machine.
// Rates are per CPU second of this process (file reads included), so a busy
// machine does not hide the parser's own speed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "logs/parse/log_generator.h"
#include "logs/parse/line_parser.h"

namespace {

using vondrel::logs::ReadLogLine;
using vondrel::logs::TLogFile;

uint64_t LogMegabytes() {
  const char* env = std::getenv("VONDREL_BENCH_LOG_MB");
  const long long mb = env ? std::atoll(env) : 1024;
  return mb > 0 ? static_cast<uint64_t>(mb) : 1024;
}

// Reads every line; returns the number of lines.
uint64_t ReadAll(TLogFile& f, uint64_t& processed) {
  uint64_t lines = 0;
  while (!f.atEnd && ReadLogLine(f, processed)) {
    benchmark::DoNotOptimize(f.current.time);
    ++lines;
  }
  return lines;
}

void BM_ReadLogLineFile(benchmark::State& state) {
  const uint64_t mb = LogMegabytes();
  const std::string path = "/tmp/vondrel-bench-access-" + std::to_string(mb) + "MB.log";
  if (!vondrel::logs::EnsureGeneratedLog(path, mb << 20)) {
    state.SkipWithError("cannot write the generated log");
    return;
  }
  uint64_t bytes = 0, lines = 0;
  for (auto _ : state) {
    TLogFile f;
    if (!f.Open(path)) {
      state.SkipWithError("cannot open the generated log");
      return;
    }
    uint64_t processed = 0;
    lines += ReadAll(f, processed);
    bytes += static_cast<uint64_t>(f.fileSize);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadLogLineFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ReadLogLineMemory(benchmark::State& state) {
  static const std::string text = vondrel::logs::GenerateLog(64u << 20);
  uint64_t bytes = 0, lines = 0;
  for (auto _ : state) {
    TLogFile f;
    f.OpenMemory(text);
    uint64_t processed = 0;
    lines += ReadAll(f, processed);
    bytes += text.size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadLogLineMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
