// A plain grouper that walks the merge buffer line by line exactly as the
// algorithm reads, with linear searches everywhere, and visitors finished by
// the whole Load2IP; the fast grouper with the cached classification must
// write the same month files byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "logs/db/log_data.h"
#include "logs/parse/log_generator.h"
#include "logs/db/log_process_internal.h"
#include "logs/db/log_process_test_util.h"
#include "logs/db/month_writer.h"
#include "logs/db/visitor_build.h"
#include "logs/db/visitor_pack.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel::logs {
namespace {

using testutil::GenerateLog;
using testutil::TestSite;
using vondrel::testing::ReadAll;
using vondrel::testing::TempDir;

// A visitor that starts with line's client and time; counted starts false
// with the smart counter, true otherwise.
TVisitor StartVisitor(const TLoad& line, bool smartCounter) {
  TVisitor v;
  v.ip = line.clientIp;
  v.host = line.clientHost;
  v.firstTime = v.lastTime = line.time;
  v.counted = !smartCounter;
  return v;
}

// The line belongs to the visitor's client: the same ip when the visitor
// has one, else the same host text.
bool SameClient(const TVisitor& v, const TLoad& line) {
  const bool noIp = v.ip[0] == 0 && v.ip[1] == 0 && v.ip[2] == 0 && v.ip[3] == 0;
  return noIp ? line.clientHost == v.host : line.clientIp == v.ip;
}

class ReferenceGrouper : public VisitorGrouper {
 public:
  size_t Group(std::span<TLoad> lines, const FlushParams& params,
               std::string& packed) override {
    size_t built = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].consumed) continue;
      if (params.moreToCome) {
        if (lines[i].time > params.midnight) break;
        if (params.overflow && lines[i].time > params.newest - kVisitorWindow) continue;
      }
      TVisitor v = StartVisitor(lines[i], params.smartCounter);
      for (size_t j = i; j < lines.size(); ++j) {
        TLoad& line = lines[j];
        if (line.time > v.firstTime + kVisitorWindow) break;
        if (MonthStart(line.time) != MonthStart(v.firstTime)) break;
        if (line.consumed || !SameClient(v, line)) continue;
        line.consumed = true;
        Take(v, line);
        if (VisitorFull(v)) break;
      }
      PackVisitor(v, packed);
      if (++built == kFlushVisitorsMax) break;
    }
    return built;
  }

 private:
  static void Take(TVisitor& v, const TLoad& line) {
    uint8_t referer = 0, agent = 0;
    if (!line.referer.empty()) {
      size_t k = 0;
      while (k < v.referers.size() && v.referers[k].text != line.referer) ++k;
      if (k == v.referers.size()) v.referers.emplace_back().text = line.referer;
      referer = static_cast<uint8_t>(k + 1);
    }
    if (!line.userAgent.empty()) {
      size_t k = 0;
      while (k < v.userAgents.size() && v.userAgents[k].text != line.userAgent) ++k;
      if (k == v.userAgents.size()) v.userAgents.emplace_back().text = line.userAgent;
      agent = static_cast<uint8_t>(k + 1);
    }
    size_t k = 0;
    while (k < v.requests.size() && v.requests[k].text != line.request) ++k;
    if (k < v.requests.size()) {
      v.requests[k].totalBytes += line.size;
      if (line.time > v.lastTime) v.lastTime = line.time;
    } else {
      TVisitorRequest& r = v.requests.emplace_back();
      r.text = line.request;
      r.status = static_cast<uint16_t>(line.status);
      r.totalBytes = line.size;
      r.firstTime = line.time;
    }
    v.hits.push_back(HitOf(line, v.firstTime, referer, agent, static_cast<uint16_t>(k + 1)));
  }
};

// Every month file of the site folder: name -> bytes.
std::map<std::string, std::string> MonthFiles(const TestSite& s) {
  std::map<std::string, std::string> files;
  const std::string folder = SiteFolder(s.site, s.options);
  for (const auto& e : std::filesystem::directory_iterator(folder))
    files[e.path().filename().string()] = ReadAll(e.path().string());
  return files;
}

