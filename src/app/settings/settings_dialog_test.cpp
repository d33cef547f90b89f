/*
 * Tests that drive the settings dialog the way a user would. The fixture puts one hosting profile
 * "main" and one site "shop.com" into a workspace with a scripted UI. Run opens EditSettings as a
 * modal dialog and reaches the dialog through a zero-delay timer, and it replaces askText so every
 * new entry is named "second". The tests check four things: Cancel leaves the data as it was, Ok
 * takes the copies over, the result hint follows both the fields and the site, and the full
 * edition's mail and company tabs edit the copies and check the accounts on Ok.
 */
#include "app/settings/settings_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "logs/sites/hosting_ops.h"
#include "testing/scripted_ui.h"
#include "util/scoped_globals_test.h"

namespace vondrel::app {
namespace {

// The QApplication comes from the test program's global environment.
class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logs::AddHosting(ws.data, logs::NewHostingProfile("main"));
    ws.data.hostingProfiles[0].name = "main";
    ws.data.sites.resize(1);
    ws.data.sites[0].name = "shop.com";
    ws.currentSite = 0;
  }
  // Runs the dialog; `edit` acts on it and presses a button.
  core::SettingsTaken Run(std::function<void(TSettings&)> edit) {
    // The zero-delay timer fires only once the modal loop inside EditSettings below is running, so
    // activeModalWidget is the dialog by then. A failing ASSERT_NE leaves only this lambda.
    QTimer::singleShot(0, [edit] {
      auto* d = qobject_cast<TSettings*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      d->askText = [](const QString&, const QString&, QString& text) {
        text = "second";
        return true;
      };
      edit(*d);
    });
    // Tab 0 is opened, and the returned value is whatever TakeOverSettings gave on Ok.
    return EditSettings(nullptr, ws, 0);
  }

  util::ScopedLanguage lang_{1};
  testing::ScriptedUi ui;
  core::Workspace ws{ui, {}};
};

void AddProfileAndUntickPercentage(TSettings& d) {
  d.findChild<QPushButton*>("NewProfile")->click();  // "Use current data?" is answered No
  d.findChild<QLineEdit*>("Host")->setText("ftp.second");
  // The checkbox name is built from the setting's index: "Setting" followed by the number
  // kSetPercentage.
  d.findChild<QCheckBox*>(QString("Setting%1").arg(store::kSetPercentage))->setChecked(false);
}

TEST_F(SettingsDialogTest, CancelLeavesTheTablesUnchanged) {
  // A full copy of the data is taken before the dialog runs, so the check after Cancel can compare
  // every table.
  const store::ProgramData before = ws.data;
  Run([](TSettings& d) {
    AddProfileAndUntickPercentage(d);
    EXPECT_EQ(d.model().hostingProfiles.size(), 2u);
    d.findChild<QPushButton*>("Cancel")->click();
  });
  // windowPlacements is copied back before the comparison, so changes to it are left out of the
  // check and every other table must be unchanged.
  ws.data.windowPlacements = before.windowPlacements;
  EXPECT_EQ(ws.data, before);
  // The only message shown is the question that NewProfile asks, which the scripted UI answers No.
  EXPECT_EQ(ui.shown, std::vector<std::string>{"YN: Use current data?"});
}

TEST_F(SettingsDialogTest, OkTakesTheCopiesOver) {
  Run([](TSettings& d) {
    AddProfileAndUntickPercentage(d);
    d.findChild<QPushButton*>("Ok")->click();
  });
  ASSERT_EQ(ws.data.hostingProfiles.size(), 2u);
  // The profile is named "second" by the replaced askText, and its host was typed into the field
  // before Ok.
  EXPECT_EQ(ws.data.hostingProfiles[1].name, "second");
  EXPECT_EQ(ws.data.hostingProfiles[1].host, "ftp.second");
  EXPECT_EQ(ws.data.hostingProfiles[1].url, "http://%host%:2082/getaccesslog/accesslog_%site%_");
  EXPECT_EQ(ws.data.settings[store::kSetPercentage].on, 0);
}

