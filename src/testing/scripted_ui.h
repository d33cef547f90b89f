// A Ui for tests: records everything shown and answers questions from a script.
#pragma once
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "util/ui.h"

namespace vondrel::testing {

class ScriptedUi : public util::Ui {
 public:
  // Answers for the next questions, in order; when empty, questions get No.
  void Answer(util::Answer a) { std::lock_guard l(mu_); answers_.push_back(a); }

  void MessageBoxOK(const std::string& text) override { Record("OK: " + text); }
  void MessageBoxError(const std::string& text) override { Record("ERROR: " + text); }
  bool MessageBoxYN(const std::string& text) override { Record("YN: " + text); return Next() == util::Answer::Yes; }
  util::Answer MessageBoxYNC(const std::string& text) override { Record("YNC: " + text); return Next(); }
  void SetStatus(const std::string& text) override { std::lock_guard l(mu_); status = text; }
  void StartBar(int64_t max) override { std::lock_guard l(mu_); barMax = max; barPos = 0; barRunning = true; }
  void AdvanceBar(int64_t step) override { std::lock_guard l(mu_); barPos += step; }
  void SetBar(int64_t pos) override { std::lock_guard l(mu_); barPos = pos; }
  void EndBar() override { std::lock_guard l(mu_); barRunning = false; }
  void RunCommand(int n) override { std::lock_guard l(mu_); commands.push_back(n); }

  // Everything shown, as "OK: text", "YN: text", "YNC: text" or "ERROR: text" (cp1251).
  std::vector<std::string> shown;
  std::vector<int> commands;
  std::string status;
  int64_t barMax = 0, barPos = 0;
  bool barRunning = false;

 private:
  void Record(std::string s) { std::lock_guard l(mu_); shown.push_back(std::move(s)); }
  util::Answer Next() {
    std::lock_guard l(mu_);
    if (answers_.empty()) return util::Answer::No;
    util::Answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  std::mutex mu_;
  std::deque<util::Answer> answers_;
};

}  // namespace vondrel::testing
