/*
 * Tests of SettingsModel, the settings dialog's working copy of the program data, and of
 * TakeOverSettings, which writes that copy back into a Workspace. Each test starts from a
 * workspace built by FormCreate with exactly one hosting profile, "main", that has a host, a user
 * and a password. The tests edit the model and check that the workspace data stays unchanged until
 * TakeOverSettings runs. Hosting profiles and companies keep their slots when deleted and the next
 * add reuses the freed slot, while mail accounts are erased and the entries after them move up.
 * The SettingsTaken result reports a toolbar change and whether the program is closing.
 */
#include "core/settings_dialog_model.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/file_ops.h"
#include "core/program_folders_test.h"
#include "core/registry.h"
#include "logs/sites/hosting_ops.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/scoped_globals_test.h"

namespace vondrel::core {
namespace {

class SettingsModelTest : public ProgramFoldersTest {
 protected:
  // The base SetUp runs before the workspace is built. closeMainWindow is set before FormCreate so
  // that any close requested during start-up reaches `closed`. The hosting list is cleared and
  // rebuilt so that every test starts with one profile at slot 0.
  void SetUp() override {
    ProgramFoldersTest::SetUp();
    ws = std::make_unique<Workspace>(ui, env);
    ws->hooks.closeMainWindow = [this] { closed = true; };
    ASSERT_TRUE(ws->FormCreate());
    ws->data.hostingProfiles.clear();
    logs::AddHosting(ws->data, logs::NewHostingProfile("main"));
    ws->data.hostingProfiles[0].name = "main";
    // Profile 0 gets known credentials so that later tests can check that a copied profile takes
    // the host but not the user or the password.
    ws->data.hostingProfiles[0].host = "ftp.main";
    ws->data.hostingProfiles[0].user = "me";
    ws->data.hostingProfiles[0].password = "secret";
  }

