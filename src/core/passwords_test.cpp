// Hosting passwords at rest. Keyring* tests need a running Secret Service
// (ctest runs them inside scripts/with_keyring: a private D-Bus session with
// gnome-keyring-daemon) and skip without one; NoKeyring* tests take the
// session bus away from this process and check the Data-file fallback.
#include "core/passwords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/headless.h"
#include "core/program_folders_test.h"
#include "core/workspace.h"
#include "logs/sites/hosting_ops.h"
#include "store/scramble.h"
#include "store/whole_file.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"

namespace vondrel::core {
namespace {

constexpr char kPassword[] = "hunter2-\xEF\xE0\xF0\xEE\xEB\xFC";  // ASCII and cp1251 bytes

// Every path points inside the temporary folder, with writing and creation allowed, so each test
// starts on a new data folder of its own.
HeadlessOptions Options(const testing::TempDir& dir) {
  HeadlessOptions o;
  o.dataFolder = dir.file("Data");
  o.write = true;
  o.create = true;
  o.lockPath = dir.file("Vondrel.lock");
  o.env.programFolder = dir.path();
  o.env.systemTempFolder = dir.file("tmp/");
  return o;
}

// Opens the data folder of `dir` for writing; the test fails when it cannot.
std::unique_ptr<HeadlessData> Open(const testing::TempDir& dir, util::Ui& ui) {
  auto h = std::make_unique<HeadlessData>(ui);
  // An empty error string means the folder opened.
  const std::string error = h->Open(Options(dir));
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
  // returning void; the object comes back even after a failure.
  EXPECT_EQ(error, "");
  return h;
}

// The secret's key is derived from the data folder and the profile's position in the table.
store::SecretKey Key(const HeadlessData& h, int index) { return HostingSecretKey(h.dataFolder(), index); }

// dataFolder() is joined without a separator, so it carries its own trailing slash.
std::string DataBytes(const HeadlessData& h) { return testing::ReadAll(h.dataFolder() + "Data.dat"); }

// No form of `password` in the file: neither plain nor scrambled.
void ExpectNoFormOf(const std::string& bytes, const std::string& password) {
  EXPECT_EQ(bytes.find(password), std::string::npos);
  // The scrambled form is what files without the keyring hold, so finding neither form proves the
  // file kept no copy of the password.
  EXPECT_EQ(bytes.find(store::Scramble(password)), std::string::npos);
}

class KeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The keyring member below is bound before SetUp runs, so only the tests themselves are
    // skipped.
    if (!store::DesktopKeyring().Available())
      GTEST_SKIP() << "no Secret Service on the session bus (run through scripts/with_keyring)";
  }
  store::SecretStore& keyring = store::DesktopKeyring();
  testing::TempDir dir;
  testing::ScriptedUi ui;
};

TEST_F(KeyringTest, SaveKeepsOnlyTheMarkerAndReloadGivesThePasswordBack) {
  {
    auto h = Open(dir, ui);
    ASSERT_EQ(logs::AddHosting(h->data, logs::NewHostingProfile("main")), 0);
    h->data.hostingProfiles[0].password = kPassword;
    ASSERT_TRUE(h->Save());
    EXPECT_EQ(h->data.hostingProfiles[0].password, kPassword);  // memory keeps the plain form
    const std::string bytes = DataBytes(*h);
    ExpectNoFormOf(bytes, kPassword);
    // The marker takes the place of the password in the file.
    EXPECT_NE(bytes.find(store::kKeyringMarker), std::string::npos);
    std::string kept;
    // The keyring holds the plain bytes, looked up under the same key the loader will use.
    ASSERT_TRUE(keyring.Lookup(Key(*h, 0), kept));
    EXPECT_EQ(kept, kPassword);
  }
  auto h = Open(dir, ui);
  ASSERT_EQ(h->data.hostingProfiles.size(), 1u);
  EXPECT_EQ(h->data.hostingProfiles[0].password, kPassword);
  // The first data object is closed before the folder is opened a second time through the link.
  h.reset();
  // The same folder reached through a link finds the same item.
  std::filesystem::create_directory_symlink(dir.file("Data"), dir.file("Link"));
  HeadlessOptions viaLink = Options(dir);
  viaLink.dataFolder = dir.file("Link");
  HeadlessData linked(ui);
  ASSERT_EQ(linked.Open(viaLink), "");
  // This passes only if the key computed for the linked path finds the secret stored under the
  // real path.
  EXPECT_EQ(linked.data.hostingProfiles[0].password, kPassword);
}

