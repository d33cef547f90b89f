// The receive dialog of a full-edition main window against a real POP3
// server: the headers listed while the window stays responsive, the marks
// toggled in the list, "Выполнить", and "Отмена" abandoning a waiting run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <thread>

#include "app/mail/receive_dialog.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "core/folders.h"
#include "core/registry.h"
#include "mail/mail_files.h"
#include "store/kinds.h"
#include "testing/pop3_server.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

using testing::Pop3Server;

// Runs the event loop until `done` holds or about 20 s passed.
bool Until(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    QApplication::processEvents();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string Message(const std::string& subject) {
  return "From: Bob <bob@example.com>\r\nTo: shop@example.com\r\nSubject: " + subject + "\r\n\r\nbody\r\n";
}

class ReceiveDialogTest : public MainWindowTest {
 protected:
  void TearDown() override {
    util::logEdition = 1;  // what every other test expects after a start
    MainWindowTest::TearDown();
  }
  void SetUp() override {
    MainWindowTest::SetUp();  // the settings file and folders in a temporary folder
    ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
    if (!Pop3Server::Installed()) GTEST_SKIP() << "dovecot is not installed (Debian package dovecot-pop3d)";
    server = std::make_unique<Pop3Server>(dir.file("server/"), "alice", "pw");
    ASSERT_TRUE(server->started()) << server->why();
    server->AddMessage("1.m", Message("one"));
    server->AddMessage("2.m", Message("two"));
  }
  // The main window with one receiving account and the dialog it made.
  TReceiveMail* Open(TForm1& form) {
    EXPECT_TRUE(form.FormCreate());
    EXPECT_EQ(util::logEdition, 0);
    EXPECT_NE(form.workspace().blockStore(store::kKindMail), nullptr) << "the mail records are written to their file";
    core::Workspace& ws = form.workspace();
    store::TDownloads a;
    a.inUse = a.receive = 1;
    a.name = "Shop";
    a.email = "shop@example.com";
    a.pop = server->host();
    a.user = "alice";
    a.password = "pw";
    ws.data.mailAccounts = {a};
    auto* d = qobject_cast<TReceiveMail*>(FindDialog());
    if (d) {
      d->options.errorPauseMs = 0;
      d->options.uidFile = dir.file("uids.txt");
    }
    return d;
  }
  static QWidget* FindDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "ReceiveMail") return w;
    return nullptr;
  }
  static size_t Filed(core::Workspace& ws) {
    size_t n = 0;
    for (const store::TMails& m : ws.mails) n += m.inUse ? 1 : 0;
    return n;
  }

  testing::TempDir dir;
  std::unique_ptr<Pop3Server> server;
};

TEST_F(ReceiveDialogTest, HeadersThenMarksThenExecute) {
  TForm1 form(ui, env);
  TReceiveMail* d = Open(form);
  ASSERT_NE(d, nullptr);
  const size_t before = Filed(form.workspace());
  form.findChild<QAction*>("GetMail1")->trigger();
  ASSERT_TRUE(Until([&] { return d->executeButton()->isEnabled(); })) << d->statusText();
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->statusText(), RU("Заголовки получены"));
  ASSERT_EQ(d->list()->rowCount(), 2);
  EXPECT_EQ(d->list()->item(1, core::kRecvSubject)->text().toStdString(), "two");

  // A second start while the run waits is refused.
  QString busy;
  QTimer::singleShot(0, [&busy] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      busy = box->text();
      box->button(QMessageBox::Ok)->click();
    }
  });
  form.findChild<QAction*>("ToolButton5")->trigger();
  EXPECT_EQ(busy.toStdString(), util::Cp1251ToUtf8(RU("Идет получение.")));

  // The first message stays on the server.
  emit d->list()->cellClicked(0, core::kRecvDelete);
  EXPECT_EQ(d->list()->item(0, core::kRecvDelete)->checkState(), Qt::Unchecked);
  d->executeButton()->click();
  ASSERT_TRUE(Until([&] { return !d->isVisible(); })) << d->statusText();
  EXPECT_EQ(d->statusText(), RU("Получение почты завершено"));
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(Filed(form.workspace()), before + 2);
  EXPECT_EQ(server->Messages(), 1u);
  // The batch ended with the run: the mails are in the Mail file.
  mail::MailFiles onDisk(form.workspace().folders[core::dataFolder]);
  onDisk.Load();
  size_t stored = 0;
  for (const store::TMails& m : onDisk.mails) stored += m.inUse ? 1 : 0;
  EXPECT_EQ(stored, before + 2);
}

TEST_F(ReceiveDialogTest, CancelWhileWaitingFilesNothingAndANewRunStarts) {
  TForm1 form(ui, env);
  TReceiveMail* d = Open(form);
  ASSERT_NE(d, nullptr);
  const size_t before = Filed(form.workspace());
  form.findChild<QAction*>("GetMail1")->trigger();
  ASSERT_TRUE(Until([&] { return d->executeButton()->isEnabled(); })) << d->statusText();
  d->findChild<QPushButton*>("Cancel")->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(d->running());
  EXPECT_EQ(Filed(form.workspace()), before);

  form.findChild<QAction*>("GetMail1")->trigger();
  ASSERT_TRUE(Until([&] { return d->executeButton()->isEnabled(); })) << d->statusText();
  d->executeButton()->click();
  ASSERT_TRUE(Until([&] { return !d->isVisible(); })) << d->statusText();
  EXPECT_EQ(Filed(form.workspace()), before + 2);
  EXPECT_EQ(server->Messages(), 0u);
}

}  // namespace
}  // namespace vondrel::app
