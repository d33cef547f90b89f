// The main window in each edition ("Edition" in Vondrel.ini): which menus,
// tool buttons and settings tabs it shows, and that an entry with nothing
// behind it yet is disabled rather than silent.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/common/qt_test_application.h"
#include "app/common/qt_text.h"
#include "app/settings/settings_dialog.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "core/main_controls.h"
#include "core/registry.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

// Fixture for the edition tests, whose only additions are a teardown that restores the log edition
// and a helper that opens the settings dialog through the menu and reports what it contains.
class MainWindowEditionTest : public MainWindowTest {
 protected:
  void TearDown() override {
    // An assertion failing in the loop's full-edition pass ends the test early, which would
    // otherwise leave the full edition's 0 behind for later tests.
    util::logEdition = 1;  // what every other test expects after a start
    MainWindowTest::TearDown();
  }
  // The object names of the settings dialog's tabs, and whether the
  // client-folder path and the name-order option are there.
  struct SettingsSeen {
    std::vector<std::string> tabs;
    bool clientFolders = false;
    bool nameOrder = false;
  };
  static SettingsSeen OpenSettings(TForm1& form) {
    SettingsSeen seen;
    // The zero-delay timer is queued before the menu is triggered, so it runs while the dialog is
    // up; it records the tabs and options it finds, then clicks Cancel so that trigger() returns
    // with seen filled.
    QTimer::singleShot(0, [&seen] {
      auto* d = OpenDialog<TSettings>();
      ASSERT_NE(d, nullptr);
      for (int i = 0; i < d->tabs()->count(); ++i) seen.tabs.push_back(d->tabs()->widget(i)->objectName().toStdString());
      seen.clientFolders = d->findChild<QLineEdit*>("ClientFolders") != nullptr;
      // The name-order checkbox is found by its object name, "Setting" followed by the
      // kSetLastNameFirst index.
      seen.nameOrder = d->findChild<QCheckBox*>(QString("Setting%1").arg(store::kSetLastNameFirst)) != nullptr;
      d->findChild<QPushButton*>("Cancel")->click();
    });
    form.findChild<QAction*>("Settings1")->trigger();
    return seen;
  }
};

TEST_F(MainWindowEditionTest, EachEditionShowsItsMenusToolButtonsAndSettingsTabs) {
  // Each pass writes Edition before the window is built, because FormCreate reads it; full is
  // written as "full" and the log edition as an empty value.
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full" : "log");
    ASSERT_TRUE(core::WriteRegistry("Edition", full ? "full" : ""));
    TForm1 form(ui, env);
    ASSERT_TRUE(form.FormCreate());
    form.ShowForm();
    QApplication::processEvents();
    EXPECT_EQ(util::logEdition, full ? 0 : 1);

    // The search label and button are skipped; for every other control table entry, menus are
    // checked through their menuAction and the rest as actions.
    for (const core::MainControl& c : core::MainControls()) {
      if (c.kind == core::ControlKind::SearchLabel || c.kind == core::ControlKind::SearchButton) continue;
      SCOPED_TRACE(c.name);
      QAction* a = c.kind == core::ControlKind::Menu ? form.findChild<QMenu*>(QString::fromStdString(c.name))->menuAction()
                                                     : form.findChild<QAction*>(QString::fromStdString(c.name));
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->isVisible(), full || c.visible);
      // Everything the log edition shows works.
      if (c.visible && !a->isSeparator()) {
        EXPECT_TRUE(a->isEnabled());
      }
    }

    QAction* mailButton = form.findChild<QAction*>("ToolButton4");
    EXPECT_EQ(mailButton->text().toStdString(), "Mail");
    QAction* receive = form.findChild<QAction*>("ToolButton5");
    EXPECT_EQ(FromQt(receive->text()), RU("Получить"));
    EXPECT_EQ(FromQt(receive->toolTip()), RU("Проверить почту на сервере"));
    EXPECT_EQ(FromQt(form.findChild<QAction*>("ToolButton15")->text()), RU("Товары"));
    QAction* textMode = form.findChild<QAction*>("MailTextMode");
    EXPECT_EQ(textMode->parent(), form.findChild<QMenu*>("Mail1"));
    EXPECT_TRUE(textMode->isCheckable());
    EXPECT_EQ(textMode->shortcut(), QKeySequence("Ctrl+T"));
    // These entries must be enabled in the full edition and disabled in the log edition, whether
    // or not that edition shows them.
    for (const char* name : {"GetMail1", "ToolButton5", "N2", "ToolButton4", "MailTextMode", "N16", "ToolButton15",
                             "N7", "RES1", "N53", "N55", "N57", "N20", "ToolButton12", "N30", "N61", "ClientsView1",
                             "OrdersView1"})
      EXPECT_EQ(form.findChild<QAction*>(name)->isEnabled(), full) << name;

    const SettingsSeen seen = OpenSettings(form);
    // The log edition has no Mail, Companies or States tab, and the remaining tabs keep their
    // order.
    const std::vector<std::string> logTabs = {"HostingTab", "LogsTab", "PathTab", "SettingsTab"};
    const std::vector<std::string> fullTabs = {"HostingTab", "MailTab",     "CompaniesTab", "LogsTab",
                                               "PathTab",    "SettingsTab", "StatesTab"};
    EXPECT_EQ(seen.tabs, full ? fullTabs : logTabs);
    EXPECT_EQ(seen.clientFolders, full);
    EXPECT_EQ(seen.nameOrder, full);
    // The window is closed at the end of each pass, so the next edition starts with a newly built
    // window.
    form.close();
  }
}

}  // namespace
}  // namespace vondrel::app