  // Collects the texts the code shows; the tests read them from ui.shown, each with a prefix such
  // as "OK: ", "YN: " or "ERROR: ".
  testing::ScriptedUi ui;
  std::unique_ptr<Workspace> ws;
  // Set only by the closeMainWindow hook; the databases-folder test expects it to be true.
  bool closed = false;
  // Language 1 makes chooseText return the English texts that the expected strings compare
  // against.
  util::ScopedLanguage lang{1};
};

// Profile, setting and colour edits change only the model; TakeOverSettings then applies them all,
// and the deleted profile 0 keeps its slot with inUse 0.
TEST_F(SettingsModelTest, EditsStayInTheCopyUntilTakenOver) {
  const store::ProgramData before = ws->data;
  SettingsModel m(ws->data);
  // Slot 0 is still in use, so the new profile goes to slot 1.
  EXPECT_EQ(m.AddProfile("second"), 1);
  m.DeleteProfile(0);
  m.settings[store::kSetPercentage].on = 0;
  m.colours[5] = 0x123456;
  EXPECT_EQ(ws->data, before);  // "Cancel" is dropping the model

  const SettingsTaken t = TakeOverSettings(*ws, m);
  EXPECT_FALSE(t.closing);
  EXPECT_FALSE(t.toolBarChanged);
  ASSERT_EQ(ws->data.hostingProfiles.size(), 2u);
  EXPECT_EQ(ws->data.hostingProfiles[0].inUse, 0);  // deleted: the slot stays
  EXPECT_EQ(ws->data.hostingProfiles[1].name, "second");
  EXPECT_EQ(ws->data.settings[store::kSetPercentage].on, 0);
  EXPECT_EQ(ws->data.colours[5], 0x123456);
}

// AddProfile returns -1 for an empty name or a name already in use. A new profile gets the
// template's url, directory and files with an empty host. A profile copied from another takes its
// host but leaves out the user and the password.
TEST_F(SettingsModelTest, NewProfilesFromTheTemplateOrACopyWithoutCredentials) {
  SettingsModel m(ws->data);
  EXPECT_EQ(m.AddProfile(""), -1);
  EXPECT_EQ(m.AddProfile("main"), -1);
  const int fresh = m.AddProfile("fresh");
  EXPECT_EQ(m.hostingProfiles[fresh].url, "http://%host%:2082/getaccesslog/accesslog_%site%_");
  EXPECT_EQ(m.hostingProfiles[fresh].directory, "logs");
  EXPECT_EQ(m.hostingProfiles[fresh].files, "%site%");
  EXPECT_EQ(m.hostingProfiles[fresh].host, "");
  // Deleting the fresh profile frees its slot, so the copy made next gets the same index.
  m.DeleteProfile(fresh);
  const int copy = m.AddProfile("copy", 0);
  EXPECT_EQ(copy, fresh);  // the free slot is reused
  EXPECT_EQ(m.hostingProfiles[copy].host, "ftp.main");
  EXPECT_EQ(m.hostingProfiles[copy].user, "");
  EXPECT_EQ(m.hostingProfiles[copy].password, "");
  // A rename to a name held by another profile is refused and returns false.
  EXPECT_FALSE(m.RenameProfile(copy, "main"));
  EXPECT_TRUE(m.RenameProfile(copy, "renamed"));
  // Lists the slots whose profiles are in use: 0 ("main") and 1 ("renamed").
  EXPECT_EQ(m.ProfilesInUse(), (std::vector<int>{0, 1}));
}

// Site 0 points at profile 0. After the profile is deleted and "newcomer" takes slot 0, the
// takeover still leaves site 0 without a profile (-1), while site 1 keeps profile 1.
TEST_F(SettingsModelTest, SiteLosesADeletedProfileEvenWhenANewOneTakesItsSlot) {
  ws->data.sites.resize(2);
  ws->data.sites[0].name = "a.com";
  ws->data.sites[0].hostingIndex = 0;
  ws->data.sites[1].name = "b.com";
  ws->data.sites[1].hostingIndex = 1;
  // A second profile at slot 1 gives site 1 a target that stays alive throughout.
  logs::AddHosting(ws->data, logs::NewHostingProfile("kept"));
  ws->data.hostingProfiles[1].name = "kept";
  SettingsModel m(ws->data);
  m.DeleteProfile(0);
  EXPECT_EQ(m.AddProfile("newcomer"), 0);
  TakeOverSettings(*ws, m);
  EXPECT_EQ(ws->data.hostingProfiles[0].name, "newcomer");
  EXPECT_EQ(ws->data.sites[0].hostingIndex, -1);
  EXPECT_EQ(ws->data.sites[1].hostingIndex, 1);
}

TEST_F(SettingsModelTest, ResultHintSubstitutesTheProfileAndSite) {
  store::TAccounts site;
  site.name = "shop.com";
  const std::string hint = ResultHint("http://%host%/%domainName%/%site%", &ws->data.hostingProfiles[0], &site);
  EXPECT_EQ(hint.substr(0, hint.find('\n')), "Result: http://ftp.main/shop/%site%");
  EXPECT_NE(hint.find("\n%domainName%  -  Domain Name (without .com)"), std::string::npos);
}

// A log folder given without a trailing slash is stored with one and created. A change to the
// toolbar-text setting shows up as toolBarChanged, and the program keeps running.
TEST_F(SettingsModelTest, ChangedLogFolderIsCreatedAndTheProgramRuns) {
  SettingsModel m(ws->data);
  m.folders[logFolder] = dir.path() + "logs2";
  m.settings[store::kSetToolbarText].on = 0;
  const SettingsTaken t = TakeOverSettings(*ws, m);
  EXPECT_TRUE(t.toolBarChanged);
  EXPECT_FALSE(t.closing);
  EXPECT_EQ(ws->folders[logFolder], dir.path() + "logs2/");
  EXPECT_TRUE(IsFolder(dir.path() + "logs2/"));
  EXPECT_FALSE(closed);
}

// Changing the databases folder closes the program through the hook after an OK message and writes
// the new folder to the DataDir value. The FormClose that follows writes no Data.dat to either
// folder and leaves no run marker in the old one.
TEST_F(SettingsModelTest, ChangedDatabasesFolderClosesWithoutSaving) {
  const std::string oldData = ws->folders[dataFolder];
  SettingsModel m(ws->data);
  m.folders[dataFolder] = dir.path() + "data2/";
  const SettingsTaken t = TakeOverSettings(*ws, m);
  EXPECT_TRUE(t.closing);
  EXPECT_TRUE(closed);
  EXPECT_EQ(ui.shown.back(), "OK: Paths were changed.\rVondrel will be closed.");
  EXPECT_EQ(ReadRegistry("DataDir"), dir.path() + "data2/");
  ws->FormClose({});
  EXPECT_FALSE(FileExists(oldData + "Data.dat"));
  EXPECT_FALSE(FileExists(dir.path() + "data2/Data.dat"));
  EXPECT_FALSE(FileExists(oldData + "run.dat"));
}

}  // namespace
}  // namespace vondrel::core

