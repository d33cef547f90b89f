// A whole processing run over a generated combined log: reading, merging,
// grouping into visitors, classification, day statistics and month files.
// The log has VONDREL_BENCH_PROCESS_MB megabytes (default 64) and lives in
// /tmp (generated when missing); the month files go to a fresh folder under
// /tmp per run. Argument 0 runs on one thread, 1 writes the month files on a
// thread of its own (the default on two cores), 2 also parses the lines on a
// third one (the default from three cores on). Rates are per wall second;
// the CPU column is the CPU time of the whole process (all threads).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "logs/parse/log_generator.h"
#include "logs/db/log_process.h"
#include "util/ui.h"

namespace {

uint64_t LogMegabytes() {
  const char* env = std::getenv("VONDREL_BENCH_PROCESS_MB");
  const long long mb = env ? std::atoll(env) : 64;
  return mb > 0 ? static_cast<uint64_t>(mb) : 64;
}

void BM_ProcessLogs(benchmark::State& state) {
  const uint64_t mb = LogMegabytes();
  const std::string log = "/tmp/vondrel-bench-access-" + std::to_string(mb) + "MB.log";
  if (!vondrel::logs::EnsureGeneratedLog(log, mb << 20)) {
    state.SkipWithError("cannot write the generated log");
    return;
  }
  const std::string folder = "/tmp/vondrel-bench-process/";
  int64_t bytes = 0, lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    vondrel::store::TAccounts site;
    site.name = "bench.example.com";
    site.domain = site.name;
    site.logFiles.push_back(vondrel::store::TLogFile2{log, "", 1, 0, 0, 0, 0});
    vondrel::logs::LogOptions options;
    options.logFolder = folder;
    options.writerThread = state.range(0) >= 1;
    options.parserThread = state.range(0) >= 2;
    std::atomic<bool> cancel{false};
    vondrel::util::NullUi ui;
    state.ResumeTiming();
    const vondrel::logs::ProcessResult r = vondrel::logs::ProcessLogs(site, options, cancel, ui);
    lines += r.lines;
    bytes += site.logFiles.empty() ? 0 : site.logFiles[0].fileSize;
  }
  std::filesystem::remove_all(folder);
  state.SetBytesProcessed(bytes);
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessLogs)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
