// The compose window in a full-edition main window: opened by "Создать новое
// письмо", typed into, saved by "Send" into "Созданные"; the record is read
// back from the mail file on disk.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/common/qt_test_application.h"
#include "app/mail/compose_window.h"
#include "app/mail/mail_shell.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "core/registry.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "mail/mail_row_actions.h"
#include "mail/mail_table.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

// Adds only a tear-down to MainWindowTest, because the test below switches the window into the
// full edition and that flag is process-wide.
class ComposeGuiTest : public MainWindowTest {
 protected:
  void TearDown() override {
    // The full-edition start leaves logEdition at 0; it is set back to 1 before the base tear-down
    // so the tests that follow start as usual.
    util::logEdition = 1;  // what every other test expects after a start
    MainWindowTest::TearDown();
  }
};

// Scans the top-level widgets for a visible TSendMail, so nullptr means none is showing, which is
// how the test tells that Send closed the window.
TSendMail* OpenComposeWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<TSendMail*>(w); c && c->isVisible()) return c;
  return nullptr;
}

// Two round trips: a new mail composed and saved, then the same mail reopened through the row
// action "Изменить письмо" and saved again, which must replace the record rather than add one.
TEST_F(ComposeGuiTest, NewMailTypedAndSentLandsInTheOutbox) {
  // The edition is read from the registry when the window is created; "full" is what enables
  // "NewMail1", confirmed by logEdition being 0 after ShowForm.
  ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  ASSERT_EQ(util::logEdition, 0);
  core::Workspace& ws = form.workspace();
  // One account in use, so the compose window fills From with "name <email>" and puts the
  // signature at the end of the body.
  store::TDownloads account;
  account.inUse = 1;
  account.name = "Shop";
  account.email = "shop@example.com";
  account.signature = "-- Shop";
  ws.data.mailAccounts.push_back(account);

  QAction* create = form.findChild<QAction*>("NewMail1");
  ASSERT_NE(create, nullptr);
  ASSERT_TRUE(create->isEnabled());
  create->trigger();
  TSendMail* w = OpenComposeWindow();
  ASSERT_NE(w, nullptr);
  // The title ends in " 0" because this is the first compose window the registry numbers.
  EXPECT_EQ(w->windowTitle(), QString::fromStdString(util::Cp1251ToUtf8(
                                  util::chooseText(RU("Новое письмо"), "New mail") + " 0")));
  EXPECT_EQ(w->findChild<QComboBox*>("FromBox")->currentText(), "Shop <shop@example.com>");
  auto* body = w->findChild<QPlainTextEdit*>("BodyEdit");
  EXPECT_EQ(body->toPlainText(), "\n\n\n-- Shop");

  QTest::keyClicks(w->findChild<QComboBox*>("ToBox")->lineEdit(), "anna@example.org");
  // Cyrillic text as an input method commits it; plain keys for the rest.
  w->findChild<QLineEdit*>("SubjectEdit")->insert(QString::fromUtf8("Счёт"));
  // The caret goes to the start so the typed text lands before the three blank lines and the
  // signature, giving "Hello, Добрый день" as the first line.
  body->moveCursor(QTextCursor::Start);
  QTest::keyClicks(body, "Hello, ");
  body->insertPlainText(QString::fromUtf8("Добрый день"));
  // Send stores the mail and closes the window; processEvents lets the close take effect before
  // the next check.
  QTest::mouseClick(w->findChild<QPushButton*>("SendButton"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(OpenComposeWindow(), nullptr);  // closed after the save

  // One mail, index 0, listed in the Created folder both in memory and on disk.
  ASSERT_EQ(ws.mails.size(), 1u);
  EXPECT_EQ(ws.mailStore.folderLists[mail::kFolderCreated], std::vector<int32_t>{0});
  // A fresh MailFiles over the same data folder reads the record back from disk, so the checks
  // below test what was written rather than the in-memory table.
  mail::MailFiles disk(ws.mailStore.dataFolder);
  ASSERT_TRUE(disk.Load().empty());
  ASSERT_EQ(disk.mails.size(), 1u);
  const store::TMails& m = disk.mails[0];
  EXPECT_EQ(m.folder, mail::kFolderCreated);
  // Subject and body are compared with RU(...) strings, i.e. stored as Windows-1251, and the
  // widget's "\n" line ends were stored as "\r\n".
  EXPECT_EQ(m.charset, util::kCharsetWindows1251);
  EXPECT_EQ(m.subject, RU("Счёт"));
  EXPECT_EQ(m.body, RU("Hello, Добрый день\r\n\r\n\r\n-- Shop"));
  EXPECT_EQ(mail::FormatLinks(disk.store, m.toLinks, 0), "anna@example.org");
  EXPECT_EQ(m.rawFrom, "Shop <shop@example.com>");

  // "Изменить письмо" on the outbox row reopens the mail; Send replaces it.
  form.findChild<QAction*>("ToolButton4")->trigger();
  views::ViewEngine& e = form.engine();
  ASSERT_EQ(e.currentMode, views::kModeMails);
  e.modes[views::kModeMails].currentTab = mail::kFolderCreated;
  e.UpdateSMN();
  form.rowInteraction().SelectItem(e, views::kSelectSingle, 1);
  ASSERT_EQ(form.mailView().actions().GetMailNow(), 0);
  // Only the tag is set: the handler registered for kActEditMail looks at the current mail, not at
  // the entry.
  views::MenuEntry edit;
  edit.tag = mail::kActEditMail;
  ASSERT_TRUE(form.rowInteraction().actions.MenuButtonClick(edit));
  w = OpenComposeWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->findChild<QLineEdit*>("SubjectEdit")->text(), QString::fromUtf8("Счёт"));
  body = w->findChild<QPlainTextEdit*>("BodyEdit");
  // The reopened body shows "\n" line ends again, the reverse of what was stored.
  EXPECT_EQ(body->toPlainText(), QString::fromUtf8("Hello, Добрый день\n\n\n-- Shop"));
  body->setPlainText("Changed");
  QTest::mouseClick(w->findChild<QPushButton*>("SendButton"), Qt::LeftButton);
  QApplication::processEvents();
  // Still one mail: editing replaced record 0 in Created instead of creating a second one.
  ASSERT_EQ(ws.mails.size(), 1u);
  EXPECT_EQ(ws.mails[0].body, "Changed");
  EXPECT_EQ(ws.mails[0].folder, mail::kFolderCreated);
  form.close();
}

}  // namespace
}  // namespace vondrel::app
