/*
 * Table test of InsertHA: keys come from the profile and the site, keys stay when their source is
 * null, inserted text is not searched again, and lone or unknown percent signs are kept.
 */
#include "logs/sites/insert_ha.h"

#include <gtest/gtest.h>

namespace vondrel::logs {

TEST(InsertHATest, SubstitutesKeysLeftToRight) {
  store::TDownloads p;
  p.host = "ftp.host";
  p.user = "u%domain%";  // inserted text is not searched again
  store::TAccounts s;
  s.name = "shop.example.com";
  s.insert1 = "A";
  s.insert2 = "B";
  // In "%other%%host%%" the unknown key keeps its first percent sign, its second sign opens
  // %host%, and the last sign has no partner, so it stays.
  struct Case {
    const char* in;
    const store::TDownloads* profile;
    const store::TAccounts* site;
    const char* out;
  } cases[] = {
      {"/logs/%domain%/%userId%", &p, &s, "/logs/shop.example.com/u%domain%"},
      {"%domainName%-%insert1%%insert2%", &p, &s, "shop.example-AB"},
      {"%host%%host%", &p, nullptr, "ftp.hostftp.host"},
      {"%domain% at %host%", nullptr, nullptr, "%domain% at %host%"},
      {"100% of %domain%", &p, &s, "100% of shop.example.com"},
      {"%other%%host%%", &p, &s, "%other%ftp.host%"},
      {"%", &p, &s, "%"},
  };
  for (const Case& c : cases) EXPECT_EQ(InsertHA(c.in, c.profile, c.site), c.out) << c.in;
}

// With no dot in the name, %domainName% gives the whole name.
TEST(InsertHATest, NameWithoutExtension) {
  store::TAccounts s;
  s.name = "localhost";
  EXPECT_EQ(InsertHA("%domainName%", nullptr, &s), "localhost");
}

}  // namespace vondrel::logs
