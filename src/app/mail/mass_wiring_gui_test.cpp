// The mass-mailing list commands of a full-edition main window: marked
// clients toggled into the list with their marker, the "Почта" menu's
// refreshed entries, the list shown in the "Фильтр" tab, and the mass
// mailing opened in a compose window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/book/client_shell.h"
#include "app/common/qt_test_application.h"
#include "app/mail/compose_window.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "book/book_icons.h"
#include "book/client_producer.h"
#include "core/registry.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/select_item.h"

namespace vondrel::app {
namespace {

class MassWiringGuiTest : public MainWindowTest {
 protected:
  void TearDown() override {
    util::logEdition = 1;  // what every other test expects after a start
    MainWindowTest::TearDown();
  }
};

TSendMail* OpenComposeWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<TSendMail*>(w); c && c->isVisible()) return c;
  return nullptr;
}

int QueuedRows(const views::ViewEngine& e) {
  int n = 0;
  for (int i = 0; i < e.page.used; ++i)
    if (e.page.rows[static_cast<size_t>(i)].itemNumber > 0 &&
        e.page.rows[static_cast<size_t>(i)].cells[book::kClientColNumber].icon == book::kIconQueuedForMassMail)
      ++n;
  return n;
}

TEST_F(MassWiringGuiTest, MarkedClientsToggleIntoTheListAndOpenAMassMailing) {
  ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  ASSERT_EQ(util::logEdition, 0);
  core::Workspace& ws = form.workspace();
  views::ViewEngine& e = form.engine();
  for (const char* address : {"ann@example.org", "bob@example.org", "cid@example.org"})
    ASSERT_GE(ws.clientBook.CreateUser(false, address, -1), 0);
  form.clientView().ShowClientView();
  ASSERT_EQ(e.currentMode, views::kModeClients);
  e.modes[views::kModeClients].currentTab = book::kAllClients;
  e.UpdateSMN();
  ASSERT_EQ(e.Current().itemCount, 3);
  form.rowInteraction().SelectItem(e, views::kSelectSingle, 1);
  form.rowInteraction().SelectItem(e, views::kSelectToggle, 2);

  QAction* add = form.findChild<QAction*>("MassAdd1");
  QAction* create = form.findChild<QAction*>("MassCreate1");
  QAction* show = form.findChild<QAction*>("MassShow1");
  QMenu* menu = form.findChild<QMenu*>("Mail1");
  ASSERT_TRUE(add && create && show && menu);
  emit menu->aboutToShow();
  EXPECT_FALSE(create->isEnabled());
  EXPECT_FALSE(show->isEnabled());

  add->trigger();
  ASSERT_EQ(ws.massList.entries.size(), 2u);
  EXPECT_EQ(ws.massList.history, RU("1. Ручной выбор.\r\n"));
  EXPECT_EQ(QueuedRows(e), 2);
  emit menu->aboutToShow();
  EXPECT_TRUE(create->isEnabled());
  EXPECT_TRUE(show->isEnabled());
  EXPECT_EQ(create->text(), QString::fromUtf8("Создать письмо на рассылку (адресов: 2)"));

  // The list in the "Фильтр" tab.
  show->trigger();
  EXPECT_EQ(e.Current().currentTab, book::kClientFilter);
  EXPECT_EQ(e.Current().itemCount, 2);

  // "Создать письмо на рассылку" after the question: a mass-mailing window.
  QString asked;
  QTimer::singleShot(0, [&asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    asked = box->text();
    box->button(QMessageBox::Yes)->click();
  });
  create->trigger();
  EXPECT_EQ(asked, QString::fromUtf8("Создать письмо на рассылку?"));
  TSendMail* w = OpenComposeWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->findChild<QComboBox*>("ToBox")->currentText(), QString::fromUtf8("Адресов для рассылки: 2"));
  w->close();
  QApplication::processEvents();

  // The same clients again: the list is empty and so is its history.
  e.modes[views::kModeClients].currentTab = book::kAllClients;
  e.UpdateSMN();
  form.rowInteraction().SelectItem(e, views::kSelectSingle, 1);
  form.rowInteraction().SelectItem(e, views::kSelectToggle, 2);
  add->trigger();
  EXPECT_TRUE(ws.massList.entries.empty());
  EXPECT_TRUE(ws.massList.history.empty());
  EXPECT_EQ(QueuedRows(e), 0);
  form.close();
}

}  // namespace
}  // namespace vondrel::app
