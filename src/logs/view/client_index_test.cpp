/*
 * Tests ClientIndex on a small hand-made client table covering deleted clients, shared keys,
 * stored zero addresses and stored empty cookies, and on a seeded random table. Every answer of
 * Find is compared with FindClient's walk over every client, which serves as the oracle. The tests
 * also check that Build replaces the previous index and that a default-constructed index is empty.
 */
#include "logs/view/client_index.h"

#include <gtest/gtest.h>

#include <random>

#include "logs/classify/ip_address.h"

namespace vondrel::logs {
namespace {

TVisitor Visitor(std::array<uint8_t, 4> ip, std::string cookie = {}) {
  TVisitor v;
  v.ip = ip;
  v.cookie = std::move(cookie);
  return v;
}

// Packs the four bytes the same way the index packs a visitor's address, so the stored keys and
// the looked-up keys agree.
int32_t Ip(std::array<uint8_t, 4> ip) { return static_cast<int32_t>(IPFromBytes(ip)); }

// Client 0 is deleted and holds every key and "c0"; 1 has address A and cookie "c2";
// 2 has address B and cookie "c1"; 3 has address A again and cookie "c3".
std::vector<store::TUsers> Clients() {
  constexpr std::array<uint8_t, 4> a{10, 0, 0, 1}, b{10, 0, 0, 2};
  std::vector<store::TUsers> users(4);
  for (auto& u : users) u.inUse = 1;
  // Client 0 comes first and holds every key, so any leak of a deleted client's keys would win
  // every look-up.
  users[0].inUse = 0;
  users[0].ips = {Ip(a), Ip(b)};
  users[0].cookies = {"c0", "c1", "c2", "c3"};
  users[1].ips = {Ip(a)};
  // The stored empty cookie must not be indexed; otherwise a visitor with no cookie would link to
  // client 1.
  users[1].cookies = {"c2", ""};
  // The stored 0 must be skipped in the same way, while B is still indexed for client 2.
  users[2].ips = {0, Ip(b)};
  users[2].cookies = {"c1"};
  users[3].ips = {Ip(a)};
  users[3].cookies = {"c3"};
  return users;
}

TEST(ClientIndexTest, FirstClientInTableOrderByAddressOrCookie) {
  const std::vector<store::TUsers> users = Clients();
  ClientIndex index;
  index.Build(users);
  const struct {
    const char* what;
    TVisitor v;
    int32_t client;
    bool cookieMatch;
  } cases[] = {
      {"address only", Visitor({10, 0, 0, 2}), 2, false},
      {"address of two clients: the first", Visitor({10, 0, 0, 1}), 1, false},
      {"cookie only", Visitor({}, "c1"), 2, true},
      {"cookie of a later client than the address", Visitor({10, 0, 0, 1}, "c3"), 1, false},
      {"cookie of an earlier client than the address", Visitor({10, 0, 0, 2}, "c2"), 1, true},
      {"address and cookie of one client", Visitor({10, 0, 0, 2}, "c1"), 2, false},
      {"a deleted client's cookie alone", Visitor({}, "c0"), -1, false},
      {"no address never meets a stored 0", Visitor({}), -1, false},
      {"an empty cookie never meets a stored empty one", Visitor({9, 9, 9, 9}, ""), -1, false},
      {"unknown", Visitor({9, 9, 9, 9}, "zz"), -1, false},
  };
  for (const auto& c : cases) {
    const ClientLink got = index.Find(c.v);
    EXPECT_EQ(got.client, c.client) << c.what;
    EXPECT_EQ(got.cookieMatch, c.cookieMatch) << c.what;
    // The linear walk must give the same client and the same cookieMatch for every case.
    const ClientLink walk = FindClient(users, c.v);
    EXPECT_EQ(walk.client, got.client) << c.what;
    EXPECT_EQ(walk.cookieMatch, got.cookieMatch) << c.what;
  }
  // Built again after a change: the deleted client's keys come back with it.
  std::vector<store::TUsers> changed = users;
  changed[0].inUse = 1;
  index.Build(changed);
  EXPECT_EQ(index.Find(Visitor({10, 0, 0, 2}, "c2")).client, 0);
  EXPECT_TRUE(ClientIndex().empty());
}

// Random tables with shared addresses and cookies: the lookup and the walk
// over every client agree on every visitor.
TEST(ClientIndexTest, AgreesWithTheWalkOverEveryClient) {
  // A fixed seed, so any failing case repeats with the same index i.
  std::mt19937 rnd(15);
  std::vector<store::TUsers> users(200);
  for (auto& u : users) {
    // About one client in five is marked deleted.
    u.inUse = rnd() % 5 != 0;
    // Up to two addresses and two cookies per client, drawn from 64 values among 200 clients. Most
    // keys are shared, so the first-client rule decides the outcome. Address 0 can occur and must
    // be skipped.
    for (int k = static_cast<int>(rnd() % 3); k > 0; --k) u.ips.push_back(static_cast<int32_t>(rnd() % 64));
    for (int k = static_cast<int>(rnd() % 3); k > 0; --k) u.cookies.push_back("k" + std::to_string(rnd() % 64));
  }
  ClientIndex index;
  index.Build(users);
  for (int i = 0; i < 2000; ++i) {
    const auto ip = static_cast<uint8_t>(rnd() % 70);
    // A quarter of the visitors have no cookie. Cookies "k64" to "k69" are never stored and must
    // miss.
    const TVisitor v = Visitor({0, 0, 0, ip}, rnd() % 4 == 0 ? "" : "k" + std::to_string(rnd() % 70));
    const ClientLink a = index.Find(v), b = FindClient(users, v);
    ASSERT_EQ(a.client, b.client) << i;
    ASSERT_EQ(a.cookieMatch, b.cookieMatch) << i;
  }
}

}  // namespace
}  // namespace vondrel::logs
