/*
 * Implements the command-line Ui. Messages are converted from cp1251 to UTF-8 and printed to
 * stderr, and questions print their text with " -> No" and answer No. The bar is drawn as a
 * percentage only when stderr is a terminal. Show records every position but prints only when the
 * whole percentage changes, and ClearBar wipes the bar before any message.
 */
#include "cli/cli_ui.h"

#include <unistd.h>

#include <cstdio>

#include "util/cp1251.h"

namespace vondrel::cli {

CliUi::CliUi() : terminal_(isatty(STDERR_FILENO) == 1) {}

void CliUi::ClearBar() {
  // Five spaces overwrite the four-character percentage, and the second return puts the next text
  // at the line start.
  if (shown_ >= 0) std::fputs("\r     \r", stderr);
  shown_ = -1;
}

void CliUi::MessageBoxOK(const std::string& text) {
  ClearBar();
  std::fprintf(stderr, "%s\n", util::Cp1251ToUtf8(text).c_str());
}

bool CliUi::MessageBoxYN(const std::string& text) {
  MessageBoxOK(text + " -> No");
  return false;
}

util::Answer CliUi::MessageBoxYNC(const std::string& text) {
  MessageBoxOK(text + " -> No");
  return util::Answer::No;
}

void CliUi::SetStatus(const std::string& text) {
  // Per-file status repeats; print each text once, in order.
  if (text.empty() || text == status_) return;
  status_ = text;
  MessageBoxOK(text);
}

void CliUi::StartBar(int64_t max) {
  max_ = max;
  Show(0);
}

void CliUi::AdvanceBar(int64_t step) { Show(position_ + step); }
void CliUi::SetBar(int64_t position) { Show(position); }

void CliUi::EndBar() {
  ClearBar();
  max_ = 0;
}

void CliUi::Show(int64_t position) {
  position_ = position;
  if (!terminal_ || max_ <= 0) return;
  // With max 200 and position 50 this gives 25; positions past max or below zero are clamped to
  // 100 and 0.
  int percent = static_cast<int>(position * 100 / max_);
  percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  if (percent == shown_) return;
  shown_ = percent;
  std::fprintf(stderr, "\r%3d%%", percent);
  std::fflush(stderr);
}

}  // namespace vondrel::cli
