// The client view in a full-edition main window: a client made by "Создать
// Клиента", edited in its dialog, shown as a row of the client view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/book/client_dialog.h"
#include "app/book/client_shell.h"
#include "app/common/qt_test_application.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "book/client_producer.h"
#include "core/registry.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

class ClientViewGuiTest : public MainWindowTest {
 protected:
  void TearDown() override {
    util::logEdition = 1;  // what every other test expects after a start
    MainWindowTest::TearDown();
  }
};

// Answers the next message box with `button`, recording its text.
void AnswerBox(QMessageBox::StandardButton button, QString* text) {
  QTimer::singleShot(0, [button, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    *text = box->text();
    box->button(button)->click();
  });
}

TEST_F(ClientViewGuiTest, ClientCreatedByTheCommandIsEditedAndShownInTheClientView) {
  ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  ASSERT_EQ(util::logEdition, 0);
  core::Workspace& ws = form.workspace();
  views::ViewEngine& e = form.engine();
  QAction* create = form.findChild<QAction*>("ToolButton12");
  ASSERT_NE(create, nullptr);
  ASSERT_TRUE(create->isEnabled());

  // "No" creates nothing.
  QString asked;
  AnswerBox(QMessageBox::No, &asked);
  create->trigger();
  EXPECT_EQ(asked, QString::fromUtf8("Создать клиента?"));
  EXPECT_TRUE(ws.users.empty());

  AnswerBox(QMessageBox::Yes, &asked);
  form.findChild<QAction*>("N20")->trigger();
  ASSERT_EQ(ws.users.size(), 1u);
  ASSERT_EQ(e.currentMode, views::kModeClients);
  EXPECT_EQ(e.Current().itemCount, 1);
  EXPECT_EQ(e.Current().currentItem, 1);
  EXPECT_EQ(form.clientView().actions().GetUserNow(), 0);

  // The dialog: the name follows first and last name; "Ok" stores.
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = OpenDialog<TUser>();
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_EQ(d->windowTitle(), "Client");
    QTest::keyClicks(d->findChild<QLineEdit*>("FirstNameEdit"), "John");
    QTest::keyClicks(d->findChild<QLineEdit*>("LastNameEdit"), "Smith");
    EXPECT_EQ(d->findChild<QLineEdit*>("NameEdit")->text(), "John Smith");
    d->findChild<QLineEdit*>("CityEdit")->setText("Berlin");
    d->findChild<QLineEdit*>("TimeOffsetEdit")->setText("2.5");
    d->findChild<QPushButton*>("Ok")->click();
  });
  form.findChild<QAction*>("N30")->trigger();
  ASSERT_TRUE(seen);
  const store::TUsers& u = ws.users[0];
  EXPECT_EQ(u.data[store::kName - 1], "John Smith");
  EXPECT_EQ(u.data[store::kCity - 1], "Berlin");
  EXPECT_EQ(u.timeOffset, 150);

  // The row shows the stored client.
  bool shown = false;
  int rowY = -1;
  for (int i = 0; i < e.page.used; ++i) {
    const views::TDataS& row = e.page.rows[static_cast<size_t>(i)];
    if (row.itemNumber != 1 || row.rowRecord != 0) continue;
    rowY = i * views::kRowHeight + 5;
    // The shown name follows the name-order setting.
    shown = row.cells[book::kClientColName].text == ws.clientBook.GetName(0, false) &&
            row.cells[book::kClientColCity].text == "Berlin";
    break;
  }
  EXPECT_TRUE(shown);

  // A press on the phone cell opens its editor; typing goes into the client.
  ASSERT_GE(rowY, 0);
  const int phoneX = e.Current().columns[book::kClientColPhone].left + 5;
  e.MouseDown(views::MouseButton::Left, {}, phoneX, rowY);
  e.MouseUp(views::MouseButton::Left, {}, phoneX, rowY);
  auto* cellEdit = form.findChild<QLineEdit*>("CellEdit");
  ASSERT_NE(cellEdit, nullptr);
  ASSERT_TRUE(cellEdit->isVisible());
  QTest::keyClicks(cellEdit, "555");
  EXPECT_EQ(u.data[store::kPhone - 1], "555");
  const int dateX = e.Current().columns[book::kClientColDate].left + 5;
  e.MouseDown(views::MouseButton::Left, {}, dateX, rowY);
  e.MouseUp(views::MouseButton::Left, {}, dateX, rowY);
  EXPECT_FALSE(cellEdit->isVisible());

  // Escape closes the dialog as "Отмена": nothing changes.
  QTimer::singleShot(0, [] {
    auto* d = OpenDialog<TUser>();
    ASSERT_NE(d, nullptr);
    d->findChild<QLineEdit*>("CityEdit")->setText("Paris");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  form.findChild<QAction*>("N30")->trigger();
  EXPECT_EQ(u.data[store::kCity - 1], "Berlin");
}

}  // namespace
}  // namespace vondrel::app