TEST_F(KeyringTest, OlderScrambledPasswordMovesIntoTheKeyringOnTheNextSave) {
  std::string folder;
  {
    // The file as every earlier version wrote it: the scrambled password.
    auto h = Open(dir, ui);
    folder = h->dataFolder();
    store::ProgramData old;
    old.hostingProfiles.push_back(logs::NewHostingProfile("old"));
    old.hostingProfiles[0].inUse = 1;
    old.hostingProfiles[0].password = kPassword;
    store::WholeTables tables;
    tables.data = &old;
    // Writing through the file store directly bypasses the keyring step, giving the scrambled
    // password found below.
    store::WholeFileStore writer(folder, ui, tables, {});
    ASSERT_TRUE(writer.SaveFileData2(store::kKindData));
    // Proving the scrambled form is present first makes the later check that it is gone
    // meaningful.
    ASSERT_NE(DataBytes(*h).find(store::Scramble(kPassword)), std::string::npos);
  }
  auto h = Open(dir, ui);
  ASSERT_EQ(h->data.hostingProfiles.size(), 1u);
  EXPECT_EQ(h->data.hostingProfiles[0].password, kPassword);
  // The first save after loading moves the password out of the file and into the keyring.
  ASSERT_TRUE(h->Save());
  ExpectNoFormOf(DataBytes(*h), kPassword);
  std::string kept;
  ASSERT_TRUE(keyring.Lookup(Key(*h, 0), kept));
  EXPECT_EQ(kept, kPassword);
}

TEST_F(KeyringTest, RenamedProfileKeepsItsPasswordAndADeletedOneLosesIt) {
  {
    auto h = Open(dir, ui);
    ASSERT_EQ(logs::AddHosting(h->data, logs::NewHostingProfile("a")), 0);
    ASSERT_EQ(logs::AddHosting(h->data, logs::NewHostingProfile("b")), 1);
    h->data.hostingProfiles[0].password = "first";
    h->data.hostingProfiles[1].password = "second";
    ASSERT_TRUE(h->Save());
  }
  {
    auto h = Open(dir, ui);
    h->data.hostingProfiles[0].name = "renamed";
    h->data.hostingProfiles[1].inUse = 0;  // deleted in the settings: the slot stays
    ASSERT_TRUE(h->Save());
    std::string kept;
    // Saving removed the secret of the profile that is no longer in use.
    EXPECT_FALSE(keyring.Lookup(Key(*h, 1), kept));
    ExpectNoFormOf(DataBytes(*h), "second");
  }
  auto h = Open(dir, ui);
  EXPECT_EQ(h->data.hostingProfiles[0].name, "renamed");
  // Renaming does not move the secret, because the key depends on position and not on the name.
  EXPECT_EQ(h->data.hostingProfiles[0].password, "first");
  // The unused slot loads without a password, as its secret is gone.
  EXPECT_EQ(h->data.hostingProfiles[1].password, "");
}

TEST_F(KeyringTest, MissingSecretGivesAnEmptyPasswordAndKeepsTheMarker) {
  {
    auto h = Open(dir, ui);
    ASSERT_EQ(logs::AddHosting(h->data, logs::NewHostingProfile("gone")), 0);
    h->data.hostingProfiles[0].password = kPassword;
    ASSERT_TRUE(h->Save());
    // The file still has the marker while the keyring has nothing under its key.
    ASSERT_TRUE(keyring.Remove(Key(*h, 0)));  // removed by hand in the keyring manager
  }
  auto h = Open(dir, ui);
  // A missing secret loads as an empty password instead of failing the open.
  EXPECT_EQ(h->data.hostingProfiles[0].password, "");
  ASSERT_TRUE(h->Save());
  // Saving the empty password still writes the marker, so the file keeps pointing at the keyring.
  EXPECT_NE(DataBytes(*h).find(store::kKeyringMarker), std::string::npos);
}

