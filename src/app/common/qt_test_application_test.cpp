// The test program's one QApplication (see qt_test_application.h). Made in a
// global environment rather than in main so that listing the tests needs no
// display, and deleted before Qt's own globals are.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>

namespace vondrel::app {
namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[10] = "app_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
}  // namespace vondrel::app
