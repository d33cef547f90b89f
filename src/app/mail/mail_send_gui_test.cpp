// "Отправить" in a full-edition main window: the outbox sent on the worker
// to a real SMTP server (aiosmtpd), the results in the tables and the view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QStatusBar>

#include "app/common/qt_test_application.h"
#include "app/mail/mail_send_shell.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "core/registry.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "testing/smtp_peer.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

// Resets logEdition to 1 on leaving the test, also when a failed ASSERT ends it early.
struct EditionGuard {
  ~EditionGuard() { util::logEdition = 1; }
};

// Two outbox mails that differ only in hold; one sending run must deliver just the unheld one.
TEST_F(MainWindowTest, SendButtonSendsTheOutboxOnTheWorker) {
  // Skipped rather than failed when the local SMTP peer cannot run.
  if (!testing::SmtpPeer::Installed()) GTEST_SKIP() << "aiosmtpd is not installed (Debian package python3-aiosmtpd)";
  EditionGuard edition;
  testing::SmtpPeer server;
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  core::Workspace& ws = form.workspace();
  QAction* button = form.findChild<QAction*>("ToolButton6");
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(util::logEdition, 0);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(form.findChild<QAction*>("SendMail1")->isEnabled());

  // The only account in use points at the local peer's host, so the run sends there.
  store::TDownloads account;
  account.inUse = 1;
  account.smtp = server.host();
  account.user = "alice";
  account.password = "pw-1";
  account.email = "shop@x.ru";
  ws.data.mailAccounts.push_back(account);
  store::TMails m;
  m.folder = m.homeFolder = mail::kFolderCreated;
  m.fromLink = mail::ParseLink(ws.mailStore, "shop@x.ru", nullptr);
  mail::ParseLink(ws.mailStore, "anna@y.ru", &m.toLinks);
  m.subject = RU("Счет");
  m.body = "text";
  // CreateMail returns the new mail's index; the same TMails is reused with hold set to make the
  // second one.
  const int32_t sent = mail::CreateMail(ws.mailStore, m, -1, -1, RU("Письмо"), -1);
  m.hold = 1;
  const int32_t held = mail::CreateMail(ws.mailStore, m, -1, -1, RU("Письмо"), -1);

  bool done = false;
  core::SendResult result;
  // finished runs on the interface thread after Drain has applied the run's events, so the checks
  // below see the final folders.
  form.mailSend().finished = [&](const core::SendResult& r) {
    result = r;
    done = true;
  };
  button->trigger();
  // Pumps events until the run ends or 20 seconds pass.
  WaitFor([&] { return done; }, 20000);
  ASSERT_TRUE(done);
  EXPECT_EQ(result.sent, 1);
  EXPECT_EQ(ws.mails[static_cast<size_t>(sent)].folder, mail::kFolderSent);
  // The held mail stays in Created, and the Sent list holds only the delivered one.
  EXPECT_EQ(ws.mails[static_cast<size_t>(held)].folder, mail::kFolderCreated);
  EXPECT_EQ(ws.mailStore.folderLists[mail::kFolderSent], std::vector<int32_t>{sent});
  EXPECT_EQ(server.Messages(), 1);
  // The status text is UTF-8 in the widget and is converted to Windows-1251 to compare with
  // chooseText.
  EXPECT_EQ(util::Utf8ToCp1251(form.statusBar()->currentMessage().toStdString()),
            util::chooseText(RU("Письма отправлены"), "Mail sent"));
  form.close();
}

}  // namespace
}  // namespace vondrel::app
