/*
 * Keeps one process-wide flag that a SIGINT handler sets, and installs or removes that handler
 * around the long commands.
 */
#include "cli/interrupt.h"

#include <csignal>

namespace vondrel::cli {
namespace {

std::atomic<bool> interrupted{false};
void OnInterrupt(int) { interrupted = true; }

}  // namespace

void CatchInterrupt() {
  interrupted = false;
  std::signal(SIGINT, OnInterrupt);
}

void ReleaseInterrupt() { std::signal(SIGINT, SIG_DFL); }

std::atomic<bool>& InterruptFlag() { return interrupted; }

}  // namespace vondrel::cli
