// Ctrl+C for the long commands (process, download): while work runs, SIGINT
// sets the cancel flag the run polls instead of ending the program, so the
// run stops cleanly and says so; the default handling is back afterwards.
// Main thread only.
#pragma once
#include <atomic>

namespace vondrel::cli {

// Sets up the handler (flag cleared) / puts the default one back.
void CatchInterrupt();
void ReleaseInterrupt();
// The flag SIGINT sets; it stays set after ReleaseInterrupt.
std::atomic<bool>& InterruptFlag();

// Runs work(flag) with Ctrl+C caught; returns what work returns.
template <typename Work>
auto RunInterruptible(Work work) {
  CatchInterrupt();
  auto result = work(InterruptFlag());
  ReleaseInterrupt();
  return result;
}

}  // namespace vondrel::cli
