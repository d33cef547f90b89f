// The mail view in a full-edition main window: folders, the shown mail, and
// an HTML body that must not reach the network.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>

#include "app/common/qt_test_application.h"
#include "app/mail/mail_shell.h"
#include "app/mail/mail_viewer.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "core/file_ops.h"
#include "mail/attachments.h"
#include "mail/mail_view.h"
#include "testing/temp_dir.h"
#include "util/charsets.h"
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

// A listening TCP socket on 127.0.0.1 that counts the connections made to it.
class LocalServer {
 public:
  LocalServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
  }
  ~LocalServer() {
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }
  // Accepts whatever is waiting; the number of connections so far.
  int Connections() {
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) break;
      close(c);
      ++connections_;
    }
    return connections_;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  int connections_ = 0;
};

// The viewer's open context menu, or nullptr.
QMenu* OpenMenu() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible() && m->objectName() == "MailViewerMenu") return m;
  return nullptr;
}

struct EditionGuard {
  ~EditionGuard() { util::logEdition = 1; }
};

TEST_F(MainWindowTest, MailViewShowsFoldersAndFetchesNothingForAnHtmlMail) {
  EditionGuard edition;
  LocalServer server;
  ASSERT_GT(server.port(), 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());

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
  EXPECT_EQ(server.Connections(), 0);

  // "Отображать в текстовом формате" shows the plain alternative.
  form.mailView().SetTextMode(true);
  EXPECT_TRUE(viewer->plain()->isVisible());
  EXPECT_EQ(viewer->plain()->toPlainText().toStdString(), "The plain alternative");
  form.mailView().SetTextMode(false);

  // The viewer's menu offers the four charsets, the mail's checked; another
  // one chosen is stored in the mail.
  emit viewer->html()->customContextMenuRequested(QPoint(5, 5));
  QMenu* menu = nullptr;
  WaitFor([&] { return (menu = OpenMenu()) != nullptr; }, 5000);
  ASSERT_NE(menu, nullptr);
  QAction* koi8 = menu->findChild<QAction*>("Charset1");
  ASSERT_NE(koi8, nullptr);
  EXPECT_TRUE(menu->findChild<QAction*>("Charset0")->isChecked());
  EXPECT_FALSE(koi8->isChecked());
  EXPECT_EQ(koi8->text().toStdString(), "KOI8-R");
  koi8->trigger();
  menu->close();
  EXPECT_EQ(ws.mails[1].charset, util::kCharsetKoi8r);

  // The filter's text is bold in the plain bodies of the "Фильтр" folder.
  core::SearchView search{e, form.rowInteraction().state, &form.rowInteraction().selection,
                          [&] { e.CreateDataS(); }, {}};
  ws.search.SearchData(search, kModeMails, "BODY", true);
  ASSERT_EQ(e.Current().currentTab, mail::kFolderFilter);
  EXPECT_EQ(e.Current().itemCount, 2);  // the plain mail and the sent one
  EXPECT_EQ(form.mailView().view().shownMail, 0);
  QTextCursor at(viewer->plain()->document());
  at.setPosition(7);  // "Plain b|ody text"
  EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
  at.setPosition(3);
  EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);

  // The server does count a connection made to it.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(server.port()));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(probe, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  WaitFor([&] { return server.Connections() == 1; }, 5000);
  EXPECT_EQ(server.Connections(), 1);
  close(probe);

  // A press on the site strip leads back to the log view, and the viewer goes.
  ASSERT_TRUE(e.sitePressed);
  e.sitePressed(e.currentSiteEntry);
  EXPECT_EQ(e.currentMode, views::kModeLog);
  EXPECT_FALSE(viewer->isVisible());
  form.close();
}

// Attachments of the shown mail: opened from the temporary folder, saved
// through the dialogs into the remembered folder, never outside it.
TEST_F(MainWindowTest, MailAttachmentsOpenAndSaveUnderSafeNames) {
  EditionGuard edition;
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  util::logEdition = 0;
  core::Workspace& ws = form.workspace();
  mail::MailStore& store = ws.mailStore;
  store.dataFolder = dir.path() + "maildata/";
  store.tempFolder = dir.path() + "mailtmp/";
  for (const std::string& f : {store.dataFolder, store.tempFolder, dir.path() + "saved/", dir.path() + "all/"})
    core::MakeFolders(f, 0700);
  testing::WriteAll(dir.file("one.txt"), "first bytes");
  testing::WriteAll(dir.file("two.txt"), "second");
  store::TMails m;
  m.inUse = 1;
  ASSERT_EQ(mail::CreateAttachment(store, "../evil.txt", dir.file("one.txt"), m.attachmentList), 0);
  ASSERT_EQ(mail::CreateAttachment(store, "two.txt", dir.file("two.txt"), m.attachmentList), 1);
  ws.mails.push_back(m);
  MailShell& shell = form.mailView();

  std::vector<std::string> opened;
  shell.openFile = [&](const std::string& path) { opened.push_back(path); };
  EXPECT_TRUE(shell.OpenAttachment(0));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], store.tempFolder + mail::SafeFileName("../evil.txt"));
  EXPECT_EQ(opened[0].find("/../"), std::string::npos);
  EXPECT_EQ(testing::ReadAll(opened[0]), "first bytes");

  std::string proposed;
  shell.chooseSaveFile = [&](const std::string& name, const std::string& folder) {
    proposed = folder + "|" + name;
    return dir.path() + "saved/kept.txt";
  };
  shell.saveFolder() = dir.path() + "start/";
  shell.SaveAttachments({0});
  EXPECT_EQ(proposed, dir.path() + "start/|" + mail::SafeFileName("../evil.txt"));
  EXPECT_EQ(testing::ReadAll(dir.path() + "saved/kept.txt"), "first bytes");
  EXPECT_EQ(shell.saveFolder(), dir.path() + "saved/");

  // Several go to the chosen folder; a name there already gets "_0".
  std::vector<std::string> offered;
  shell.chooseFolder = [&](const std::string& folder) {
    offered.push_back(folder);
    return dir.path() + "all";
  };
  shell.SaveAttachments({0, 1});
  shell.SaveAttachments({0, 1});
  EXPECT_EQ(offered, (std::vector<std::string>{dir.path() + "saved/", dir.path() + "all/"}));
  // A cancelled dialog writes nothing and keeps the folder.
  shell.chooseSaveFile = [](const std::string&, const std::string&) { return std::string(); };
  shell.SaveAttachments({1});
  EXPECT_EQ(testing::ReadAll(dir.path() + "all/" + mail::SafeFileName("../evil.txt")), "first bytes");
  EXPECT_EQ(testing::ReadAll(dir.path() + "all/two.txt"), "second");
  EXPECT_EQ(testing::ReadAll(dir.path() + "all/two_0.txt"), "second");
  EXPECT_EQ(shell.saveFolder(), dir.path() + "all/");
  form.close();
}

}  // namespace
}  // namespace vondrel::app
