/*
 * Tests FilterLog against an oracle. One generated log is processed once per suite and read back
 * visitor by visitor with the plain reader, and each filter's result must equal the list of
 * visitor numbers that a predicate picks from those records. Client links in the oracle come from
 * FindClient. Separate tests cover the client modes over five hand-written visitors, the row
 * ordering of the results, refusal, and the search form. Further tests cover report-row
 * drill-down, building a ReportRowKey from the headings above a row with its time span, and a
 * pre-set cancel flag.
 */
#include "logs/view/log_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "logs/classify/classify_tables.h"
#include "logs/classify/classify_visitor.h"
#include "logs/classify/ip_address.h"
#include "logs/parse/log_generator.h"
#include "logs/db/log_process.h"
#include "logs/db/log_process_test_util.h"
#include "logs/view/log_search_match.h"
#include "logs/view/log_view_test_util.h"
#include "logs/view/visitor_links.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::logs {
namespace {

// One generated month, processed; every visitor read back by the plain
// reader as the oracle of the filters.
class GeneratedMonth : public ::testing::Test {
 protected:
  // Generating and processing the log is done once, and the results are kept in raw static
  // pointers shared by every test of the suite. TearDownTestSuite frees them.
  static void SetUpTestSuite() {
    dir_ = new vondrel::testing::TempDir;
    testutil::TestSite site(*dir_);
    site.AddLog("access.log", GenerateLog(300000, 7));
    std::atomic<bool> cancel{false};
    util::NullUi ui;
    ProcessLogs(site.site, site.options, cancel, ui);
    db_ = new LogDatabase;
    ReadLogBases(site.site, SiteFolder(site.site, site.options), *db_, cancel, ui);
    all_ = new std::vector<TVisitor>;
    // Expected treats a position in all_ as a visitor number. Files are therefore read in database
    // order, and within each file from 0 up to the file's visitor count.
    for (const TLogData& d : db_->logData)
      for (int32_t i = 0; i < d.visitors; ++i) {
        TVisitor v;
        ASSERT_TRUE(ReadLogVisitor(d, i, v));
        Load2IP(v, {});
        all_->push_back(v);
      }
  }
  static void TearDownTestSuite() {
    delete all_;
    delete db_;
    delete dir_;
  }

  // Reads the users and notes members, so a test must set them before calling. Each run gets a
  // fresh cancel flag that is never set.
  LogFilterResult Run(const LogFilterRequest& r) {
    LogFilterSources s;
    s.visitors.db = db_;
    s.visitors.users = &users;
    s.visitors.notes = &notes;
    std::atomic<bool> cancel{false};
    return FilterLog(r, s, cancel, ui);
  }
  // The visitor numbers of the result.
  static std::vector<int32_t> Numbers(const LogFilterResult& r) {
    std::vector<int32_t> out;
    for (const FilterEntry& e : r.entries) out.push_back(e.visitor);
    return out;
  }
  // The oracle's list: every position whose visitor satisfies pred, in ascending order, just as
  // FilterLog walks them.
  static std::vector<int32_t> Expected(const std::function<bool(const TVisitor&)>& pred) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < all_->size(); ++i)
      if (pred((*all_)[i])) out.push_back(static_cast<int32_t>(i));
    return out;
  }
  // The run of `r` lists exactly the visitors `pred` picks, and some.
  void ExpectFilter(const LogFilterRequest& r, const std::function<bool(const TVisitor&)>& pred,
                    const std::string& what) {
    const std::vector<int32_t> want = Expected(pred);
    // An empty oracle list would let a broken filter pass, so every case must pick at least one
    // visitor.
    EXPECT_FALSE(want.empty()) << what;
    EXPECT_EQ(Numbers(Run(r)), want) << what;
  }
  static store::TUsers Client(std::vector<int32_t> ips, std::vector<std::string> cookies = {}) {
    store::TUsers u;
    u.inUse = 1;
    u.ips = std::move(ips);
    u.cookies = std::move(cookies);
    return u;
  }
  static int32_t Ip(const TVisitor& v) { return static_cast<int32_t>(IPFromBytes(v.ip)); }

  static vondrel::testing::TempDir* dir_;
  static LogDatabase* db_;
  static std::vector<TVisitor>* all_;
  std::vector<store::TUsers> users;
  std::vector<store::TNote> notes;
  vondrel::testing::ScriptedUi ui;
};
vondrel::testing::TempDir* GeneratedMonth::dir_ = nullptr;
LogDatabase* GeneratedMonth::db_ = nullptr;
std::vector<TVisitor>* GeneratedMonth::all_ = nullptr;