// Mail-account passwords go the same way; a removed account (the list
// shrinks) takes its secret with it.
TEST_F(KeyringTest, MailAccountPasswordsLiveInTheKeyringAndLeaveWithTheirAccount) {
  auto account = [](const char* email, const char* password) {
    store::TDownloads a;
    a.inUse = 1;
    a.email = email;
    a.password = password;
    return a;
  };
  {
    auto h = Open(dir, ui);
    // Both accounts are in use, and the second password is plain ASCII.
    h->data.mailAccounts = {account("a@shop.example", kPassword), account("b@shop.example", "second")};
    ASSERT_TRUE(h->Save());
    ExpectNoFormOf(DataBytes(*h), kPassword);
    ExpectNoFormOf(DataBytes(*h), "second");
  }
  {
    auto h = Open(dir, ui);
    ASSERT_EQ(h->data.mailAccounts.size(), 2u);
    EXPECT_EQ(h->data.mailAccounts[0].password, kPassword);
    EXPECT_EQ(h->data.mailAccounts[1].password, "second");
    h->data.mailAccounts.erase(h->data.mailAccounts.begin());  // "Удалить": the entry is removed
    ASSERT_TRUE(h->Save());
    std::string kept;
    // Removing account 0 moved the second account to position 0. Its secret is now under key 0,
    // and nothing remains under key 1.
    EXPECT_FALSE(keyring.Lookup(MailSecretKey(h->dataFolder(), 1), kept));
    ASSERT_TRUE(keyring.Lookup(MailSecretKey(h->dataFolder(), 0), kept));
    EXPECT_EQ(kept, "second");
  }
  auto h = Open(dir, ui);
  ASSERT_EQ(h->data.mailAccounts.size(), 1u);
  EXPECT_EQ(h->data.mailAccounts[0].password, "second");
}

class KeyringWorkspaceTest : public ProgramFoldersTest {
 protected:
  testing::ScriptedUi ui;
};

TEST_F(KeyringWorkspaceTest, WindowCloseStoresInTheKeyringAndStartFetches) {
  if (!store::DesktopKeyring().Available()) GTEST_SKIP() << "no Secret Service on the session bus";
  {
    Workspace ws(ui, env);
    ASSERT_TRUE(ws.FormCreate());
    ASSERT_EQ(logs::AddHosting(ws.data, logs::NewHostingProfile("win")), 0);
    ws.data.hostingProfiles[0].password = kPassword;
    // Closing the window saves the data, which sends the password to the keyring.
    ws.FormClose({"Form1", false, {0, 0, 800, 600}});
  }
  ExpectNoFormOf(testing::ReadAll(DataDir() + "Data.dat"), kPassword);
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  ASSERT_EQ(ws.data.hostingProfiles.size(), 1u);
  EXPECT_EQ(ws.data.hostingProfiles[0].password, kPassword);
  // Taking the profile out of use before closing makes that save remove its secret.
  ws.data.hostingProfiles[0].inUse = 0;
  ws.FormClose({"Form1", false, {0, 0, 800, 600}});
  std::string kept;
  EXPECT_FALSE(store::DesktopKeyring().Lookup(HostingSecretKey(DataDir(), 0), kept));
  // An empty status line means the run reported no missing secret.
  EXPECT_EQ(ui.status, "");
}

TEST_F(KeyringWorkspaceTest, MissingSecretIsNamedOnTheStatusLine) {
  if (!store::DesktopKeyring().Available()) GTEST_SKIP() << "no Secret Service on the session bus";
  {
    Workspace ws(ui, env);
    ASSERT_TRUE(ws.FormCreate());
    ASSERT_EQ(logs::AddHosting(ws.data, logs::NewHostingProfile("lost-one")), 0);
    ws.data.hostingProfiles[0].password = kPassword;
    ws.FormClose({"Form1", false, {0, 0, 800, 600}});
  }
  // Removing the secret between two runs forces the next start to load an empty password.
  ASSERT_TRUE(store::DesktopKeyring().Remove(HostingSecretKey(DataDir(), 0)));
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  EXPECT_EQ(ws.data.hostingProfiles[0].password, "");
  // The status line names the profile whose secret was missing.
  EXPECT_NE(ui.status.find("lost-one"), std::string::npos) << ui.status;
  ws.FormClose({"Form1", false, {0, 0, 800, 600}});
  // The marker survives the save on close, even though the password is now empty.
  EXPECT_NE(testing::ReadAll(DataDir() + "Data.dat").find(store::kKeyringMarker), std::string::npos);
}

