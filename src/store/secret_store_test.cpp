// The keyring marker in the Data file's password fields. (The keyring itself
// is tested with a real Secret Service in core/passwords_test.cpp.)
#include "store/secret_store.h"

#include <gtest/gtest.h>

#include <cctype>

#include "store/codec.h"
#include "store/data_file.h"
#include "store/scramble.h"

namespace vondrel::store {
namespace {

TEST(KeyringMarker, CanNeverBeAScrambledPasswordAndOlderReadersSeeNoPassword) {
  bool anyNonHex = false;
  // At least one byte of the marker must fall outside the hex digits, or some scrambled password
  // could equal it.
  for (char c : kKeyringMarker) anyNonHex = anyNonHex || !std::isxdigit(static_cast<unsigned char>(c));
  EXPECT_TRUE(anyNonHex);
  // The marker's first byte is not a hex digit, so Unscramble stops before any pair and yields an
  // empty text.
  EXPECT_EQ(Unscramble(kKeyringMarker), "");
}

TEST(KeyringMarker, PasswordFieldsKeepTheMarkerAsItIsAndScrambleEverythingElse) {
  ProgramData d;
  d.hostingProfiles.resize(2);
  d.hostingProfiles[0].password = std::string(kKeyringMarker);
  d.hostingProfiles[1].password = "plain";
  d.mailAccounts.resize(1);
  d.mailAccounts[0].password = std::string(kKeyringMarker);
  // The user field gets the marker text too, to show the pass-through is limited to password
  // fields.
  d.mailAccounts[0].user = std::string(kKeyringMarker);  // not a password field: scrambled
  Writer w;
  EncodeProgramData(d, w);
  const std::string& bytes = w.bytes();
  EXPECT_EQ(bytes.find("plain"), std::string::npos);
  EXPECT_NE(bytes.find(Scramble("plain")), std::string::npos);
  // This find is met by the scrambled user field; the password fields add only the marker as it
  // is.
  EXPECT_NE(bytes.find(Scramble(kKeyringMarker)), std::string::npos);
  Reader r(bytes);
  ProgramData back;
  ASSERT_TRUE(DecodeProgramData(r, back));
  EXPECT_EQ(back.hostingProfiles[0].password, kKeyringMarker);
  EXPECT_EQ(back.hostingProfiles[1].password, "plain");
  EXPECT_EQ(back.mailAccounts[0].password, kKeyringMarker);
  EXPECT_EQ(back.mailAccounts[0].user, kKeyringMarker);
}

}  // namespace
}  // namespace vondrel::store
