/*
 * These tests check the log view's text helpers and LogView's page building through the shared
 * harness, which writes month files and opens them. They cover the columns of one visitor's rows,
 * robot greying under its option, the detailed log of the cursor's visitor, and client and note
 * lines with the client winning. They also check that scrolling a year of files reads no more than
 * about a page of visitors.
 */
#include "logs/view/log_view.h"

#include <gtest/gtest.h>

#include "logs/classify/ip_address.h"
#include "logs/view/log_view_test_util.h"
#include "logs/view/log_view_text.h"
#include "testing/temp_dir.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"
#include "views/colours.h"

namespace vondrel::logs {
namespace {

using testutil::HitSpec;
using testutil::MakeVisitor;
using views::kModeLog;

constexpr char kFirefox[] = "Mozilla/5.0 (Windows NT 5.1; rv:52.0) Gecko/20100101 Firefox/52.0";
// The Googlebot agent supplies a robot name, which the agent column shows and which triggers
// greying.
constexpr char kGooglebot[] = "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)";

struct LogViewFixture : ::testing::Test, testutil::LogViewHarness {
  // The page rows of the list part, from the first row after the header.
  std::vector<const views::TDataS*> ListRows() const {
    std::vector<const views::TDataS*> out;
    const int first = engine.HeaderRows();
    for (int i = first; i < engine.modes[kModeLog].listRows && i < engine.page.used; ++i)
      out.push_back(&engine.page.rows[i]);
    return out;
  }
  // Opens the months of dir with clients and notes to link, and shows the log.
  void OpenLinked(const std::vector<store::TUsers>* users, const std::vector<store::TNote>* notes,
                  const ClientTexts* texts = nullptr) {
    // Besides opening the files, this passes the clients and notes to both the cache and the view,
    // so visitors can be linked and their lines shown.
    testutil::OpenMonths(dir.path(), db);
    VisitorCache::Sources s;
    s.db = &db;
    s.users = users;
    s.notes = notes;
    cache.SetSources(s);
    cache.started = true;
    LogViewSources vs;
    vs.cache = &cache;
    vs.db = &db;
    vs.users = users;
    vs.clientTexts = texts;
    vs.notes = notes;
    vs.data = &data;
    view.SetSources(vs);
    engine.CreateDataSBegin(kModeLog);
  }
};

TEST(LogViewText, DurationText) {
  const struct {
    int h, m, s;
    const char* text;
  } cases[] = {{0, 5, 7, "05:07"}, {1, 2, 3, "1:02:03"}, {0, 0, 0, ""}, {12, 0, 0, "12:00:00"}, {0, 0, 9, "00:09"}};
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.h, c.m, c.s), c.text) << c.h << ":" << c.m << ":" << c.s;
}

TEST(LogViewText, SizesInTheChosenUnit) {
  const struct {
    int64_t unit, bytes;
    const char* text;
  } cases[] = {{1, 1234567, "1 234 567"}, {1, 50, "50"}, {1, 0, ""},        {1024, 5000, "5"},     {1024, 100, ""},
               {1024, 400, ""},           {1024, 600, "1"},    {1048576, 3 << 20, "3,00"},
               {1048576, 50000, ""},      {1048576, 200000, "0,19"}};
  for (const auto& c : cases) {
    util::ScopedSizeUnit unit(c.unit);
    // The separator is fixed to ',' so megabyte sizes read like "3,00" on any machine.
    util::ScopedDecimalSeparator sep(',');
    EXPECT_EQ(LogSizeText(c.bytes), c.text) << c.unit << " " << c.bytes;
  }
}

TEST(LogViewText, DayHeading) { EXPECT_EQ(DayHeadingText(util::EncodeDateTime(2015, 3, 7, 13, 5, 0)), "7/March/2015"); }