TEST_F(GeneratedMonth, HasVisitorsToFilter) { ASSERT_GT(all_->size(), 50u); }

TEST_F(GeneratedMonth, LinkModes) {
  // Two clients: one by the address of visitor 3, one by the address of visitor 10.
  const TVisitor &a = (*all_)[3], &b = (*all_)[10];
  ASSERT_NE(Ip(a), Ip(b));
  users = {Client({}), Client({Ip(a)}), Client({Ip(b)})};
  // Client 0 also holds a's address. Because it is deleted, a's visitors must still go to client
  // 1.
  users[0].inUse = 0;  // a deleted client takes no part
  users[0].ips = {Ip(a)};
  auto ofClient = [&](int32_t c) {
    return Expected([&](const TVisitor& v) { return FindClient(users, v).client == c; });
  };
  LogFilterRequest r;
  r.mode = kFilterClient;
  r.client = 2;
  EXPECT_EQ(Numbers(Run(r)), ofClient(2));
  r.mode = kFilterAnyClient;
  // The clients hold addresses only, so a visitor is linked exactly when its address is a's or
  // b's.
  const std::vector<int32_t> any = Expected([&](const TVisitor& v) { return Ip(v) == Ip(a) || Ip(v) == Ip(b); });
  EXPECT_EQ(Numbers(Run(r)), any);
  r.mode = kFilterFirstVisit;
  // The earliest visitor of each client. The order of the run's result is not fixed by this test,
  // so the two lists are compared as sets.
  const std::vector<int32_t> firsts = {ofClient(1).front(), ofClient(2).front()};
  std::vector<int32_t> got = Numbers(Run(r));
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(std::set<int32_t>(got.begin(), got.end()), std::set<int32_t>(firsts.begin(), firsts.end()));

  // Notes: one on the first two numbers of visitor 3's address.
  store::TNote n;
  n.ip = a.ip;
  n.parts = 2;
  n.text = "two numbers";
  // Index 0 holds an empty note. The test expects it to link no visitor, so any-note mode gives
  // the same list as note 1.
  notes = {store::TNote{}, n};
  r.mode = kFilterNote;
  r.note = 1;
  const std::vector<int32_t> byNote =
      Expected([&](const TVisitor& v) { return v.ip[0] == a.ip[0] && v.ip[1] == a.ip[1]; });
  EXPECT_EQ(Numbers(Run(r)), byNote);
  r.mode = kFilterAnyNote;
  EXPECT_EQ(Numbers(Run(r)), byNote);
}

// The client modes over five hand-made visitors: 0 and 3 come from client
// 1's address, 1 has client 0's cookie, 2 is linked to nothing, and 4 has
// client 2's address with client 0's cookie (client 0 comes first).
TEST(ClientFilters, ModesOverSmallVisitorSet) {
  // Each visitor has a single hit, so each match adds one row. This is why rows is expected to
  // equal the number of visitors.
  vondrel::testing::TempDir dir;
  const double t = util::EncodeDateTime(2015, 3, 1, 10, 0, 0);
  const std::vector<testutil::HitSpec> hit = {{"GET /a.html HTTP/1.1", 200, 10, "", ""}};
  testutil::WriteMonthFile(dir.path(), util::EncodeDate(2015, 3, 1),
                           {testutil::MakeVisitor({10, 0, 0, 1}, t, hit), testutil::MakeVisitor({}, t, hit, "h", "c0"),
                            testutil::MakeVisitor({10, 0, 0, 9}, t, hit), testutil::MakeVisitor({10, 0, 0, 1}, t, hit),
                            testutil::MakeVisitor({10, 0, 0, 2}, t, hit, "", "c0")});
  LogDatabase db;
  testutil::OpenMonths(dir.path(), db);
  std::vector<store::TUsers> users(3);
  for (store::TUsers& u : users) u.inUse = 1;
  users[0].cookies = {"c0"};
  users[1].ips = {static_cast<int32_t>(IPFromBytes({10, 0, 0, 1}))};
  users[2].ips = {static_cast<int32_t>(IPFromBytes({10, 0, 0, 2}))};
  // With an empty client table, every link mode finds nothing. In first-visit mode the seen vector
  // has size 0, so the bounds check rejects every client.
  const std::vector<store::TUsers> none;
  // Language 0 makes the "no match" status come out in Russian, which the last expectation checks.
  util::ScopedLanguage russian(0);
  const struct {
    int mode;
    int32_t client;
    const std::vector<store::TUsers>* users;
    std::vector<int32_t> visitors;
  } cases[] = {
      {kFilterClient, 1, &users, {0, 3}},
      {kFilterClient, 0, &users, {1, 4}},
      {kFilterClient, 2, &users, {}},  // its address comes after client 0's cookie
      {kFilterAnyClient, -1, &users, {0, 1, 3, 4}},
      {kFilterFirstVisit, -1, &users, {0, 1}},
      {kFilterAnyClient, -1, &none, {}},
      {kFilterFirstVisit, -1, &none, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " client " << c.client << " of " << c.users->size());
    LogFilterRequest r;
    r.mode = c.mode;
    r.client = c.client;
    LogFilterSources s;
    s.visitors.db = &db;
    s.visitors.users = c.users;
    std::atomic<bool> cancel{false};
    vondrel::testing::ScriptedUi ui;
    const LogFilterResult res = FilterLog(r, s, cancel, ui);
    std::vector<int32_t> got;
    for (const FilterEntry& e : res.entries) got.push_back(e.visitor);
    EXPECT_EQ(got, c.visitors);
    EXPECT_EQ(res.rows, static_cast<int32_t>(c.visitors.size()));
    EXPECT_EQ(ui.status, c.visitors.empty() ? RU("Совпадений не найдено") : "");
  }
}

