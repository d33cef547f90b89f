// The mass-mailing list commands of a full-edition main window: marked
// clients toggled into the list with their marker, the "Почта" menu's
// refreshed entries, the list shown in the "Фильтр" tab, and the mass
// mailing opened in a compose window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/book/client_shell.h"
#include "app/common/qt_test_application.h"
#include "app/common/qt_text.h"
#include "app/mail/compose_window.h"
#include "app/mail/mass_dialog.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "book/book_icons.h"
#include "book/client_producer.h"
#include "book/mass/mass_search.h"
#include "core/registry.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"
#include "views/select_item.h"

namespace vondrel::app {
namespace {

// A full edition leaves util::logEdition at 0 after FormCreate, as the first test asserts;
// TearDown resets it before the base fixture tears down.
class MassWiringGuiTest : public MainWindowTest {
 protected:
  void TearDown() override {
    util::logEdition = 1;  // what every other test expects after a start
    MainWindowTest::TearDown();
  }
};

// Returns the first visible compose window among the top-level widgets, or nullptr. Closed windows
// are hidden, so after close() the next call finds only a newly opened one.
TSendMail* OpenComposeWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<TSendMail*>(w); c && c->isVisible()) return c;
  return nullptr;
}

// Counts, among the first page.used rows of the current page, those with a positive item number
// whose client-number cell shows the queued-for-mass-mail icon.
int QueuedRows(const views::ViewEngine& e) {
  int n = 0;
  for (int i = 0; i < e.page.used; ++i)
    if (e.page.rows[static_cast<size_t>(i)].itemNumber > 0 &&
        e.page.rows[static_cast<size_t>(i)].cells[book::kClientColNumber].icon == book::kIconQueuedForMassMail)
      ++n;
  return n;
}

TEST_F(MassWiringGuiTest, MarkedClientsToggleIntoTheListAndOpenAMassMailing) {
  // Written before FormCreate so the window starts as the full edition; 225 checks this through
  // util::logEdition.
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
  // The all-clients tab, with UpdateSMN refreshing the counts, so itemCount sees the three clients
  // just created.
  e.modes[views::kModeClients].currentTab = book::kAllClients;
  e.UpdateSMN();
  ASSERT_EQ(e.Current().itemCount, 3);
  // A single select on item 1 and then a toggle on item 2 leave two marked rows, so MassAdd1
  // collects two records.
  form.rowInteraction().SelectItem(e, views::kSelectSingle, 1);
  form.rowInteraction().SelectItem(e, views::kSelectToggle, 2);

  QAction* add = form.findChild<QAction*>("MassAdd1");
  QAction* create = form.findChild<QAction*>("MassCreate1");
  QAction* show = form.findChild<QAction*>("MassShow1");
  QMenu* menu = form.findChild<QMenu*>("Mail1");
  ASSERT_TRUE(add && create && show && menu);
  // Emitted directly so the refresh lambda runs without opening the menu; with the list still
  // empty, both entries end up disabled.
  emit menu->aboutToShow();
  EXPECT_FALSE(create->isEnabled());
  EXPECT_FALSE(show->isEnabled());

  add->trigger();
  ASSERT_EQ(ws.massList.entries.size(), 2u);
  EXPECT_EQ(ws.massList.history, RU("1. Ручной выбор.\r\n"));
  // The add's redraw rebuilt the client view, so both marked rows now carry the marker.
  EXPECT_EQ(QueuedRows(e), 2);
  emit menu->aboutToShow();
  EXPECT_TRUE(create->isEnabled());
  EXPECT_TRUE(show->isEnabled());
  EXPECT_EQ(create->text(), QString::fromUtf8("Создать письмо на рассылку (адресов: 2)"));

  // The list in the "Фильтр" tab.
  show->trigger();
  // The show command filled the client filter folder with the two queued clients and switched to
  // that tab.
  EXPECT_EQ(e.Current().currentTab, book::kClientFilter);
  EXPECT_EQ(e.Current().itemCount, 2);

  // "Создать письмо на рассылку" after the question: a mass-mailing window.
  QString asked;
  // trigger() blocks inside the modal question; this timer runs in the box's event loop, records
  // the question and answers Yes so the compose hook receives the mass request.
  QTimer::singleShot(0, [&asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    asked = box->text();
    box->button(QMessageBox::Yes)->click();
  });
  create->trigger();
  EXPECT_EQ(asked, ToQt(util::chooseText(RU("Создать письмо на рассылку?"), "Create a mass-mailing letter?")));
  TSendMail* w = OpenComposeWindow();
  ASSERT_NE(w, nullptr);
  // A mass mailing shows the address count in the recipient box instead of the addresses.
  EXPECT_EQ(w->findChild<QComboBox*>("ToBox")->currentText(),
            ToQt(util::chooseText(RU("Адресов для рассылки: "), "Mass-mailing addresses: ") + "2"));
  w->close();
  QApplication::processEvents();

  // The same clients again: the list is empty and so is its history.
  e.modes[views::kModeClients].currentTab = book::kAllClients;
  e.UpdateSMN();
  form.rowInteraction().SelectItem(e, views::kSelectSingle, 1);
  form.rowInteraction().SelectItem(e, views::kSelectToggle, 2);
  // "Ответить" on the two marked rows: a mass mailing to them.
  form.findChild<QAction*>("Reply1")->trigger();
  w = OpenComposeWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->form().mass);
  EXPECT_EQ(w->form().massAddresses.size(), 2u);
  // Compared exactly as the reply path produces it.
  EXPECT_EQ(w->form().massHistory, RU("1. Созданние рассылки по выделенным"));
  w->close();
  QApplication::processEvents();
  // The same two rows are still marked, so the toggle takes out both entries added earlier.
  add->trigger();
  EXPECT_TRUE(ws.massList.entries.empty());
  EXPECT_TRUE(ws.massList.history.empty());
  EXPECT_EQ(QueuedRows(e), 0);
  form.close();
}

