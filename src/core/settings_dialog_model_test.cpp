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
  void SetUp() override {
    ProgramFoldersTest::SetUp();
    ws = std::make_unique<Workspace>(ui, env);
    ws->hooks.closeMainWindow = [this] { closed = true; };
    ASSERT_TRUE(ws->FormCreate());
    ws->data.hostingProfiles.clear();
    logs::AddHosting(ws->data, logs::NewHostingProfile("main"));
    ws->data.hostingProfiles[0].name = "main";
    ws->data.hostingProfiles[0].host = "ftp.main";
    ws->data.hostingProfiles[0].user = "me";
    ws->data.hostingProfiles[0].password = "secret";
  }

  testing::ScriptedUi ui;
  std::unique_ptr<Workspace> ws;
  bool closed = false;
  util::ScopedLanguage lang{1};
};

TEST_F(SettingsModelTest, EditsStayInTheCopyUntilTakenOver) {
  const store::ProgramData before = ws->data;
  SettingsModel m(ws->data);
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

TEST_F(SettingsModelTest, NewProfilesFromTheTemplateOrACopyWithoutCredentials) {
  SettingsModel m(ws->data);
  EXPECT_EQ(m.AddProfile(""), -1);
  EXPECT_EQ(m.AddProfile("main"), -1);
  const int fresh = m.AddProfile("fresh");
  EXPECT_EQ(m.hostingProfiles[fresh].url, "http://%host%:2082/getaccesslog/accesslog_%site%_");
  EXPECT_EQ(m.hostingProfiles[fresh].directory, "logs");
  EXPECT_EQ(m.hostingProfiles[fresh].files, "%site%");
  EXPECT_EQ(m.hostingProfiles[fresh].host, "");
  m.DeleteProfile(fresh);
  const int copy = m.AddProfile("copy", 0);
  EXPECT_EQ(copy, fresh);  // the free slot is reused
  EXPECT_EQ(m.hostingProfiles[copy].host, "ftp.main");
  EXPECT_EQ(m.hostingProfiles[copy].user, "");
  EXPECT_EQ(m.hostingProfiles[copy].password, "");
  EXPECT_FALSE(m.RenameProfile(copy, "main"));
  EXPECT_TRUE(m.RenameProfile(copy, "renamed"));
  EXPECT_EQ(m.ProfilesInUse(), (std::vector<int>{0, 1}));
}

TEST_F(SettingsModelTest, SiteLosesADeletedProfileEvenWhenANewOneTakesItsSlot) {
  ws->data.sites.resize(2);
  ws->data.sites[0].name = "a.com";
  ws->data.sites[0].hostingIndex = 0;
  ws->data.sites[1].name = "b.com";
  ws->data.sites[1].hostingIndex = 1;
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