// Each entry's first row must equal the sum of the row counts of the entries before it, and the
// total must equal that sum after the last entry.
TEST_F(GeneratedMonth, ResultRowsFollowEachOther) {
  LogFilterRequest r;
  r.query.text = "mozilla";
  const LogFilterResult res = Run(r);
  ASSERT_FALSE(res.entries.empty());
  int32_t row = 0;
  for (const FilterEntry& e : res.entries) {
    EXPECT_EQ(e.firstRow, row);
    row += (*all_)[static_cast<size_t>(e.visitor)].rowCount;
  }
  EXPECT_EQ(res.rows, row);
}

TEST_F(GeneratedMonth, NoClientMeansNoMatch) {
  LogFilterRequest r;
  r.mode = kFilterAnyClient;
  const LogFilterResult res = Run(r);
  EXPECT_TRUE(res.entries.empty());
  EXPECT_EQ(ui.status, "No match found");
  // No client is chosen, since client stays -1.
  r.mode = kFilterClient;  // no client chosen: nothing is done
  EXPECT_TRUE(Run(r).refused);
}

TEST_F(GeneratedMonth, SearchForm) {
  const TVisitor& a = (*all_)[5];
  const struct {
    views::SearchQuery q;
    std::function<bool(const TVisitor&)> pred;
  } cases[] = {
      {{std::to_string(a.ip[0]) + "." + std::to_string(a.ip[1]), uint32_t{a.ip[0]} << 24 | uint32_t{a.ip[1]} << 16, 2},
       [&](const TVisitor& v) { return v.ip[0] == a.ip[0] && v.ip[1] == a.ip[1]; }},
      {{"googlebot"},
       [](const TVisitor& v) {
         // The agent search is expected to ignore case: the oracle lowercases the agent text. The
         // ".css" case below compares request text as it is.
         return std::any_of(v.userAgents.begin(), v.userAgents.end(),
                            [](const TVisitorUserAgent& u) { return util::LowerCase(u.text).find("googlebot") != std::string::npos; });
       }},
      {{".css"},
       [](const TVisitor& v) {
         return std::any_of(v.requests.begin(), v.requests.end(),
                            [](const TVisitorRequest& q) { return q.text.find(".css") != std::string::npos; });
       }},
  };
  for (const auto& c : cases) {
    LogFilterRequest r;
    r.query = c.q;
    ExpectFilter(r, c.pred, c.q.text);
  }
}

