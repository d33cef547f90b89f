// Visitors read back from a batch are the visitors packed into it, whatever
// the visitor read before them left in the reader's buffers.
#include "logs/db/visitor_pack.h"

#include <gtest/gtest.h>

namespace vondrel::logs {
namespace {

// A visitor with every packed field set; n varies its sizes and texts.
TVisitor Sample(int n, size_t requests, size_t textBytes) {
  // With n = 3, for example: the address ends in 3, n is odd so the cookie is "c3" and counted is
  // true, and there are 3 % 4 + 1 = 4 referers.
  TVisitor v;
  v.ip = {10, 1, 2, static_cast<uint8_t>(n)};
  v.host = "host" + std::to_string(n) + ".example";
  v.cookie = n % 2 ? "c" + std::to_string(n) : "";
  v.firstTime = 45000.25 + n;
  v.lastTime = v.firstTime + 0.1;
  v.durationHours = 2;
  v.durationMinutes = static_cast<uint8_t>(n);
  v.durationSeconds = 59;
  v.counted = n % 2;
  v.rowCount = n + 3;
  v.firstRow = n + 1;
  for (size_t k = 0; k < requests; ++k) {
    TVisitorRequest& r = v.requests.emplace_back();
    r.text = "GET /" + std::string(textBytes, static_cast<char>('a' + k % 26)) + " HTTP/1.1";
    r.status = static_cast<uint16_t>(200 + k);
    // Values above 2^40 check that all 64 bits of totalBytes survive the round trip.
    r.totalBytes = (int64_t{1} << 40) + static_cast<int64_t>(k);
    // Steps of a millionth of a day check that the doubles come back bit for bit.
    r.firstTime = v.firstTime + static_cast<double>(k) / 1e6;
    r.extension = k % 3 ? "html" : "";
    r.pagePath = k % 2 ? "/p" + std::to_string(k) : "";
    r.fileType = static_cast<uint8_t>(k % 7);
    r.notGet = k % 2;
    TVisitorHit& h = v.hits.emplace_back();
    h.hours = 1;
    h.minutes = static_cast<uint8_t>(k % 60);
    h.seconds = 7;
    h.referer = 1;
    h.userAgent = 1;
    h.request = static_cast<uint16_t>(k + 1);
    h.status = r.status;
    h.size = r.totalBytes;
  }
  // Between 1 and 4 referers per visitor, so the reader's referer list must both shrink and grow.
  for (int k = 0; k < n % 4 + 1; ++k) {
    TVisitorReferer& r = v.referers.emplace_back();
    r.text = "http://ref" + std::to_string(k) + ".example/?q=" + std::string(textBytes, 'q');
    r.phrase = k ? "phrase" : "";
    r.host = "ref.example";
    r.engine = k - 1;
  }
  TVisitorUserAgent& u = v.userAgents.emplace_back();
  // Ends in a quote, as a user agent does before FinishVisitor drops it.
  u.text = "Mozilla/5.0 " + std::string(textBytes, 'm') + "\"";
  u.robot = n % 2 ? "bot" : "";
  u.system = "Linux";
  u.browser = "Firefox";
  return v;
}

// Compares every packed field; the display lists are checked apart, since they are never carried.
void ExpectSame(const TVisitor& a, const TVisitor& b) {
  EXPECT_EQ(a.ip, b.ip);
  EXPECT_EQ(a.host, b.host);
  EXPECT_EQ(a.cookie, b.cookie);
  EXPECT_EQ(a.firstTime, b.firstTime);
  EXPECT_EQ(a.lastTime, b.lastTime);
  EXPECT_EQ(std::tie(a.durationHours, a.durationMinutes, a.durationSeconds, a.counted),
            std::tie(b.durationHours, b.durationMinutes, b.durationSeconds, b.counted));
  EXPECT_EQ(std::tie(a.rowCount, a.firstRow), std::tie(b.rowCount, b.firstRow));
  ASSERT_EQ(a.hits.size(), b.hits.size());
  for (size_t k = 0; k < a.hits.size(); ++k) {
    const TVisitorHit &x = a.hits[k], &y = b.hits[k];
    EXPECT_EQ(std::tie(x.hours, x.minutes, x.seconds, x.referer, x.userAgent, x.request, x.status, x.size),
              std::tie(y.hours, y.minutes, y.seconds, y.referer, y.userAgent, y.request, y.status, y.size));
  }
  ASSERT_EQ(a.requests.size(), b.requests.size());
  for (size_t k = 0; k < a.requests.size(); ++k) {
    const TVisitorRequest &x = a.requests[k], &y = b.requests[k];
    EXPECT_EQ(std::tie(x.text, x.status, x.totalBytes, x.firstTime, x.extension, x.pagePath, x.fileType, x.notGet),
              std::tie(y.text, y.status, y.totalBytes, y.firstTime, y.extension, y.pagePath, y.fileType, y.notGet));
  }
  ASSERT_EQ(a.referers.size(), b.referers.size());
  for (size_t k = 0; k < a.referers.size(); ++k) {
    const TVisitorReferer &x = a.referers[k], &y = b.referers[k];
    EXPECT_EQ(std::tie(x.text, x.phrase, x.host, x.engine), std::tie(y.text, y.phrase, y.host, y.engine));
  }
  ASSERT_EQ(a.userAgents.size(), b.userAgents.size());
  for (size_t k = 0; k < a.userAgents.size(); ++k) {
    const TVisitorUserAgent &x = a.userAgents[k], &y = b.userAgents[k];
    EXPECT_EQ(std::tie(x.text, x.robot, x.system, x.browser), std::tie(y.text, y.robot, y.system, y.browser));
  }
}

// Visitor sizes run 40 requests of 600 bytes, then 3, then an empty TVisitor with no lists, then
// 500, then 1 with no text. Each list is therefore cut down, emptied and regrown in the reader's
// pools.
TEST(VisitorPack, ReadsBackEachVisitorWhateverCameBefore) {
  // Large after small after large, and an empty one, through one reader.
  std::vector<TVisitor> visitors = {Sample(1, 40, 600), Sample(2, 3, 10), TVisitor{},
                                    Sample(3, 500, 100), Sample(4, 1, 0)};
  // The display lists are filled before packing and cleared afterwards, so the expected visitor
  // shows that they are not carried.
  visitors[3].pages.emplace_back();  // display lists are not carried
  visitors[3].refererSites.emplace_back();
  std::string packed;
  for (const TVisitor& v : visitors) PackVisitor(v, packed);
  visitors[3].pages.clear();
  visitors[3].refererSites.clear();

  VisitorUnpacker reader;
  size_t at = 0;
  for (const TVisitor& expected : visitors) {
    SCOPED_TRACE(expected.host);
    TVisitor& got = reader.Next(packed, at);
    ExpectSame(got, expected);
    EXPECT_TRUE(got.pages.empty() && got.refererSites.empty());
    // Leaves pages non-empty on purpose; the next Next must clear them.
    got.pages.emplace_back();  // left by the caller for the next visitor
  }
  // Ending exactly at the batch's size shows that no bytes were left over or read past.
  EXPECT_EQ(at, packed.size());
}

TEST(VisitorPack, DraftReadsBackAsAFreshVisitorWithItsFields) {
  std::string referer = "http://r.example/", agent = "Agent/1\"", request = "GET /a HTTP/1.1";
  VisitorDraft d;
  d.ip = {1, 2, 3, 4};
  d.host = "h.example";
  d.firstTime = 45000.5;
  d.lastTime = 45000.6;
  d.counted = true;
  d.requests.push_back({request, 404, 77, 45000.55});
  d.referers.push_back(referer);
  d.userAgents.push_back(agent);
  d.hits.push_back(TVisitorHit{0, 1, 2, 1, 1, 1, 404, 77});

  TVisitor expected;
  expected.ip = d.ip;
  expected.host = "h.example";
  expected.firstTime = d.firstTime;
  expected.lastTime = d.lastTime;
  expected.counted = true;
  expected.hits = d.hits;
  TVisitorRequest& r = expected.requests.emplace_back();
  r.text = request;
  r.status = 404;
  r.totalBytes = 77;
  r.firstTime = 45000.55;
  expected.referers.emplace_back().text = referer;
  expected.userAgents.emplace_back().text = agent;

  // Read after a visitor with every field set, so that none of its values stays.
  std::string packed;
  // The reader first takes a visitor with a cookie, extensions, page paths, phrases and robot
  // texts. The draft's empty texts must then overwrite each of them.
  PackVisitor(Sample(5, 3, 20), packed);
  PackVisitor(d, packed);
  VisitorUnpacker reader;
  size_t at = 0;
  // Only the first visitor's effect on the reader's buffers matters here, so its result is
  // discarded.
  reader.Next(packed, at);
  ExpectSame(reader.Next(packed, at), expected);
  EXPECT_EQ(at, packed.size());
}

}  // namespace
}  // namespace vondrel::logs
