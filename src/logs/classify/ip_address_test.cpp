/*
 * Tests the IPv4 byte layout and numeric form, the partial reading in StrToIP, the dashes written
 * by IPToStr and the dedup rules of the list adders. They also check the whois defaults and how
 * links encode hosts, including IPv6 client hosts.
 */
#include "logs/classify/ip_address.h"

#include <gtest/gtest.h>

#include "logs/classify/ip_address_whois.h"

namespace vondrel::logs {
namespace {

TEST(IPAddress, BytesAreInTextOrderAndNumericFormReversesThem) {
  IP ip = MakeIP(1, 2, 3, 4);
  // The first dotted number is the lowest byte.
  EXPECT_EQ(ip, 0x04030201u);
  EXPECT_EQ(IPNumeric(ip), 0x01020304u);
  EXPECT_EQ(IPFromNumeric(0x01020304u), ip);
  EXPECT_EQ(IPFromBytes({1, 2, 3, 4}), ip);
  EXPECT_EQ(IPBytes(ip), (std::array<uint8_t, 4>{1, 2, 3, 4}));
}

TEST(IPAddress, StrToIPReadsFullAndPartialAddresses) {
  struct Case { const char* text; std::array<uint8_t, 4> bytes; int parts; };
  const Case cases[] = {
      {"212.107", {212, 107, 0, 0}, 2},
      {"1.2.3.4.5", {1, 2, 3, 4}, 4},
      {"1.300.2", {1, 0, 0, 0}, 1},
      {" 10 20 30 40 ", {10, 20, 30, 40}, 4},
      {"255.255.255.255", {255, 255, 255, 255}, 4},
      {"0001.02.3.4", {1, 2, 3, 4}, 4},
      {"1.2.3.4x", {1, 2, 3, 4}, 4},
      {"\"5.6.7.8\"", {5, 6, 7, 8}, 4},      // edge filler trimmed
      {".:, 9.8", {9, 8, 0, 0}, 2},
      {"1..2", {1, 0, 0, 0}, 1},             // an empty part stops
      {"1.2.", {1, 2, 0, 0}, 2},
      {"-1.2", {0, 0, 0, 0}, 0},             // '-' is no filler: first part empty
      {"256.1", {0, 0, 0, 0}, 0},
      {"99999999999.1", {0, 0, 0, 0}, 0},
      {"", {0, 0, 0, 0}, 0},
      {"abc", {0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    ParsedIP r = StrToIP(c.text);
    EXPECT_EQ(IPBytes(r.ip), c.bytes) << c.text;
    EXPECT_EQ(r.parts, c.parts) << c.text;
  }
}

TEST(IPAddress, IPToStrWritesMissingNumbersAsDashes) {
  struct Case { IP ip; int parts; const char* text; };
  const Case cases[] = {
      {MakeIP(10, 0, 0, 1), 4, "10.0.0.1"},
      {MakeIP(10, 0, 0, 1), 1, "10.---.---.---"},
      {MakeIP(212, 107, 1, 2), 2, "212.107.---.---"},
      {MakeIP(212, 107, 1, 2), 3, "212.107.1.---"},
      {MakeIP(255, 255, 255, 255), 9, "255.255.255.255"},
      {MakeIP(1, 2, 3, 4), 0, ".---.---.---.---"},
  };
  for (const Case& c : cases) EXPECT_EQ(IPToStr(c.ip, c.parts), c.text) << c.parts;
  EXPECT_EQ(IPToStr2(0, 4, "host.example"), "host.example");
  EXPECT_EQ(IPToStr2(MakeIP(1, 2, 3, 4), 4, "host.example"), "1.2.3.4");
}

TEST(IPAddress, StrToIPUAddsOnlyNewFullAddresses) {
  std::vector<int32_t> ips;
  EXPECT_FALSE(StrToIPU(ips, "0.0.0.0"));
  EXPECT_FALSE(StrToIPU(ips, "1.2.3"));
  EXPECT_FALSE(StrToIPU(ips, ""));
  EXPECT_TRUE(StrToIPU(ips, "1.2.3.4"));
  // The blanks are trimmed, so this is the address already in the list.
  EXPECT_FALSE(StrToIPU(ips, " 1.2.3.4 "));
  EXPECT_TRUE(StrToIPU(ips, "4.3.2.1"));
  EXPECT_EQ(ips, (std::vector<int32_t>{0x04030201, 0x01020304}));
}

TEST(IPAddress, StrToCookieUAddsOnlyNewNonEmptyCookies) {
  std::vector<std::string> cookies;
  EXPECT_FALSE(StrToCookieU(cookies, ""));
  EXPECT_TRUE(StrToCookieU(cookies, "abc"));
  EXPECT_FALSE(StrToCookieU(cookies, "abc"));
  EXPECT_TRUE(StrToCookieU(cookies, "ABC"));
  EXPECT_EQ(cookies, (std::vector<std::string>{"abc", "ABC"}));
}

TEST(Whois, DefaultsFillTwoServices) {
  WhoisServices s = DefaultWhoisServices();
  ASSERT_TRUE(IsFilled(s[0]) && IsFilled(s[1]));
  EXPECT_TRUE(s[0].prefix.ends_with("searchtext="));
  EXPECT_TRUE(s[1].prefix.ends_with("/whois/"));
  for (int i = 2; i < 5; ++i) EXPECT_FALSE(IsFilled(s[i]));
  EXPECT_EQ(WhoisCommand(s[0]), "WHOIS: RIPE");
}

TEST(Whois, LinkAppendsAddressOrEncodedHost) {
  WhoisService s{"X", "https://w.example/q?k="};
  EXPECT_EQ(WhoisLink(s, MakeIP(193, 0, 6, 139), "ignored"), "https://w.example/q?k=193.0.6.139");
  EXPECT_EQ(WhoisLink(s, 0, "mail.example.com"), "https://w.example/q?k=mail.example.com");
  // Space, "&" and the byte 0xE9 become upper-case %XX escapes, and letters pass unchanged.
  EXPECT_EQ(WhoisLink(s, 0, "a b&c\xE9"), "https://w.example/q?k=a%20b%26c%E9");
}

// An IPv6 client (kept as host text) is looked up by its address.
TEST(Whois, LinkOfAnIPv6ClientAsksForItsAddress) {
  WhoisService s{"X", "https://w.example/q?k="};
  EXPECT_EQ(WhoisLink(s, 0, "2001:67c:2e8:22::c100:68b"), "https://w.example/q?k=2001:67c:2e8:22::c100:68b");
  // A bracketed, zero-padded, upper-case IPv6 host is rewritten into its short form before it is
  // appended.
  EXPECT_EQ(WhoisLink(s, 0, "[2001:067C:02E8:0022:0:0:C100:068B]"),
            "https://w.example/q?k=2001:67c:2e8:22::c100:68b");
}

}  // namespace
}  // namespace vondrel::logs