TEST_F(GeneratedMonth, ReportRowDrillDown) {
  const TVisitor& a = (*all_)[0];
  ASSERT_FALSE(a.userAgents.empty());
  ASSERT_FALSE(a.requests.empty());
  const double day = std::floor(a.firstTime);
  // Subtracting the day of the month and adding 1 gives the month's first day. For example, the
  // 17th gives 17 - 17 + 1, the 1st.
  const double month = day - util::DecodeDateTime(day).day + 1;
  // A visitor that came from a search engine.
  const auto searched = std::find_if(all_->begin(), all_->end(), [](const TVisitor& v) {
    return std::any_of(v.refererSites.begin(), v.refererSites.end(),
                       [](const TRefererSite& s) { return s.engine >= 0 && !s.phrase.empty(); });
  });
  ASSERT_NE(searched, all_->end());
  const TRefererSite& site = *std::find_if(searched->refererSites.begin(), searched->refererSites.end(),
                                           [](const TRefererSite& s) { return s.engine >= 0 && !s.phrase.empty(); });
  const std::string engine(SearchEngines()[static_cast<size_t>(site.engine)].name);
  auto fromSearch = [&](const std::function<bool(const TRefererSite&)>& f) {
    return [f](const TVisitor& v) { return std::any_of(v.refererSites.begin(), v.refererSites.end(), f); };
  };
  const struct {
    ReportRowKey key;
    std::function<bool(const TVisitor&)> pred;
  } cases[] = {
      // UserAgents, "Original", by day: the agent text on the visitor's day.
      {{kReportAgents, 3, kByDay, day, a.userAgents[0].text, ""},
       [&](const TVisitor& v) {
         return std::floor(v.firstTime) == day &&
                std::any_of(v.userAgents.begin(), v.userAgents.end(),
                            [&](const TVisitorUserAgent& u) { return u.text == a.userAgents[0].text; });
       }},
      // Files, "All", by month: the page path anywhere in the month.
      {{kReportFiles, 4, kByMonth, month, a.requests[0].pagePath, ""},
       [&](const TVisitor& v) {
         return std::any_of(v.requests.begin(), v.requests.end(),
                            [&](const TVisitorRequest& q) { return q.pagePath == a.requests[0].pagePath; });
       }},
      // Search Engines, "Phrases by Engines" and "Sites and Phrases", by year.
      {{kReportSearch, 1, kByYear, month, site.phrase, engine},
       fromSearch([&](const TRefererSite& s) { return s.engine == site.engine && s.phrase == site.phrase; })},
      {{kReportSearch, 4, kByYear, month, site.host + " (" + site.phrase + ")", ""},
       fromSearch([&](const TRefererSite& s) { return s.engine >= 0 && s.host == site.host && s.phrase == site.phrase; })},
      {{kReportSearch, 6, kByYear, month, engine, ""},
       fromSearch([&](const TRefererSite& s) { return s.engine == site.engine; })},
  };
  for (const auto& c : cases) {
    LogFilterRequest r;
    r.reportRow = c.key;
    ExpectFilter(r, c.pred, c.key.label);
  }
}

TEST(ReportRowKey, FromTheHeadingsAboveTheRow) {
  std::vector<views::TReportData> rows(5);
  // The second field marks the kind of row, and here headings carry negative values. The period
  // heading also carries the date, 42000, that the key must take up.
  rows[0] = {"March 2015     (3)", -1, 3, 0, 0, -1, 42000};
  // An engine heading with its count "(2)" after the name; the key must keep only "Google".
  rows[1] = {"Google     (2)", -3};
  rows[2] = {"red car", 1};
  rows[3] = {"Yandex", -3};
  rows[4] = {"blue car", 1};
  ReportRowKey k;
  ASSERT_TRUE(ReportRowKeyOf(kReportSearch, 1, kByMonth, rows, 2, k));
  EXPECT_EQ(k.periodDate, 42000);
  EXPECT_EQ(k.engine, "Google");
  EXPECT_EQ(k.label, "red car");
  // Row 4 lies under the second engine heading, so the nearest heading above the row decides the
  // engine.
  ASSERT_TRUE(ReportRowKeyOf(kReportSearch, 1, kByMonth, rows, 4, k));
  EXPECT_EQ(k.engine, "Yandex");
  EXPECT_FALSE(ReportRowKeyOf(kReportSearch, 1, kByMonth, rows, 1, k));  // a heading
  EXPECT_FALSE(ReportRowKeyOf(8, 0, kByMonth, rows, 2, k));                     // Traffic has none
  const double feb = util::EncodeDate(2016, 2, 1);
  const struct {
    int period;
    double to;
  } spans[] = {{kByDay, feb + 1}, {kByMonth, util::EncodeDate(2016, 3, 1)}, {kByYear, util::EncodeDate(2017, 2, 1)}};
  for (const auto& s : spans) {
    k.periodDate = feb;
    k.period = s.period;
    EXPECT_EQ(ReportRowSpan(k).to, s.to) << s.period;
  }
}

TEST_F(GeneratedMonth, CancelStopsTheRun) {
  LogFilterSources s;
  s.visitors.db = db_;
  // The flag is already set, so the run stops at its first visitor check and reports cancelled.
  std::atomic<bool> cancel{true};
  LogFilterRequest r;
  r.query.text = "a";
  EXPECT_TRUE(FilterLog(r, s, cancel, ui).cancelled);
}

}  // namespace
}  // namespace vondrel::logs
