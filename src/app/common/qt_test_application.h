// The base of the tests of Qt windows: one QApplication for the test
// program, made here unless the program already has one.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>

namespace vondrel::app {

// The visible top-level dialog of type T, or nullptr.
template <typename T>
T* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) return d;
  return nullptr;
}

class QtAppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) owned_ = new QApplication(argc_, argv_);
  }
  static void TearDownTestSuite() {
    delete owned_;
    owned_ = nullptr;
  }

 private:
  static inline int argc_ = 1;
  static inline char name_[16] = "app_tests";
  static inline char* argv_[2] = {name_, nullptr};
  static inline QApplication* owned_ = nullptr;
};

}  // namespace vondrel::app
