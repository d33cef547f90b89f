// The Ui port of the command-line tool: status lines and messages go to
// stderr (as UTF-8), the progress bar is a percentage redrawn in place when
// stderr is a terminal; questions are answered No (nobody to ask).
#pragma once
#include <cstdint>
#include <string>

#include "util/ui.h"

namespace vondrel::cli {

class CliUi : public util::Ui {
 public:
  CliUi();
  void MessageBoxOK(const std::string& text) override;
  bool MessageBoxYN(const std::string& text) override;
  util::Answer MessageBoxYNC(const std::string& text) override;
  void SetStatus(const std::string& text) override;
  void StartBar(int64_t max) override;
  void AdvanceBar(int64_t step) override;
  void SetBar(int64_t position) override;
  void EndBar() override;
  void RunCommand(int) override {}

 private:
  void Show(int64_t position);
  void ClearBar();

  bool terminal_;
  int64_t max_ = 0, position_ = 0;
  int shown_ = -1;  // percentage on screen, -1 none
  std::string status_;
};

}  // namespace vondrel::cli