TEST_F(MassWiringGuiTest, AddressDialogPastesDeletesAndHidesEditingInViewMode) {
  ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  core::Workspace& ws = form.workspace();
  const int32_t ann = ws.clientBook.CreateUser(false, "ann@example.org", -1);
  ASSERT_GE(ann, 0);

  // A dialog model on an empty list, used without showing the main window.
  book::MassDialogModel model(ws.clientBook, book::MassDialogMode::Main, {}, 1000);
  TSendMailM d(model, ui);
  // Three comma- and newline-separated addresses with one repeated: the duplicate is dropped,
  // giving two rows, and the known address is linked to its client.
  QApplication::clipboard()->setText("x@example.org,\nann@example.org, x@example.org");
  d.AddClipboard();
  ASSERT_EQ(d.grid()->rowCount(), 2);
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Адреса для рассылки (2)"));
  EXPECT_EQ(model.list().entries[1].client, ann);
  EXPECT_EQ(d.grid()->item(1, 3)->text(), "ann@example.org");
  d.grid()->selectRow(0);
  // Delete, sent to the dialog with row 0 selected, removes that row.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&d, &del);
  ASSERT_EQ(d.grid()->rowCount(), 1);
  EXPECT_NE(d.findChild<QAction*>("CreateMassMail"), nullptr);
  EXPECT_TRUE(d.findChild<QAction*>("AddClipboard")->isVisible());

  // View mode over a copy of the one remaining entry: the editing actions are hidden, no create
  // action exists, and pasting changes nothing.
  book::MassDialogModel viewing(ws.clientBook, book::MassDialogMode::View, model.list(), 1000);
  TSendMailM v(viewing, ui);
  EXPECT_FALSE(v.findChild<QAction*>("AddClipboard")->isVisible());
  EXPECT_FALSE(v.findChild<QAction*>("SearchToggle")->isVisible());
  EXPECT_EQ(v.findChild<QAction*>("CreateMassMail"), nullptr);
  v.AddClipboard();
  EXPECT_EQ(v.grid()->rowCount(), 1);
  form.close();
}

