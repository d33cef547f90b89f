// The Ui port: everything the program shows or asks outside a list view.
// The Qt shell implements it, tests script it, the command-line tool prints.
// Texts are cp1251. Methods may be called from worker threads; an
// implementation marshals to its interface thread where it must.
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::util {

enum class Answer { Yes, No, Cancel };

class Ui {
 public:
  virtual ~Ui() = default;
  // Message boxes, all with the caption "Vondrel".
  virtual void MessageBoxOK(const std::string& text) = 0;
  virtual bool MessageBoxYN(const std::string& text) = 0;
  virtual Answer MessageBoxYNC(const std::string& text) = 0;
  // An error message (error icon) that needs no answer.
  virtual void MessageBoxError(const std::string& text) { MessageBoxOK(text); }

  virtual void SetStatus(const std::string& text) = 0;
  virtual void StartBar(int64_t max) = 0;
  virtual void AdvanceBar(int64_t step) = 0;
  virtual void SetBar(int64_t position) = 0;
  virtual void EndBar() = 0;
  // Schedules timer step n on the interface thread.
  virtual void RunCommand(int n) = 0;
};

// A Ui that shows nothing and answers No; for code run without a user.
class NullUi : public Ui {
 public:
  void MessageBoxOK(const std::string&) override {}
  bool MessageBoxYN(const std::string&) override { return false; }
  Answer MessageBoxYNC(const std::string&) override { return Answer::No; }
  void SetStatus(const std::string&) override {}
  void StartBar(int64_t) override {}
  void AdvanceBar(int64_t) override {}
  void SetBar(int64_t) override {}
  void EndBar() override {}
  void RunCommand(int) override {}
};

}  // namespace vondrel::util
