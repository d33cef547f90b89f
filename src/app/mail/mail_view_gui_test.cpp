// The mail view in a full-edition main window: folders, the shown mail, and
// an HTML body that must not reach the network.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTextEdit>

#include "app/common/qt_test_application.h"
#include "app/mail/mail_shell.h"
#include "app/mail/mail_viewer.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "mail/mail_view.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

using views::kModeMails;

// The page row (1-based) that shows `item`, 0 none.
int RowOf(const views::ViewEngine& e, int32_t item) {
  for (int i = 0; i < e.page.used; ++i)
    if (e.page.rows[static_cast<size_t>(i)].itemNumber == item && i + 1 <= e.Current().listRows) return i + 1;
  return 0;
}

void Press(views::ViewEngine& e, int x, int y) {
  e.MouseDown(views::MouseButton::Left, {}, x, y);
  e.MouseUp(views::MouseButton::Left, {}, x, y);
}

struct EditionGuard {
  ~EditionGuard() { util::logEdition = 1; }
};

TEST_F(MainWindowTest, MailViewShowsFoldersAndFetchesNothingForAnHtmlMail) {
  EditionGuard edition;
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  int connections = 0;
  QObject::connect(&server, &QTcpServer::newConnection, [&] { ++connections; });
  const std::string base = "http://127.0.0.1:" + std::to_string(server.serverPort());

  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  views::ViewEngine& e = form.engine();
  core::Workspace& ws = form.workspace();
  QAction* mailButton = form.findChild<QAction*>("ToolButton4");
  ASSERT_NE(mailButton, nullptr);

  ws.links = {{1, "Ivan", "ivan@example.com", -1}, {1, "", "shop@example.com", -1}};
  auto add = [&](int folder, double date, const std::string& subject, const std::string& body,
                 const std::string& html) {
    store::TMails m;
    m.inUse = 1;
    m.folder = m.homeFolder = static_cast<uint8_t>(folder);
    m.date = date;
    m.subject = subject;
    m.body = body;
    m.htmlBody = html;
    m.fromLink = 0;
    m.toLinks = {1};
    ws.mails.push_back(m);
  };
  add(mail::kFolderReceived, 1, "plain", "Plain body text", "");
  add(mail::kFolderReceived, 2, "html", "The plain alternative",
      "<p>Hello <b>world</b></p><img src=\"" + base + "/x.png\"><link rel=\"stylesheet\" href=\"" + base +
          "/s.css\"><img src=\"file:///etc/hostname\">");
  add(mail::kFolderSent, 3, "answer", "Sent body", "");

  // The log edition neither shows nor reaches the mail view.
  util::logEdition = 1;
  mailButton->trigger();
  EXPECT_NE(e.currentMode, kModeMails);

  util::logEdition = 0;
  mailButton->trigger();
  ASSERT_EQ(e.currentMode, kModeMails);
  EXPECT_EQ(e.Current().itemCount, 2);

  // Another folder: the sent mails, titled for recipients.
  const int strip = e.GetStringPosition(views::kRowTabStrip);
  ASSERT_GE(strip, 0);
  Press(e, views::kTabWidth + 10, strip + 5);
  EXPECT_EQ(e.Current().currentTab, mail::kFolderSent);
  EXPECT_EQ(e.Current().itemCount, 1);
  const int header = e.GetStringPosition(views::kRowHeader) / views::kRowHeight;
  EXPECT_EQ(e.page.rows[static_cast<size_t>(header)].cells[mail::kColCorrespondent].text, util::Utf8ToCp1251("Кому"));
  Press(e, 10, strip + 5);
  EXPECT_EQ(e.Current().currentTab, mail::kFolderReceived);

  // The plain mail in the text widget.
  MailViewer* viewer = form.mailView().viewer();
  int row = RowOf(e, 1);
  ASSERT_GT(row, 0);
  Press(e, 500, (row - 1) * views::kRowHeight + 5);
  EXPECT_EQ(form.mailView().view().shownMail, 0);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->plain()->isVisible());
  EXPECT_EQ(viewer->plain()->toPlainText().toStdString(), "Plain body text");

  // The HTML mail: rendered, its pictures and style sheet asked for and refused.
  row = RowOf(e, 2);
  ASSERT_GT(row, 0);
  Press(e, 500, (row - 1) * views::kRowHeight + 5);
  ASSERT_TRUE(viewer->html()->isVisible());
  EXPECT_NE(viewer->html()->toPlainText().toStdString().find("Hello world"), std::string::npos);
  viewer->html()->grab();
  WaitFor([&] { return viewer->html()->refusedResources() >= 2; }, 5000);
  EXPECT_GE(viewer->html()->refusedResources(), 2);
  QTest::qWait(300);  // a request, had one been made, would have connected by now
  EXPECT_EQ(connections, 0);
  EXPECT_FALSE(server.hasPendingConnections());

  // "Отображать в текстовом формате" shows the plain alternative.
  form.mailView().SetTextMode(true);
  EXPECT_TRUE(viewer->plain()->isVisible());
  EXPECT_EQ(viewer->plain()->toPlainText().toStdString(), "The plain alternative");
  form.mailView().SetTextMode(false);

  // A press on the site strip leads back to the log view, and the viewer goes.
  ASSERT_TRUE(e.sitePressed);
  e.sitePressed(e.currentSiteEntry);
  EXPECT_EQ(e.currentMode, views::kModeLog);
  EXPECT_FALSE(viewer->isVisible());
  form.close();
}

}  // namespace
}  // namespace vondrel::app