// A double-click on a filter of the search panel opens its chooser; the
// search then adds only what the chosen entries let through.
TEST_F(MassWiringGuiTest, SearchFilterChosenByDoubleClickLimitsTheSearch) {
  ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  core::Workspace& ws = form.workspace();
  const int32_t ann = ws.clientBook.CreateUser(false, "ann@example.org", -1);
  const int32_t bob = ws.clientBook.CreateUser(false, "bob@example.org", -1);
  ASSERT_GE(bob, 0);
  // The sources of kind 7 must yield at least two groups; each client gets a different group key,
  // so a filter on the first group keeps only ann.
  const std::vector<views::SelectionSource> groups = MassFilterSources(ws, 7);
  ASSERT_GE(groups.size(), 2u);
  ws.clientBook.Mutable(ann)->group = static_cast<uint8_t>(groups[0].key);
  ws.clientBook.Mutable(bob)->group = static_cast<uint8_t>(groups[1].key);

  book::MassDialogModel model(ws.clientBook, book::MassDialogMode::Main, {}, util::Now() + 1);
  TSendMailM d(model, ui);
  // Replaced so the chooser lists the workspace's own sources.
  d.selectionSources = [&ws](int kind) { return MassFilterSources(ws, kind); };
  int shown = 0;
  d.chooseValues = [&shown](std::vector<views::ChoiceEntry>& rows) {  // the user ticks the first group only
    ++shown;
    for (size_t i = 0; i < rows.size(); ++i) rows[i].ticked = i == 0;
    return true;
  };
  book::SetSearchOrders(model.search(), false);
  auto* label = d.findChild<QLabel*>("SearchGroups");
  ASSERT_NE(label, nullptr);
  // Sent straight to the label, so exactly one chooser opens; the label then ends with the first
  // group's name, converted from cp1251.
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(label, &twice);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(label->text().endsWith(QString::fromStdString(util::Cp1251ToUtf8(groups[0].name)))) << label->text().toStdString();

  // Adding from the search keeps only clients in the ticked group.
  d.findChild<QPushButton*>("SearchAdd")->click();
  ASSERT_EQ(model.list().entries.size(), 1u);
  EXPECT_EQ(model.list().entries[0].client, ann);
  form.close();
}

TEST_F(MassWiringGuiTest, ComposeMassCheckOpensTheAddressListAndSavesTheMailing) {
  ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  core::Workspace& ws = form.workspace();
  // An in-use account with an address serves as the compose window's sending account.
  store::TDownloads account;
  account.inUse = 1;
  account.email = "shop@example.com";
  ws.data.mailAccounts.push_back(account);
  form.findChild<QAction*>("NewMail1")->trigger();
  TSendMail* w = OpenComposeWindow();
  ASSERT_NE(w, nullptr);
  auto* send = w->findChild<QPushButton*>("SendButton");
  auto* addresses = w->findChild<QPushButton*>("MassAddressesButton");
  ASSERT_TRUE(send && addresses);
  // The addresses button stays hidden until the mailing becomes a mass one.
  EXPECT_FALSE(addresses->isVisible());

  bool seen = false;
  // Checking MassCheck opens the address dialog modally; this timer runs inside its loop, pastes
  // two addresses and confirms with Ok.
  QTimer::singleShot(0, [&seen] {
    auto* d = qobject_cast<TSendMailM*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_EQ(d->findChild<QAction*>("CreateMassMail"), nullptr);  // not from a compose window
    QApplication::clipboard()->setText("a@example.org, b@example.org");
    d->AddClipboard();
    d->findChild<QPushButton*>("Ok")->click();
  });
  w->findChild<QCheckBox*>("MassCheck")->setChecked(true);
  // setChecked returns only after the dialog closed, so the timer has already run by then.
  ASSERT_TRUE(seen);
  EXPECT_TRUE(w->form().mass);
  EXPECT_EQ(w->form().massAddresses, (std::vector<std::string>{"a@example.org", "b@example.org"}));
  EXPECT_TRUE(addresses->isVisible());
  EXPECT_TRUE(send->isEnabled());
  EXPECT_EQ(w->findChild<QComboBox*>("ToBox")->currentText(),
            ToQt(util::chooseText(RU("Адресов для рассылки: "), "Mass-mailing addresses: ") + "2"));
  w->findChild<QLineEdit*>("SubjectEdit")->setText("News");
  // Sending saves one mail record; the assertions below check the mass fields it carries,
  // including the history entry the paste wrote.
  QTest::mouseClick(send, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(ws.mails.size(), 1u);
  EXPECT_EQ(ws.mails[0].massMode, 2);
  EXPECT_EQ(ws.mails[0].toLinks.size(), 2u);
  ASSERT_EQ(ws.mails[0].massList.size(), 2u);
  EXPECT_EQ(ws.mails[0].massList[1].pending, 1);
  EXPECT_EQ(ws.mails[0].massHistory, RU("1. Добавление из буфера.\r\n"));
  form.close();
}

}  // namespace
}  // namespace vondrel::app