// The rows one visitor produces, column by column.
TEST_F(LogViewFixture, VisitorRowsColumnByColumn) {
  const double t = util::EncodeDateTime(2015, 3, 1, 10, 0, 0);
  std::vector<TVisitor> vs;
  // The last number of each hit is its offset in seconds. The final 307 s sets the visitor's
  // duration to 05:07.
  vs.push_back(MakeVisitor({212, 107, 1, 2}, t,
                           {{"GET /index.html HTTP/1.1", 200, 5000, "http://www.google.com/search?q=red+car", kFirefox, 0},
                            {"GET /logo.gif HTTP/1.1", 200, 700, "", kGooglebot, 65},
                            {"POST /form.php HTTP/1.1", 404, 10, "", kFirefox, 307}},
                           "", "abc"));
  testutil::WriteMonthFile(dir.path(), util::EncodeDate(2015, 3, 1), vs);
  util::ScopedSizeUnit unit(1);
  // Greying is off so the request colours can be compared.
  data.settings[store::kSetBotsGray].on = 0;
  Open();
  const auto rows = ListRows();
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0]->rowKind, views::kRowDayHeading);
  EXPECT_EQ(rows[0]->cells[0].text, "1/March/2015");
  // 3 pages, 1 referer site and 2 user agents take 3 rows.
  EXPECT_EQ(rows[1]->itemNumber, 1);
  EXPECT_EQ(rows[1]->cells[0].text, "212.107.1.2");
  EXPECT_EQ(rows[1]->cells[2].text, "10:00:00");
  EXPECT_EQ(rows[1]->cells[3].text, "05:07");
  EXPECT_EQ(rows[1]->cells[8].text, "abc");
  const struct {
    const char* page;
    int colour;
    const char* size;
  } pages[] = {{"index.html", views::kColLogsSite, "5 000"},
               {"logo.gif", views::kColLogsImage, "700"},
               {"POST form.php", views::kColLogsError, "10"}};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(rows[1 + r]->cells[4].text, pages[r].page) << r;
    EXPECT_EQ(rows[1 + r]->cells[4].textColour, data.colours[pages[r].colour]) << r;
    EXPECT_EQ(rows[1 + r]->cells[5].text, pages[r].size) << r;
  }
  // The search phrase red+car becomes the phrase in brackets after the host.
  EXPECT_EQ(rows[1]->cells[6].text, "google.com  (red car)");
  EXPECT_EQ(rows[1]->cells[6].text2, "http://www.google.com/search?q=red+car");
  EXPECT_TRUE(rows[2]->cells[6].text.empty());
  EXPECT_EQ(rows[1]->cells[7].text, "Windows XP, Firefox");
  EXPECT_EQ(rows[2]->cells[7].text, "Googlebot");
  EXPECT_TRUE(rows[3]->cells[7].text.empty());
  // Past the visitor's three rows come the padding rows, with item number 0.
  EXPECT_EQ(rows[4]->itemNumber, 0);
  EXPECT_TRUE(rows[4]->cells[4].text.empty());
}

TEST_F(LogViewFixture, RobotsInGreyOnlyWithTheOption) {
  const double t = util::EncodeDateTime(2015, 3, 1, 10, 0, 0);
  testutil::WriteMonthFile(dir.path(), util::EncodeDate(2015, 3, 1),
                           {MakeVisitor({1, 2, 3, 4}, t, {{"GET /a.html HTTP/1.1", 200, 10, "", kGooglebot}}),
                            MakeVisitor({1, 2, 3, 5}, t, {{"GET /a.html HTTP/1.1", 200, 10, "", kFirefox}})});
  // The same value as Rgb(180, 180, 180) in the view.
  constexpr int32_t grey = 180 | 180 << 8 | 180 << 16;
  for (bool on : {false, true}) {
    data.settings[store::kSetBotsGray].on = on;
    Open();
    const auto rows = ListRows();
    ASSERT_GE(rows.size(), 3u);
    // Row 1 is the Googlebot visitor, greyed only with the option. The Firefox visitor's request
    // keeps its own colour either way.
    EXPECT_EQ(rows[1]->cells[0].textColour == grey, on);
    EXPECT_EQ(rows[1]->cells[4].textColour == grey, on);
    EXPECT_NE(rows[2]->cells[4].textColour, grey);
  }
}

