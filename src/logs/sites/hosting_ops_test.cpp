/*
 * Checks that names are unique only among profiles in use, that an empty name is refused, and that
 * a freed slot is reused before the vector grows.
 */
#include "logs/sites/hosting_ops.h"

#include <gtest/gtest.h>

namespace vondrel::logs {
namespace {

TEST(HostingOps, NamesAreUniqueAmongProfilesInUseAndFreeSlotsAreReused) {
  store::ProgramData data;
  EXPECT_EQ(AddHosting(data, NewHostingProfile("a")), 0);
  EXPECT_EQ(AddHosting(data, NewHostingProfile("b")), 1);
  EXPECT_EQ(AddHosting(data, NewHostingProfile("a")), -1);
  EXPECT_EQ(AddHosting(data, NewHostingProfile("")), -1);
  data.hostingProfiles[0].inUse = 0;  // deleted in the dialog
  EXPECT_EQ(GetHost(data, "a"), -1);
  EXPECT_EQ(GetHost(data, "b"), 1);
  // Slot 0 was freed, so "c" lands there and the size stays 2. The slot holds a whole new
  // template, with user and password empty.
  EXPECT_EQ(AddHosting(data, NewHostingProfile("c")), 0);
  EXPECT_EQ(data.hostingProfiles.size(), 2u);
  EXPECT_EQ(data.hostingProfiles[0].directory, "logs");
  EXPECT_EQ(data.hostingProfiles[0].url, "http://%host%:2082/getaccesslog/accesslog_%site%_");
  EXPECT_TRUE(data.hostingProfiles[0].user.empty() && data.hostingProfiles[0].password.empty());
}

}  // namespace
}  // namespace vondrel::logs