TEST_F(SettingsDialogTest, ResultHintFollowsTheFieldAndTheProfile) {
  TSettings d(ws);
  d.show();
  auto* host = d.findChild<QLineEdit*>("Host");
  auto* url = d.findChild<QLineEdit*>("URL");
  auto* hint = d.findChild<QLabel*>("ResultHint");
  EXPECT_EQ(d.findChild<QLineEdit*>("Password")->echoMode(), QLineEdit::Password);
  host->setText("H");
  url->setText("http://%host%:2082/%domainName%");
  EXPECT_TRUE(hint->text().startsWith("Result: http://H:2082/shop\n")) << hint->text().toStdString();
  EXPECT_TRUE(hint->text().contains("%insert2%  -  Insert2 - account settings"));
  d.findChild<QLineEdit*>("Directory")->setText("logs/%domain%");
  // The hint follows whichever field was edited last. Here %domain% gives the whole "shop.com".
  EXPECT_TRUE(hint->text().startsWith("Result: logs/shop.com\n"));
}

// The full edition's tabs edit the copies too: a new mail account made the
// main address, a company with its tax typed as a percent.
TEST_F(SettingsDialogTest, FullEditionTabsEditAccountsAndCompanies) {
  // Edition 0 is held for this test so that the dialog builds the mail, company and state tabs.
  util::ScopedValue<uint8_t> edition(util::logEdition, 0);
  Run([this](TSettings& d) {
    d.findChild<QPushButton*>("NewAccount")->click();  // named "second" by askText
    d.findChild<QLineEdit*>("AccountName")->setText("Sales");
    d.findChild<QLineEdit*>("AccountPassword")->setText("pw");
    d.findChild<QCheckBox*>("MainAddress")->setChecked(true);
    d.findChild<QPushButton*>("NewCompany")->click();
    d.findChild<QLineEdit*>("Tax")->setText("18");
    d.findChild<QLineEdit*>("OrderNumberPrefix")->setText("A-");
    // "second" is no address: "Ok" names the account and the dialog stays.
    d.findChild<QPushButton*>("Ok")->click();
    EXPECT_TRUE(d.isVisible());
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_NE(ui.shown.back().find("second"), std::string::npos) << ui.shown.back();
    EXPECT_EQ(ui.shown.back().find("pw"), std::string::npos) << "the password is never shown";
    // The failed Ok also switched to the tab that holds the account list.
    EXPECT_EQ(d.tabs()->currentWidget()->objectName().toStdString(), "MailTab");
    d.askText = [](const QString&, const QString&, QString& text) {
      text = "second@shop.example";
      return true;
    };
    // The rename goes to the current account, which is still the faulty one chosen by the failed
    // Ok.
    d.findChild<QPushButton*>("EditAccount")->click();
    d.findChild<QPushButton*>("Ok")->click();
  });
  // Once the address is valid, Ok closes the dialog, and exactly one account and one company reach
  // the live data.
  ASSERT_EQ(ws.data.mailAccounts.size(), 1u);
  EXPECT_EQ(ws.data.mailAccounts[0].email, "second@shop.example");
  EXPECT_EQ(ws.data.mailAccounts[0].name, "Sales");
  EXPECT_EQ(ws.data.mailAccounts[0].password, "pw");
  EXPECT_EQ(ws.data.mainMailAccount, 0);
  EXPECT_GE(ws.data.mailAccounts[0].identity, 0);  // the address-book link of "Sales <second>"
  ASSERT_EQ(ws.data.companies.size(), 1u);
  EXPECT_EQ(ws.data.companies[0].name, "second");
  // The tax was typed as the percent "18" and is stored as the fraction 0.18.
  EXPECT_FLOAT_EQ(ws.data.companies[0].tax, 0.18f);
  EXPECT_EQ(ws.data.companies[0].orderNumber.prefix, "A-");
  // The take-over also rebuilds the workspace's list of company names.
  EXPECT_EQ(ws.companyList, std::vector<std::string>{"second"});
}

}  // namespace
}  // namespace vondrel::app
