// What the tests of Qt windows share: the one QApplication of the test
// program (made before the first test and deleted after the last by the
// global environment in qt_test_application_test.cpp, so no test makes its
// own), the visible dialog of a type, and the one way to wait for the event
// loop. Interface thread only.
#pragma once
#include <QApplication>
#include <QTest>

namespace vondrel::app {

// The visible top-level dialog of type T, or nullptr.
template <typename T>
T* OpenDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// Runs the event loop until done() holds or `ms` milliseconds passed. The
// caller asserts on done() itself afterwards, so a timeout reads as the
// failed expectation rather than here.
template <typename Done>
void WaitFor(Done done, int ms = 30000) {
  (void)QTest::qWaitFor(done, ms);
}

}  // namespace vondrel::app