TEST_F(LogViewFixture, DetailedLogShowsTheSelectedVisitorsHits) {
  const double t = util::EncodeDateTime(2015, 3, 1, 10, 0, 0);
  testutil::WriteMonthFile(
      dir.path(), util::EncodeDate(2015, 3, 1),
      {MakeVisitor({1, 2, 3, 4}, t,
                   {{"GET /a.html HTTP/1.1", 200, 10, "https://ref.example/page/", kFirefox, 0},
                    {"GET /b.html HTTP/1.1", 500, 10, "", kFirefox, 3725}})});
  data.settings[store::kSetRequestStatus].on = 1;
  Open();
  // CursorMoved resets the detailed log, and the item is then set so CreateDataSLog2 shows that
  // visitor.
  view.CursorMoved(1);
  engine.modes[kModeLog].currentItem = 1;
  engine.CreateDataS();
  // The list is padded to listRows, so the detailed heading sits at exactly that row.
  const int pane = engine.modes[kModeLog].listRows;
  ASSERT_GT(engine.page.used, pane + 2);
  EXPECT_EQ(engine.page.rows[pane].rowKind, views::kRowHeading);
  EXPECT_EQ(engine.page.rows[pane].cells[0].text, "Detailed Log:");
  const views::TDataS& first = engine.page.rows[pane + 1];
  EXPECT_EQ(first.cells[0].text, "1.2.3.4");
  EXPECT_EQ(first.cells[4].text, "GET /a.html HTTP/1.1  (200)");
  // The scheme and the final slash are dropped from the referer.
  EXPECT_EQ(first.cells[6].text, "ref.example/page");
  const views::TDataS& second = engine.page.rows[pane + 2];
  EXPECT_TRUE(second.cells[0].text.empty());
  // An offset of 3725 s is 1 h 2 min 5 s.
  EXPECT_EQ(second.cells[3].text, "1:02:05");
  EXPECT_EQ(second.cells[4].textColour, data.colours[views::kColLogsError]);
  // Two hits give a scroll maximum of 1.
  EXPECT_EQ(engine.scrollDetail.max, 1);
}

TEST_F(LogViewFixture, NoteLineAboveALinkedVisitor) {
  const double t = util::EncodeDateTime(2015, 3, 1, 10, 0, 0);
  testutil::WriteMonthFile(dir.path(), util::EncodeDate(2015, 3, 1),
                           {MakeVisitor({212, 107, 1, 2}, t, {{"GET /a.html HTTP/1.1", 200, 10, "", ""}}),
                            MakeVisitor({212, 108, 1, 2}, t, {{"GET /a.html HTTP/1.1", 200, 10, "", ""}})});
  std::vector<store::TNote> notes(1);
  // A note of 2 parts covers every 212.107 address, so only the first visitor is linked.
  notes[0].ip = {212, 107, 9, 9};
  notes[0].parts = 2;
  notes[0].text = "regular customer";
  OpenLinked(nullptr, &notes);
  const auto rows = ListRows();
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[1]->rowKind, views::kRowVisitorWithNote);
  EXPECT_EQ(rows[1]->cells[0].text, "regular customer");
  // rowRecord holds the note's index in the note list.
  EXPECT_EQ(rows[1]->rowRecord, 0);
  EXPECT_EQ(rows[1]->itemNumber, 1);
  EXPECT_EQ(rows[2]->cells[0].text, "212.107.1.2");
  EXPECT_EQ(rows[3]->cells[0].text, "212.108.1.2");  // no note: no line above it
}