namespace vondrel::core {
namespace {

// Mail accounts are keyed by a non-empty email that no other account uses. Adding with a source
// index copies that account's fields, then sets the new email and marks the account in use.
// Deleting erases the entry, so mainMailAccount moves with the entries after it and becomes -1
// when the main account itself is deleted.
TEST_F(SettingsModelTest, MailAccountsAreKeyedByAddressAndTheMainAddressFollowsItsAccount) {
  SettingsModel m(ws->data);
  ASSERT_EQ(m.AddAccount("a@shop.example"), 0);
  m.mailAccounts[0].pop = "pop.shop.example";
  m.mailAccounts[0].signature = "Regards";
  EXPECT_EQ(m.AddAccount(""), -1);
  EXPECT_EQ(m.AddAccount("a@shop.example"), -1);
  ASSERT_EQ(m.AddAccount("b@shop.example", 0), 1);  // "Use current data?" yes
  EXPECT_EQ(m.mailAccounts[1].pop, "pop.shop.example");
  EXPECT_EQ(m.mailAccounts[1].email, "b@shop.example");
  EXPECT_EQ(m.mailAccounts[1].inUse, 1);
  ASSERT_EQ(m.AddAccount("c@shop.example"), 2);
  EXPECT_TRUE(m.mailAccounts[2].pop.empty());
  EXPECT_FALSE(m.RenameAccount(2, "b@shop.example"));
  EXPECT_TRUE(m.RenameAccount(2, "d@shop.example"));

  m.SetMainAccount(2, true);
  m.DeleteAccount(0);  // removed: the main account moves up with its entry
  ASSERT_EQ(m.mailAccounts.size(), 2u);
  EXPECT_EQ(m.mainMailAccount, 1);
  EXPECT_EQ(m.mailAccounts[1].email, "d@shop.example");
  // Clearing the main flag on an account that is not the main one leaves mainMailAccount as it
  // was.
  m.SetMainAccount(0, false);  // not the main one: nothing changes
  EXPECT_EQ(m.mainMailAccount, 1);
  m.DeleteAccount(1);
  EXPECT_EQ(m.mainMailAccount, -1);
}

// Each case adds a valid account first, so a faulty case must report index 1, not 0. By the table:
// an email needs one '@' and no space. Receiving needs both a POP host and a user. Ports 0 and
// 70000, an empty port and a '/' in the host are refused, while ports 587 and 1100 pass. CR LF in
// the user or the password is refused. An account with no POP host that does not receive passes.
TEST_F(SettingsModelTest, AccountChecksNameTheFirstFaultyAccount) {
  struct Case {
    const char* email;
    const char* pop;
    const char* smtp;
    const char* user;
    const char* password;
    uint8_t receive;
    bool good;
  } cases[] = {
      {"a@shop.example", "pop.shop.example", "smtp.shop.example:587", "a", "pw", 1, true},
      {"a@shop.example", "127.0.0.1:1100", "", "a", "pw", 1, true},
      {"a@shop.example", "", "", "", "", 0, true},  // sends only, or not yet set up
      {"shop.example", "pop", "", "a", "pw", 1, false},
      {"a@b@shop.example", "pop", "", "a", "pw", 1, false},
      {"a b@shop.example", "pop", "", "a", "pw", 1, false},
      {"a@shop.example", "", "", "a", "pw", 1, false},      // receiving without POP
      {"a@shop.example", "pop", "", "", "pw", 1, false},    // nor user
      {"a@shop.example", "pop:0", "", "a", "pw", 1, false},
      {"a@shop.example", "pop:70000", "", "a", "pw", 1, false},
      {"a@shop.example", "pop/x", "", "a", "pw", 1, false},
      {"a@shop.example", "pop", "smtp:", "a", "pw", 1, false},
      {"a@shop.example", "pop", "", "a\r\nDELE 1", "pw", 1, false},
      {"a@shop.example", "pop", "", "a", "pw\r\nDELE 1", 1, false},
  };
  for (const Case& c : cases) {
    SettingsModel m(ws->data);
    m.mailAccounts.clear();
    ASSERT_EQ(m.AddAccount("ok@shop.example"), 0);
    ASSERT_EQ(m.AddAccount(c.email), 1);
    store::TDownloads& a = m.mailAccounts[1];
    a.pop = c.pop;
    a.smtp = c.smtp;
    a.user = c.user;
    a.password = c.password;
    a.receive = c.receive;
    // Starting from 7 shows that CheckAccounts writes -1 itself when every account passes.
    int index = 7;
    const std::string fault = m.CheckAccounts(index);
    EXPECT_EQ(fault.empty(), c.good) << c.email << " " << c.pop << " " << c.smtp << ": " << fault;
    EXPECT_EQ(index, c.good ? -1 : 1) << c.email;
    if (!c.good) {
      EXPECT_NE(fault.find(c.email), std::string::npos) << fault;
      // The fault text names the account by its email and never contains the password.
      EXPECT_EQ(fault.find(c.password), std::string::npos) << "the password is never shown";
    }
  }
}

// "Ok" gives each account the shared link of its name and address, in the
// full edition; the log edition has no address book loaded and links none.
TEST_F(SettingsModelTest, OkLinksEveryAccountIdentityInTheFullEdition) {
  // Edition 0 is the full edition and edition 1 the log edition. In the log edition no link is
  // made and identity stays -1. In the full edition each account gets a link, and identitiesList
  // shows "Name <address>", or the bare address when the account has no name.
  for (uint8_t edition : {0, 1}) {
    SCOPED_TRACE(int(edition));
    // The scoped value restores logEdition after each pass; links and accounts are cleared so that
    // both passes count from zero.
    util::ScopedValue<uint8_t> scoped(util::logEdition, edition);
    ws->links.clear();
    ws->data.mailAccounts.clear();
    SettingsModel m(ws->data);
    ASSERT_EQ(m.AddAccount("sales@shop.example"), 0);
    m.mailAccounts[0].name = "Shop Sales";
    ASSERT_EQ(m.AddAccount("info@shop.example"), 1);
    TakeOverSettings(*ws, m);
    if (edition == 1) {
      EXPECT_TRUE(ws->links.empty());
      EXPECT_EQ(ws->data.mailAccounts[0].identity, -1);
      continue;
    }
    ASSERT_EQ(ws->links.size(), 2u);
    const int32_t id = ws->data.mailAccounts[0].identity;
    ASSERT_GE(id, 0);
    EXPECT_EQ(ws->links[static_cast<size_t>(id)].name, "Shop Sales");
    EXPECT_EQ(ws->links[static_cast<size_t>(id)].address, "sales@shop.example");
    EXPECT_EQ(ws->mailStore.identitiesList,
              (std::vector<std::string>{"Shop Sales <sales@shop.example>", "info@shop.example"}));
  }
}

// Companies keep their slot on delete, and a freed slot is reused with empty fields. A company
// added from a source copies its files folder, and a duplicate name returns -1. Tax is kept as a
// fraction and shown as a percent with two decimals, for example 0.125 becomes "12.50"; text that
// is not a number reads as 0.
TEST_F(SettingsModelTest, CompaniesKeepTheirSlotsAndTaxIsAPercent) {
  SettingsModel m(ws->data);
  ASSERT_EQ(m.AddCompany("First Ltd"), 0);
  m.companies[0].files = "/docs/first/";
  m.companies[0].tax = TaxFromText("18");
  m.companies[0].orderNumber.prefix = "A-";
  ASSERT_EQ(m.AddCompany("Second Ltd", 0), 1);
  EXPECT_EQ(m.companies[1].files, "/docs/first/");
  EXPECT_EQ(m.AddCompany("First Ltd"), -1);
  m.DeleteCompany(0);  // orders keep company indexes: the slot stays
  EXPECT_EQ(m.CompaniesInUse(), std::vector<int>{1});
  EXPECT_EQ(m.AddCompany("Third Ltd"), 0);
  EXPECT_TRUE(m.companies[0].files.empty());

  const struct {
    float fraction;
    const char* text;
  } taxes[] = {{0.18f, "18.00"}, {0.0f, "0.00"}, {0.125f, "12.50"}, {1.0f, "100.00"}};
  for (const auto& t : taxes) {
    EXPECT_EQ(TaxText(t.fraction), t.text);
    EXPECT_FLOAT_EQ(TaxFromText(t.text), t.fraction);
  }
  EXPECT_EQ(TaxFromText("none"), 0.0f);

  TakeOverSettings(*ws, m);
  // companyList holds the names of the companies in use, in slot order: "Third Ltd" in slot 0,
  // then "Second Ltd" in slot 1.
  EXPECT_EQ(ws->companyList, (std::vector<std::string>{"Third Ltd", "Second Ltd"}));
}

TEST_F(SettingsModelTest, StatesAreAddedChangedAndDeletedInTheCopy) {
  const auto before = ws->data.colourLists[0];
  SettingsModel m(ws->data);
  // Builds the editor that AddState and ChangeState call. It checks that the dialog title is not
  // empty and that the label is "Status: ", sets the fixed colour and text, and returns true to
  // accept them.
  auto name = [](const char* n, int32_t c) {
    return [n, c](const std::string& title, const std::string& label, int32_t& colour, std::string& text,
                  const std::vector<std::string>&) {
      EXPECT_FALSE(title.empty());
      EXPECT_EQ(label, "Status: ");
      colour = c;
      text = n;
      return true;
    };
  };
  ASSERT_TRUE(m.AddState(name("Paid", 0x00FF00)));
  EXPECT_EQ(m.statePicker.ChosenText(), "Paid");
  ASSERT_TRUE(m.ChangeState(name("Paid in full", 0x0000FF)));
  const int position = m.statePicker.ChosenPosition();
  ASSERT_GE(position, 0);
  EXPECT_EQ(m.states[static_cast<size_t>(position)].name, "Paid in full");
  EXPECT_EQ(m.states[static_cast<size_t>(position)].colour, 0x0000FF);
  // State edits stay in the model until the takeover.
  EXPECT_EQ(ws->data.colourLists[0], before);
  TakeOverSettings(*ws, m);
  EXPECT_EQ(ws->data.colourLists[0], m.states);
  // The takeover also rebuilds stateNames from the states, so the changed name comes last.
  EXPECT_EQ(ws->data.stateNames.back(), "Paid in full");
  // The scripted Yes answers DeleteState's question, so the delete goes ahead.
  ui.Answer(util::Answer::Yes);
  EXPECT_TRUE(m.DeleteState(ui));
  EXPECT_EQ(ui.shown.back(), "YN: Delete Paid in full ?");
}

}  // namespace
}  // namespace vondrel::core
