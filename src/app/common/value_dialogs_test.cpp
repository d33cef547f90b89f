/*
 * Tests TAddValueS, InputText and the multiple-choice dialog TUGetValue by finding their widgets
 * by object name. ScopedLanguage fixes the interface language that the expected texts rely on.
 * Modal calls are driven by a zero-delay QTimer::singleShot. Its lambda runs once the dialog's
 * exec loop has started, finds the open dialog with OpenDialog, acts on it, and closes it so the
 * blocking call returns.
 */
#include "app/common/value_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/common/choice_dialog.h"
#include "app/common/list_surface.h"
#include "app/common/qt_test_application.h"
#include "app/common/qt_text.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::app {
namespace {

class ValueDialogsTest : public ::testing::Test {
 protected:
  util::ScopedLanguage lang_{1};
};

TEST_F(ValueDialogsTest, TheNameDialogRefusesTakenNamesAndReturnsNameAndColour) {
  // "Rent" is in the taken list but equals the starting name, so Ok starts enabled.
  TAddValueS dialog(views::ValueNameModel("Type changes", "Type:", "Rent", 0x0000FF, {"None", "Rent", "Food"}));
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Type changes");
  auto* edit = dialog.findChild<QLineEdit*>("ValueEdit");
  auto* ok = dialog.findChild<QPushButton*>("Ok");
  auto* error = dialog.findChild<QLabel*>("ErrorLabel");
  EXPECT_EQ(edit->text(), "Rent");
  EXPECT_TRUE(ok->isEnabled());
  // "FOOD" matches "Food" when case is ignored, so it is refused.
  edit->setText("FOOD");
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(error->text(), "Already exists!");
  // Enter does nothing while "Ok" is disabled.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &enter);
  EXPECT_TRUE(dialog.isVisible());
  // An empty name disables Ok but shows no error text.
  edit->setText("");
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(error->text(), "");
  edit->setText("Travel");
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_TRUE(dialog.findChild<QPushButton*>("Swatch")->isVisible());
  // Replaces the system chooser so the test picks 0x00FF00 without opening a window.
  dialog.chooseColour = [](int32_t& c) {
    c = 0x00FF00;
    return true;
  };
  dialog.findChild<QPushButton*>("Swatch")->click();
  EXPECT_EQ(dialog.model().colour(), 0x00FF00);
  QApplication::sendEvent(&dialog, &enter);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ValueDialogsTest, InputTextHasNoSwatchAndEscapeCancels) {
  std::vector<store::TFSizes> placements;
  std::string text = "old";
  // This timer fires inside InputText's exec, while the dialog is visible.
  QTimer::singleShot(0, [] {
    TAddValueS* d = OpenDialog<TAddValueS>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->findChild<QPushButton*>("Swatch")->isVisible());
    d->findChild<QLineEdit*>("ValueEdit")->setText("new");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d, &esc);
  });
  EXPECT_FALSE(InputText(nullptr, "Header changes", "Header: ", text, {}, &placements));
  EXPECT_EQ(text, "old");
  // Escape cancels the dialog, yet its placement is still recorded.
  ASSERT_EQ(placements.size(), 1u);
  EXPECT_EQ(placements[0].formName, "AddValueS");
  QTimer::singleShot(0, [] {
    TAddValueS* d = OpenDialog<TAddValueS>();
    ASSERT_NE(d, nullptr);
    d->findChild<QLineEdit*>("ValueEdit")->setText("new");
    d->findChild<QPushButton*>("Ok")->click();
  });
  // The placement recorded by the first call is passed in again for the second run.
  EXPECT_TRUE(InputText(nullptr, "Header changes", "Header: ", text, {}, &placements));
  EXPECT_EQ(text, "new");
}

// Sends a left press and release at x=10 and the given y with the given modifiers, which is enough
// for the grid to treat it as a click.
void Click(QWidget* w, int y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, y), w->mapToGlobal(QPointF(10, y)), Qt::LeftButton,
                    Qt::LeftButton, mods);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, y), w->mapToGlobal(QPointF(10, y)), Qt::LeftButton,
                      Qt::NoButton, mods);
  QApplication::sendEvent(w, &release);
}

TEST_F(ValueDialogsTest, TheMultipleChoiceDialogTicksSearchesAndStores) {
  std::vector<views::ChoiceEntry> entries;
  // Every entry starts ticked with an empty code; only Russia gets a code.
  for (const char* n : {"Germany", "Russia", "France", "Austria"}) entries.push_back({true, "", n});
  entries[1].code = "RU";
  QTimer::singleShot(0, [] {
    TUGetValue* d = OpenDialog<TUGetValue>();
    ASSERT_NE(d, nullptr);
    auto* title = d->findChild<QLabel*>("TitleLabel");
    EXPECT_EQ(FromQt(title->text()), RU("Выделено: Все"));
    d->findChild<QPushButton*>("UntickAll")->click();
    EXPECT_EQ(FromQt(title->text()), RU("Выделено: 0"));
    ChoiceGrid* grid = d->grid();
    // y 25 and y 65 fall in the second and fourth rows, so the shift-click ticks rows two to four,
    // which is three rows.
    Click(grid, 25);  // the second row
    Click(grid, 65, Qt::ShiftModifier);  // down to the fourth
    EXPECT_EQ(FromQt(title->text()), RU("Выделено: 3"));
    // A character typed on the grid goes to the search field.
    grid->setFocus();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f");
    // A letter typed on the grid is sent to the search field. The first name starting with "f" is
    // France, at row index 2.
    QApplication::sendEvent(grid, &key);
    auto* search = d->findChild<QLineEdit*>("SearchEdit");
    EXPECT_EQ(search->text(), "f");
    EXPECT_EQ(d->model().foundRow(), 2);  // "France"
    search->setText("zz");
    // A search with no match shows its text in the kChoiceNotFound colour.
    EXPECT_EQ(search->palette().color(QPalette::Text), ListSurface::ToColour(views::kChoiceNotFound));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    // Backspace on the grid also edits the search field, which empties it.
    QApplication::sendEvent(grid, &backspace);
    EXPECT_EQ(search->text(), "");
    d->findChild<QPushButton*>("Ok")->click();
  });
  std::vector<store::TFSizes> placements;
  // Ok writes the ticks back into entries, and ChooseValues returns true.
  ASSERT_TRUE(ChooseValues(nullptr, entries, &placements));
  EXPECT_FALSE(entries[0].ticked);
  EXPECT_TRUE(entries[1].ticked && entries[2].ticked && entries[3].ticked);
  EXPECT_EQ(placements[0].formName, "UGetValue");

  // "Ok" with nothing ticked ticks all.
  QTimer::singleShot(0, [] {
    TUGetValue* d = OpenDialog<TUGetValue>();
    ASSERT_NE(d, nullptr);
    d->findChild<QPushButton*>("UntickAll")->click();
    d->findChild<QPushButton*>("Ok")->click();
  });
  // Runs without placements to cover the null placements path.
  ASSERT_TRUE(ChooseValues(nullptr, entries));
  for (const views::ChoiceEntry& e : entries) EXPECT_TRUE(e.ticked);
}

}  // namespace
}  // namespace vondrel::app
