// Order numbers from the counter and from a real number server
// (tests/peers/number_server.py) on 127.0.0.1.
#include "book/order_number.h"

#include <gtest/gtest.h>

#include "net/transfer.h"
#include "testing/peer_process.h"

namespace vondrel::book {
namespace {

// The number server client with a short time-out, so the slow case ends soon.
constexpr long kTestTimeoutMs = 1500;
// Adapts net::HttpPost to NumberFetchFn with the short time-out; the status text becomes the
// reason even on success.
bool Post(const std::string& url, const std::string& form, std::string& answer, std::string& reason) {
  const net::NetStatus s = net::HttpPost(url, form, answer, kTestTimeoutMs, 4096);
  reason = s.text;
  return s.ok();
}

TEST(OrderNumberTest, CounterReachesDiskBeforeTheNumberIsGiven) {
  // Counter 41 with prefix "A-" and suffix "/26", not from the server: the next number is
  // "A-42/26".
  store::TNumber g{0, 41, "A-", "/26", ""};
  std::vector<int32_t> savedCounters;
  // Records the counter as it stands at save time, showing it was raised before the write.
  const SaveCountersFn save = [&](std::string&) {
    savedCounters.push_back(g.counter);
    return true;
  };
  const NumberResult r = TakeNumber(g, 0, Post, save);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.number, "A-42/26");
  EXPECT_EQ(savedCounters, std::vector<int32_t>{42});  // written with the new value, before returning

  const SaveCountersFn failing = [](std::string& reason) {
    reason = "disk full";
    return false;
  };
  // The counter is 42 here, so a successful draw would have given 43.
  const NumberResult refused = TakeNumber(g, 0, Post, failing);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.reason, "cannot save the order counter: disk full");
  EXPECT_EQ(g.counter, 42);  // not raised: the next try gives 43 once it can be kept
  // With no saveCounters at all the counter path refuses to give a number.
  EXPECT_FALSE(TakeNumber(g, 0, Post, {}).ok);
}

TEST(OrderNumberTest, AnswerChecks) {
  struct Case { std::string answer, taken; };
  // "12\x01" "3" is two literals so the 3 is not read as part of the hex escape.
  const Case cases[] = {
      {"1001\r\n", "1001"}, {"  A-17x ", "A-17x"}, {"", ""}, {" \r\n", ""},
      {std::string(20, '9'), std::string(20, '9')}, {std::string(21, '9'), ""}, {"12\x01" "3", ""},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(CheckedAnswer(c.answer, reason), c.taken) << c.answer;
    // A reason is set exactly when nothing is taken.
    EXPECT_EQ(reason.empty(), !c.taken.empty()) << c.answer;
  }
}

TEST(OrderNumberTest, NumberServerAnswersRefusalsTimeOutsAndMalformedAnswers) {
  // The server starts from 1000, so its first answer is 1001.
  testing::PeerProcess server("number_server.py", {"1000"});
  ASSERT_GT(server.port(), 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  int saves = 0;
  const SaveCountersFn save = [&](std::string&) { return ++saves, true; };

  // A server-backed generator whose link carries the company; index 3 fills "%company%".
  store::TNumber g{1, 5, "W", "", base + "/next/%company%"};
  NumberResult r = TakeNumber(g, 3, Post, save);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.number, "W1001");
  EXPECT_EQ(g.counter, 1001);
  r = TakeNumber(g, 3, Post, save);
  EXPECT_EQ(r.number, "W1002");
  // Both draws changed the counter, so both were saved.
  EXPECT_EQ(saves, 2);

  // An answer that is not a number is still the number; the counter is 0.
  g.serverUrl = base + "/word";
  r = TakeNumber(g, 0, Post, save);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.number, "WA-17x");
  EXPECT_EQ(g.counter, 0);

  // Each failure must leave ok false, a reason set, and the counter at the 7 set before the call.
  struct Failure { std::string url; const char* what; };
  const Failure failures[] = {
      {"http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + "/next/0", "refused"},
      {base + "/slow", "time-out"},
      {base + "/long", "21 characters"},
      {base + "/broken", "status 500"},
      {base + "/next/9", "status 400 (company 0 asked for /next/9)"},
  };
  for (const Failure& f : failures) {
    g.serverUrl = f.url;
    g.counter = 7;
    r = TakeNumber(g, 0, Post, save);
    EXPECT_FALSE(r.ok) << f.what;
    EXPECT_FALSE(r.reason.empty()) << f.what;
    EXPECT_EQ(g.counter, 7) << f.what;
  }
}

TEST(OrderNumberTest, OrderNumbersOfTheCompanies) {
  std::vector<store::TCompanys> companies(2);
  companies[1].orderNumber = store::TNumber{0, 9, "", "-B", ""};
  const TakeNumberFn take = OrderNumbers(companies, Post, [](std::string&) { return true; });
  // Company 1 counts from 9 with suffix "-B"; company 0 keeps a default generator and gives "1".
  EXPECT_EQ(take(1).number, "10-B");
  EXPECT_EQ(take(0).number, "1");
  // Index 2 is one past the end and -1 below the start: neither gives a number.
  EXPECT_FALSE(take(2).ok);
  EXPECT_FALSE(take(-1).ok);
}

}  // namespace
}  // namespace vondrel::book