// Takes the session bus away from this process while the test runs.
class NoKeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The address is saved only if it was set, so TearDown restores exactly what was there.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = bus;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void TearDown() override {
    if (saved_) setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
  }
  std::optional<std::string> saved_;
  testing::TempDir dir;
  testing::ScriptedUi ui;
};

TEST_F(NoKeyringTest, DataFileKeepsTheScrambledFormAsBefore) {
  // With no bus address the keyring reports itself unavailable.
  EXPECT_FALSE(store::DesktopKeyring().Available());
  {
    auto h = Open(dir, ui);
    ASSERT_EQ(logs::AddHosting(h->data, logs::NewHostingProfile("srv")), 0);
    h->data.hostingProfiles[0].password = kPassword;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(h->Save());
    // A second save checks that the note about passwords in the data file is not repeated.
    ASSERT_TRUE(h->Save());
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string bytes = DataBytes(*h);
    EXPECT_NE(bytes.find(store::Scramble(kPassword)), std::string::npos);
    // Without the keyring no marker is written; the scrambled form takes its place.
    EXPECT_EQ(bytes.find(store::kKeyringMarker), std::string::npos);
    EXPECT_EQ(bytes.find(kPassword), std::string::npos);
    // Said at most once per process (an earlier test may have said it already).
    EXPECT_LE(err.size(), PasswordsInDataFileNote(h->dataFolder() + "Data.dat").size() + 20);
  }
  auto h = Open(dir, ui);
  EXPECT_EQ(h->data.hostingProfiles[0].password, kPassword);
}

TEST_F(NoKeyringTest, MailAccountPasswordStaysScrambledInTheDataFile) {
  {
    auto h = Open(dir, ui);
    h->data.mailAccounts.resize(1);
    h->data.mailAccounts[0].inUse = 1;
    h->data.mailAccounts[0].email = "a@shop.example";
    h->data.mailAccounts[0].password = kPassword;
    ASSERT_TRUE(h->Save());
    const std::string bytes = DataBytes(*h);
    // Mail passwords take the same scrambled fallback as hosting passwords.
    EXPECT_NE(bytes.find(store::Scramble(kPassword)), std::string::npos);
    EXPECT_EQ(bytes.find(store::kKeyringMarker), std::string::npos);
  }
  auto h = Open(dir, ui);
  EXPECT_EQ(h->data.mailAccounts[0].password, kPassword);
}

TEST_F(NoKeyringTest, MarkerWithoutKeyringGivesAnEmptyPasswordAndIsKept) {
  std::string folder;
  {
    auto h = Open(dir, ui);
    folder = h->dataFolder();
    store::ProgramData stored;
    stored.hostingProfiles.push_back(logs::NewHostingProfile("desk"));
    stored.hostingProfiles[0].inUse = 1;
    // A file whose password field already holds the marker, as a run with the keyring would leave
    // it.
    stored.hostingProfiles[0].password = std::string(store::kKeyringMarker);
    store::WholeTables tables;
    tables.data = &stored;
    store::WholeFileStore writer(folder, ui, tables, {});
    ASSERT_TRUE(writer.SaveFileData2(store::kKindData));
  }
  auto h = Open(dir, ui);
  // With no keyring to ask, the marker loads as an empty password.
  EXPECT_EQ(h->data.hostingProfiles[0].password, "");
  ASSERT_TRUE(h->Save());  // a cron run must not lose the desktop's password
  EXPECT_NE(DataBytes(*h).find(store::kKeyringMarker), std::string::npos);
  // A password typed now goes to the file, scrambled.
  h->data.hostingProfiles[0].password = "typed";
  ASSERT_TRUE(h->Save());
  // Once a password is typed, the marker gives way to the scrambled form.
  EXPECT_NE(DataBytes(*h).find(store::Scramble("typed")), std::string::npos);
}

}  // namespace
}  // namespace vondrel::core