// The client line names the client through the book's texts, marks a
// cookie link and a queued client, and wins over a note; a client deleted
// since is forgotten once the cache is emptied.
TEST_F(LogViewFixture, ClientLineAboveALinkedVisitor) {
  const double t = util::EncodeDateTime(2015, 3, 1, 10, 0, 0);
  const std::vector<HitSpec> hit = {{"GET /a.html HTTP/1.1", 200, 10, "", ""}};
  testutil::WriteMonthFile(dir.path(), util::EncodeDate(2015, 3, 1),
                           {MakeVisitor({212, 107, 1, 2}, t, hit), MakeVisitor({1, 2, 3, 4}, t, hit, "", "ck"),
                            MakeVisitor({5, 6, 7, 8}, t, hit)});
  // Client 0 is linked by the cookie "ck" and client 1 by the first visitor's address.
  std::vector<store::TUsers> users(2);
  for (store::TUsers& u : users) u.inUse = 1;
  users[0].cookies = {"ck"};
  users[1].ips = {static_cast<int32_t>(IPFromBytes({212, 107, 1, 2}))};
  std::vector<store::TNote> notes(1);
  notes[0].ip = {212, 107, 9, 9};
  notes[0].parts = 2;
  notes[0].text = "a note";
  ClientTexts texts;
  texts.name = [](int32_t c) { return "Client " + std::to_string(c); };
  texts.summary = [](int32_t c) { return "        summary " + std::to_string(c); };
  texts.queued = [](int32_t c) { return c == 1; };
  OpenLinked(&users, &notes, &texts);
  auto rows = ListRows();
  ASSERT_GE(rows.size(), 6u);
  const struct {
    size_t row;
    const char* text;
    const char* hint;
    int32_t icon;
    int32_t client;
  } lines[] = {{1, "Client 1", "        summary 1", kIconClientQueued, 1},
               {3, "Client 0 (Cookie)", "        summary 0", views::kIconNone, 0}};
  for (const auto& l : lines) {
    const views::TDataS& r = *rows[l.row];
    EXPECT_EQ(r.rowKind, views::kRowVisitorWithNote) << l.text;
    EXPECT_EQ(r.rowTexts[0], kLinkedClient) << l.text;
    EXPECT_EQ(r.rowRecord, l.client) << l.text;
    EXPECT_EQ(r.cells[0].text, l.text);
    EXPECT_EQ(r.cells[0].hint, l.hint) << l.text;
    EXPECT_EQ(r.cells[0].icon, l.icon) << l.text;
  }
  // Row 4 is the second visitor's own row; the third visitor follows without a line.
  EXPECT_EQ(rows[5]->cells[0].text, "5.6.7.8");  // linked to nothing: no line

  users[1].inUse = 0;  // deleted: the note of the address shows again
  // Clearing the cache makes the links be worked out again with the changed client list before the
  // page is rebuilt.
  cache.Clear();
  engine.CreateDataSBegin(kModeLog);
  rows = ListRows();
  EXPECT_EQ(rows[1]->rowTexts[0], kLinkedNote);
  EXPECT_EQ(rows[1]->cells[0].text, "a note");
}

// A year of month files: each build reads only the visitors on the page,
// wherever the list is scrolled.
TEST_F(LogViewFixture, ScrollingReadsOnlyTheVisibleVisitors) {
  int64_t rowsPerMonth = 0;
  for (int month = 1; month <= 12; ++month) {
    std::vector<TVisitor> vs;
    // Each month holds 400 visitors with 1 to 3 hits, 20 a day. The i % 3 split gives 134 × 1 +
    // 133 × 2 + 133 × 3 = 799 rows a month.
    for (int i = 0; i < 400; ++i) {
      std::vector<HitSpec> hits(1 + i % 3, HitSpec{});
      for (size_t h = 0; h < hits.size(); ++h) hits[h].request = "GET /p" + std::to_string(h) + ".html HTTP/1.1";
      // The second address number is the month, which the final check reads back.
      vs.push_back(MakeVisitor({10, static_cast<uint8_t>(month), static_cast<uint8_t>(i / 256), static_cast<uint8_t>(i)},
                               util::EncodeDateTime(2015, month, 1 + i / 20, 8, i % 60, 0), hits));
      if (month == 1) rowsPerMonth += static_cast<int64_t>(hits.size());
    }
    testutil::WriteMonthFile(dir.path(), util::EncodeDate(2015, month, 1), vs);
  }
  Open();
  ASSERT_EQ(db.totalRows, 12 * rowsPerMonth);
  const int pageRows = engine.page.capacity;
  // The positions are the start, one row into July (6 × 799 + 1 = 4795), three rows before the
  // end, and the start of April.
  for (int64_t pos : {int64_t{0}, 6 * rowsPerMonth + 1, 12 * rowsPerMonth - 3, 3 * rowsPerMonth}) {
    cache.Clear();
    const int64_t before = cache.reads();
    engine.ScrollBar1Change(static_cast<int>(pos));
    // Emptying the cache first makes every visitor on the page a fresh read, so reads count the
    // visitors the build touched.
    EXPECT_LE(cache.reads() - before, pageRows + 2) << pos;
    // The first visitor row shown owns the scroll position.
    const int32_t month = static_cast<int32_t>(pos / rowsPerMonth) + 1;
    const auto rows = ListRows();
    ASSERT_GE(rows.size(), 2u);
    // rfind at position 0 returning 0 means the address text begins with "10.<month>.".
    EXPECT_EQ(rows[1]->cells[0].text.rfind("10." + std::to_string(month) + ".", 0), 0u) << pos << " " << rows[1]->cells[0].text;
  }
}

}  // namespace
}  // namespace vondrel::logs