// The reference runs on one thread; the fast path parses and writes on
// threads of their own unless threads is false.
std::map<std::string, std::string> ProcessWith(const std::vector<std::string>& logs, bool fast,
                                               bool smart, bool noRobot, bool threads = true,
                                               int64_t hidePicturesBelow = 0) {
  TempDir dir;
  TestSite s(dir);
  s.options.smartCounter = smart;
  s.options.noRobotCounter = noRobot;
  s.options.writerThread = s.options.parserThread = fast && threads;
  s.options.hideSmallPictures = hidePicturesBelow > 0;
  s.options.smallPictureBytes = hidePicturesBelow;
  for (size_t i = 0; i < logs.size(); ++i) s.AddLog("access" + std::to_string(i) + ".log", logs[i]);
  std::atomic<bool> cancel{false};
  vondrel::testing::ScriptedUi ui;
  ReferenceGrouper reference;
  std::unique_ptr<VisitorGrouper> quick = MakeFastGrouper();
  const ProcessResult r = ProcessLogsWith(s.site, s.options, cancel, ui, fast ? *quick : reference, !fast);
  EXPECT_FALSE(r.writeFailed);
  return MonthFiles(s);
}

struct GeneratedCase {
  const char* name;
  int lines;
  int meanGapSeconds;
  uint32_t clients;
  bool disorder;
  bool smart, noRobot;
  int64_t hidePicturesBelow = 0;  // 0: small pictures listed
};

