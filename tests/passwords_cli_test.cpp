// Where vondrel-cli keeps a hosting password: in the keyring where a Secret
// Service runs (KeyringCli*, run by ctest inside scripts/with_keyring), else
// scrambled in the Data file with one note on stderr (NoKeyringCli*).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/passwords.h"
#include "store/scramble.h"
#include "store/secret_store.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace vondrel {
namespace {

// The tests look for this text, and for its scrambled form, on stderr and in the raw bytes of the
// Data file.
constexpr char kPassword[] = "cli-secret-7";

// Fixture for both kinds of test: each test has its own TempDir, and the runtime and config
// folders that the child program inherits point inside it.
class PasswordsCli : public ::testing::Test {
 protected:
  void SetUp() override {
    cli = testing::BesideTests("vondrel-cli");
    if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    // The password file ends with a newline, yet the keyring test expects the stored password to
    // equal kPassword without it.
    testing::WriteAll(dir.file("pw"), std::string(kPassword) + "\n");
  }
  // Runs the real binary to add one hosting named name, with the password read from the pw file,
  // and returns its exit code and captured stderr.
  testing::ProgramRun AddHosting(const std::string& name) {
    return testing::RunProgram(cli, {"--data", dir.file("Data"), "hosting", "add", name, "--host", "ftp.example.com",
                                     "--user", "u", "--dir", "logs", "--files", "x", "--password-file", dir.file("pw")});
  }
  // These are the bytes the add command wrote, searched for the plain form, the scrambled form or
  // the keyring marker.
  std::string DataBytes() const { return testing::ReadAll(dir.file("Data/Data.dat")); }

  std::string cli;
  testing::TempDir dir;
};

// Hides the session bus address, so the child program has no bus on which to find a Secret
// Service.
class NoKeyringCli : public PasswordsCli {
 protected:
  void SetUp() override {
    // The address is saved before it is removed so that TearDown can restore it for later tests in
    // this process. saved_ stays empty if it was unset.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = bus;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");  // the child inherits: a server or cron
    PasswordsCli::SetUp();
  }
  void TearDown() override {
    if (saved_) setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
  }
  std::optional<std::string> saved_;
};

TEST_F(NoKeyringCli, PasswordStaysScrambledInTheDataFileAndTheRunSaysWhereOnce) {
  const testing::ProgramRun run = AddHosting("srv");
  ASSERT_EQ(run.code, 0) << run.err;
  // The run prints exactly one note, which names the Data file path, and the plain password never
  // appears on stderr.
  EXPECT_EQ(testing::CountOccurrences(run.err, "kept scrambled in"), 1u) << run.err;
  EXPECT_NE(run.err.find(dir.file("Data/Data.dat")), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(kPassword), std::string::npos);
  const std::string bytes = DataBytes();
  // The scrambled form is present and the marker is absent, so the password lives in the file
  // itself.
  EXPECT_NE(bytes.find(store::Scramble(kPassword)), std::string::npos);
  EXPECT_EQ(bytes.find(store::kKeyringMarker), std::string::npos);
}

TEST_F(PasswordsCli, KeyringCliKeepsThePasswordOutOfTheDataFile) {
  // This test runs only where a Secret Service answers.
  if (!store::DesktopKeyring().Available())
    GTEST_SKIP() << "no Secret Service on the session bus (run through scripts/with_keyring)";
  const testing::ProgramRun run = AddHosting("desk");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err.find("kept scrambled"), std::string::npos) << run.err;
  const std::string bytes = DataBytes();
  EXPECT_EQ(bytes.find(kPassword), std::string::npos);
  EXPECT_EQ(bytes.find(store::Scramble(kPassword)), std::string::npos);
  // The Data file holds just the marker. The password itself sits in the keyring under the key
  // built from the data folder and index 0, the only hosting this test adds.
  EXPECT_NE(bytes.find(store::kKeyringMarker), std::string::npos);
  std::string kept;
  ASSERT_TRUE(store::DesktopKeyring().Lookup(core::HostingSecretKey(dir.file("Data/"), 0), kept));
  EXPECT_EQ(kept, kPassword);
}

}  // namespace
}  // namespace vondrel
