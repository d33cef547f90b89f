/*
 * Tests the interval dialog in language 1, whose captions are the English ones, with a fixed
 * today. From all time, pressing the previous Month fills read-only fields with that month's first
 * and last day, and Ok returns that range and records one placement. A typed impossible date turns
 * red and leaves the interval unchanged, a valid one is taken, and Cancel rejects.
 */
#include "app/logs/interval_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <vector>

#include "app/common/qt_test_application.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::app {
namespace {

using logs::IntervalChoice;
using util::BigTime;
using util::EncodeDate;

const double kToday = EncodeDate(2009, 3, 15);

// Types over the selection as a user would: key presses carrying text.
void Type(QLineEdit* edit, const QString& text) {
  // Selecting everything first makes the typed text replace the field.
  edit->selectAll();
  for (QChar c : text) {
    // A key event with key code 0 and a text inserts that text and emits textEdited, as real
    // typing does.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
}

// The open interval dialog, or nullptr.
TGetTimeU* OpenDialog() { return app::OpenDialog<TGetTimeU>(); }

class IntervalDialogTest : public ::testing::Test {
 protected:
  util::ScopedLanguage lang_{1};
};

TEST_F(IntervalDialogTest, RelativePeriodThenOkReplacesTheInterval) {
  BigTime interval;  // all time, as a new site reads
  std::vector<store::TFSizes> placements;
  // EditInterval blocks in exec, so the checks run from a zero-delay timer once its event loop
  // starts.
  QTimer::singleShot(0, [] {
    TGetTimeU* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);  // (a hang here would be a missing dialog)
    EXPECT_EQ(dialog->windowTitle(), "Time interval");
    auto* from = dialog->findChild<QLineEdit*>("From");
    EXPECT_FALSE(from->isVisible());  // hidden while all time is checked
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("AllTime")->font().bold());
    QPushButton* prevMonth = dialog->choiceButton(IntervalChoice::kPrevMonth);
    EXPECT_EQ(prevMonth->text(), "Month");
    prevMonth->click();
    EXPECT_TRUE(from->isVisible());
    EXPECT_TRUE(from->isReadOnly());
    EXPECT_EQ(from->text(), "1 / 2 / 2009");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("To")->text(), "28 / 2 / 2009");
    EXPECT_TRUE(prevMonth->font().bold());
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("AllTime")->isChecked());
    // The Ok click accepts and ends exec, so EditInterval returns true.
    dialog->findChild<QPushButton*>("Ok")->click();
  });
  ASSERT_TRUE(EditInterval(nullptr, interval, placements, kToday));
  EXPECT_EQ(interval, (BigTime{0, EncodeDate(2009, 2, 1), EncodeDate(2009, 2, 28), 2, 1}));
  ASSERT_EQ(placements.size(), 1u);
  // The placement is recorded under the form name "GetTimeU".
  EXPECT_EQ(placements[0].formName, "GetTimeU");
}

TEST_F(IntervalDialogTest, TypedDatesAndCancel) {
  const BigTime before{0, EncodeDate(2009, 1, 5), EncodeDate(2009, 2, 7), 0, 0};
  TGetTimeU dialog(before, kToday);
  dialog.show();
  auto* from = dialog.findChild<QLineEdit*>("From");
  EXPECT_FALSE(from->isReadOnly());
  const QColor black = from->palette().color(QPalette::Text);
  // A date that does not exist turns the field red without changing the interval.
  Type(from, "31/2/2009");
  EXPECT_EQ(from->text(), "31/2/2009");
  EXPECT_EQ(from->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(dialog.interval(), before);
  Type(from, "1/1/2009");
  EXPECT_EQ(from->palette().color(QPalette::Text), black);
  // A valid date goes into the interval at once and clears the red.
  EXPECT_EQ(dialog.interval().from, EncodeDate(2009, 1, 1));
  dialog.findChild<QPushButton*>("Cancel")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace vondrel::app