class FastEqualsReference : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(FastEqualsReference, SameMonthFiles) {
  const GeneratedCase& c = GetParam();
  const double start = util::EncodeDateTime(2024, 1, 30, 20, 0, 0);
  std::vector<std::string> logs = {
      GenerateLog(7, c.lines, start, c.meanGapSeconds, c.clients, c.disorder),
      GenerateLog(8, c.lines / 3, start + 0.5, c.meanGapSeconds * 3, c.clients, c.disorder)};
  const auto fast = ProcessWith(logs, true, c.smart, c.noRobot, true, c.hidePicturesBelow);
  const auto reference = ProcessWith(logs, false, c.smart, c.noRobot, true, c.hidePicturesBelow);
  ASSERT_FALSE(reference.empty());
  ASSERT_EQ(fast.size(), reference.size());
  for (const auto& [name, bytes] : reference) {
    ASSERT_TRUE(fast.count(name)) << name;
    EXPECT_TRUE(fast.at(name) == bytes) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Generated, FastEqualsReference,
    ::testing::Values(GeneratedCase{"SparseAcrossMonths", 6000, 900, 60, false, true, true},
                      GeneratedCase{"BusyManyClients", 15000, 1, 2000, true, true, true},
                      GeneratedCase{"DisorderedCountersOff", 20000, 6, 200, true, false, false},
                      GeneratedCase{"SmallPicturesHidden", 8000, 30, 100, false, true, true, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

// Stray lines far from their neighbours (a year 9999, a line of an earlier
// month, one of an earlier year) cut the merge buffer; both groupers still
// write the same month files.
TEST(FastEqualsReferenceOnStrayLines, SameMonthFiles) {
  const std::string base = GenerateLog(9, 12000, util::EncodeDateTime(2024, 1, 30, 20, 0, 0), 40, 300, true);
  const std::pair<size_t, std::string> strays[] = {
      {2000, testutil::Line("10.9.9.9", 9999, 12, 31, 23, 0, 0, "GET / HTTP/1.1")},
      {2001, testutil::Line("10.9.9.9", 2024, 1, 31, 10, 0, 0, "GET /a.html HTTP/1.1")},
      {6000, testutil::Line("10.9.9.8", 2024, 1, 15, 10, 0, 0, "GET / HTTP/1.1")},
      {9000, testutil::Line("10.9.9.7", 2003, 5, 1, 10, 0, 0, "GET / HTTP/1.1")}};
  std::string log;
  size_t line = 0, from = 0;
  size_t next = 0;
  while (from < base.size()) {
    while (next < std::size(strays) && strays[next].first == line) log += strays[next++].second;
    const size_t end = base.find('\n', from);
    log.append(base, from, end - from + 1);
    from = end + 1;
    ++line;
  }
  ASSERT_EQ(next, std::size(strays));
  const auto fast = ProcessWith({log}, true, true, true);
  const auto reference = ProcessWith({log}, false, true, true);
  ASSERT_TRUE(fast.count("9999-December.dat"));
  ASSERT_TRUE(fast.count("2003-May.dat"));
  EXPECT_TRUE(fast == reference);
  EXPECT_TRUE(fast == ProcessWith({log}, true, true, true, false));
}

// The month files of a run that parses and writes on threads of their own
// are those of a run on one: interleaved files with lines out of order,
// across month ends, including the odd lines of the benchmark generator.
TEST(WriterThread, WritesTheSameMonthFilesAsOneThread) {
  const double start = util::EncodeDateTime(2024, 1, 29, 12, 0, 0);
  const std::string odd = logs::GenerateLog(2u << 20, 5);
  const std::vector<std::string> logs = {GenerateLog(11, 30000, start, 20, 300, true),
                                         GenerateLog(12, 12000, start + 30, 45, 300, true),
                                         GenerateLog(13, 9000, start + 0.2, 60, 40, false), odd};
  const auto one = ProcessWith(logs, true, true, true, false);
  const auto two = ProcessWith(logs, true, true, true, true);
  ASSERT_GE(one.size(), 4u);  // January to March 2024, and the generator's March 2015
  EXPECT_TRUE(one == two);
}

// Many logs at once: the parsing thread takes the readers in turn with
// small blocks, and a few logs end long before the others.
TEST(ParserThread, ManyLogsGiveTheReferenceMonthFiles) {
  const double start = util::EncodeDateTime(2024, 2, 27, 0, 0, 0);
  std::vector<std::string> logs;
  for (int i = 0; i < 40; ++i)
    logs.push_back(GenerateLog(100 + i, i % 8 == 0 ? 3 : 1500, start + i * 0.05, 300, 50, i % 3 == 0));
  logs.push_back("");  // an empty log
  const auto reference = ProcessWith(logs, false, true, true);
  ASSERT_GE(reference.size(), 2u);  // February and March 2024
  EXPECT_TRUE(ProcessWith(logs, true, true, true) == reference);
}

// Long lines fill the parsing thread's blocks by bytes, a few lines each.
TEST(ParserThread, LongLinesGiveTheReferenceMonthFiles) {
  std::string log;
  for (int i = 0; i < 3000; ++i) {
    const std::string agent = "Mozilla/5.0 " + std::string(1000 + i % 3000, static_cast<char>('a' + i % 7));
    log += testutil::Line("10.0.0." + std::to_string(i % 40), 2024, 3, 1 + i / 200, i % 24, i % 60, 0,
                          "GET /p" + std::to_string(i % 30) + ".html HTTP/1.1", 200, 100 + i, "-", agent);
  }
  const auto reference = ProcessWith({log, log.substr(0, log.size() / 3)}, false, true, true);
  ASSERT_FALSE(reference.empty());
  EXPECT_TRUE(ProcessWith({log, log.substr(0, log.size() / 3)}, true, true, true) == reference);
}

TEST(FastEqualsReferenceOnRealLog, HackersAccessLog) {
  const std::string shared = vondrel::testing::SharedFixtures();
  if (shared.empty()) GTEST_SKIP() << "shared fixtures absent";
  const std::string log = ReadAll(shared + "logs/logparser_hackers-access.log");
  if (log.empty()) GTEST_SKIP() << "fixture absent";
  const auto fast = ProcessWith({log}, true, true, true);
  const auto reference = ProcessWith({log}, false, true, true);
  ASSERT_FALSE(reference.empty());
  EXPECT_TRUE(fast == reference);
}

}  // namespace
}  // namespace vondrel::logs
