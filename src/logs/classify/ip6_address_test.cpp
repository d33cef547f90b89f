/*
 * Table-driven tests for StrToIP6 and IP6ToStr. Each accepted text must show in its short form and
 * read back to the same value, and each refused text must leave the output untouched. A second
 * test covers prefixes at many widths, IPv4-mapped detection and numeric ordering.
 */
#include "logs/classify/ip6_address.h"

#include <gtest/gtest.h>

#include <vector>

namespace vondrel::logs {
namespace {

struct Case {
  const char* text;
  bool ok;
  const char* shown;  // the short standard form
};

TEST(IP6Address, ReadsTheTextsOfTheStandardAndRefusesOthers) {
  const std::vector<Case> cases = {
      {"2001:db8:0:0:0:0:0:1", true, "2001:db8::1"},
      {"2001:0DB8:0000:0000:0000:0000:0000:0001", true, "2001:db8::1"},
      {"2001:41d0:8:f69::1", true, "2001:41d0:8:f69::1"},
      {"::", true, "::"},
      {"::1", true, "::1"},
      {"1::", true, "1::"},
      {"2001:db8:0:1:0:0:1:1", true, "2001:db8:0:1::1:1"},   // the longer zero run
      {"2001:0:0:1:0:0:0:1", true, "2001:0:0:1::1"},
      {"2001:db8:0:0:1:0:0:1", true, "2001:db8::1:0:0:1"},   // the first of equal runs
      {"2001:db8:1:1:1:1:0:1", true, "2001:db8:1:1:1:1:0:1"}, // one zero group stays
      {"::ffff:192.0.2.1", true, "::ffff:192.0.2.1"},
      {"64:ff9b::192.0.2.33", true, "64:ff9b::c000:221"},
      {" [2001:db8::1] ", true, "2001:db8::1"},
      {"fe80::1%eth0", true, "fe80::1"},
      {"1:2:3:4:5:6:7::", true, "1:2:3:4:5:6:7:0"},
      {"", false, ""},
      {"192.0.2.1", false, ""},
      {"crawl-66-249-66-1.googlebot.com", false, ""},
      {"1:2:3:4:5:6:7", false, ""},        // seven groups, no "::"
      {"1:2:3:4:5:6:7:8:9", false, ""},
      {"1::2::3", false, ""},
      {":1:2:3:4:5:6:7", false, ""},
      {"1:2:3:4:5:6:7:8::", false, ""},
      {"12345::", false, ""},
      {"g::1", false, ""},
      {"::ffff:1.2.3", false, ""},
      {"::ffff:1.2.3.256", false, ""},
      {"::1.2.3.4:5", false, ""},
      {":::", false, ""},
      {"fe80::1%", false, ""},
  };
  for (const Case& c : cases) {
    // Seeding {7, 7} makes any write on a refused text visible in the check below.
    IP6 ip{7, 7};
    EXPECT_EQ(StrToIP6(c.text, ip), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(ip, (IP6{7, 7})) << c.text;
      continue;
    }
    EXPECT_EQ(IP6ToStr(ip), c.shown) << c.text;
    IP6 again;
    // Reading the printed short form again must give the same 128 bits, for every accepted case.
    ASSERT_TRUE(StrToIP6(IP6ToStr(ip), again)) << c.text;
    EXPECT_EQ(again, ip) << c.text;
  }
}

TEST(IP6Address, PrefixesAndMappedAddresses) {
  IP6 ip;
  ASSERT_TRUE(StrToIP6("2a02:6b8:c0e:500:1:27:0:4a1", ip));
  EXPECT_EQ(IP6PrefixToStr(ip, 128), "2a02:6b8:c0e:500:1:27:0:4a1");
  EXPECT_EQ(IP6PrefixToStr(ip, 64), "2a02:6b8:c0e:500::/64");
  EXPECT_EQ(IP6PrefixToStr(ip, 48), "2a02:6b8:c0e::/48");
  EXPECT_EQ(IP6PrefixToStr(ip, 32), "2a02:6b8::/32");
  EXPECT_EQ(IP6PrefixToStr(ip, 0), "::/0");
  // 100 bits keep groups 4 and 5 and the top 4 bits of group 6, which is 0 here.
  EXPECT_EQ(IP6ToStr(IP6Prefix(ip, 100)), "2a02:6b8:c0e:500:1:27::");
  EXPECT_EQ(IP6ToStr(IP6Prefix(ip, 91)), "2a02:6b8:c0e:500:1:20::");
  EXPECT_EQ(IP6ToStr(IP6Prefix(ip, 90)), "2a02:6b8:c0e:500:1::");
  // 200 is clamped to 128, which leaves the address as it was.
  EXPECT_EQ(IP6Prefix(ip, 200), ip);
  ASSERT_TRUE(StrToIP6("::ffff:212.107.1.2", ip));
  EXPECT_EQ(IP6MappedIPv4(ip), MakeIP(212, 107, 1, 2));
  ASSERT_TRUE(StrToIP6("::212.107.1.2", ip));
  // With 0 rather than 0xffff above the IPv4 part, the address is not mapped and gives 0.
  EXPECT_EQ(IP6MappedIPv4(ip), 0u);
  // Addresses order as numbers.
  IP6 a, b;
  ASSERT_TRUE(StrToIP6("2001:db8::ffff", a));
  ASSERT_TRUE(StrToIP6("2001:db8:0:1::", b));
  // b's hi ends in group 1 while a's ends in 0. The hi halves decide the order, even though a's lo
  // is larger.
  EXPECT_LT(a, b);
}

}  // namespace
}  // namespace vondrel::logs
