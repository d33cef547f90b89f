// The request of each service, the answer cut from its page and the
// hand-over time read from it.
#include "delivery/tracking.h"

#include <gtest/gtest.h>

#include <map>

#include "delivery/services.h"
#include "util/cp1251.h"
#include "util/dates.h"

namespace vondrel::delivery {
namespace {

// Every host ends in a slash, which tests that the request paths do not get a double slash.
DeliverySettings Hosts() {
  DeliverySettings s;
  for (std::string& url : s.trackingUrl) url = "http://t.example/";
  return s;
}

TEST(TrackingTest, RequestsOfEachService) {
  const DeliverySettings s = Hosts();
  TrackingRequest r;
  // SPSR keeps only the digits of the waybill and uses GET.
  ASSERT_TRUE(TrackingRequestFor(s, kSpsr, " 12-345 678.", r));
  EXPECT_EQ(r.url, "http://t.example/components/monitoring/monitoring.php?usernumlist=12345678");
  EXPECT_FALSE(r.post);
  // The quotes and comma are cleaned away, and the inner space is encoded as %20.
  ASSERT_TRUE(TrackingRequestFor(s, kEms, "\"EA 123RU\",", r));
  EXPECT_EQ(r.url, "http://t.example/tracking/EA%20123RU");
  ASSERT_TRUE(TrackingRequestFor(s, kPony, " 12-345 ", r));
  EXPECT_EQ(r.url, "http://t.example/trace.php");
  EXPECT_TRUE(r.post);
  // "-" is an unreserved character, so the waybill stays as 12-345, while the button text is
  // percent-encoded byte by byte.
  EXPECT_EQ(r.form, "trace_mode=1&trace1=12-345&trace_submit=%CE%F2%F1%EB%E5%E4%E8%F2%FC");
  ASSERT_TRUE(TrackingRequestFor(s, kRussianPost, "1234567", r));
  EXPECT_EQ(r.url, "http://t.example/servlet/post_item?action=search&searchType=barCode&barCode=1234567");
  // Services 0 and 4 have no request, and neither does a service whose host is empty.
  EXPECT_FALSE(TrackingRequestFor(s, kNoService, "1234567", r));
  EXPECT_FALSE(TrackingRequestFor(s, kRegionCourier, "1234567", r));
  EXPECT_FALSE(TrackingRequestFor(DeliverySettings{}, kSpsr, "1234567", r));  // no host set
  // The POST-only service yields no link.
  EXPECT_EQ(TrackingLink(s, kPony, "12345"), "");
  EXPECT_EQ(TrackingLink(s, kEms, "EA1"), "http://t.example/tracking/EA1");
}

TEST(TrackingTest, AnswersCutByTheMarkers) {
  struct Case {
    int service;
    std::string page, answer;
  };
  // The marker bytes as the EMS page carries them.
  const std::string vruchenieUtf8 = "\xD0\x92\xD1\x80\xD1\x83\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5";
  const Case cases[] = {
      {kSpsr, RU(R"(<b>Дата : <span class=\"monitoring-out-value\">21.03.2008 14:05:00<\/span></b>)"),
       "21.03.2008 14:05:00"},
      {kSpsr, RU(R"(<b>Дата : <span class="monitoring-out-value">21.03.2008</span>)"), ""},  // no backslashes
      {kEms, "<tr><td>" + vruchenieUtf8 + "</td><td>02.04.2009 9:30:00</td></tr>", "02.04.2009 9:30:00"},
      {kEms, RU("<td>Вручение</td><td>02.04.2009</td>"), ""},  // the cp1251 form is not the page's
      {kPony, RU("<tr><td><input value=\"03.05.2010\" /><td><p>10:15:00<input type=x>Доставлено получателю"),
       "03.05.2010 10:15:00"},
      {kPony, RU("<td><input value=\"03.05.2010\" /><td><p>10:15:00<input type=x>В пути"), ""},
      {kRussianPost,
       RU("<TD ALIGN=\"left\">Прием</TD><TD ALIGN=\"left\">01.01.2011</TD><TD ALIGN=\"left\">Вручение</TD>"
          "<TD ALIGN=\"left\">05.01.2011 12:00:00</TD>"),
       "05.01.2011 12:00:00"},
      {kRussianPost, RU("<TD ALIGN=\"left\">Прием</TD><TD ALIGN=\"left\">01.01.2011</TD>"), ""},
      {kRegionCourier, "21.03.2008", ""},
  };
  // The page is printed with any mismatch to show which case failed.
  for (const Case& c : cases) EXPECT_EQ(TrackingAnswer(c.service, c.page), c.answer) << c.page;
  // Only the 120 characters before the PonyExpress marker count.
  const std::string far = RU("<input value=\"03.05.2010\" /><td><p>10:15<input type") + std::string(120, ' ') +
                          RU("Доставлено получателю");
  EXPECT_EQ(TrackingAnswer(kPony, far), " ");
}

TEST(TrackingTest, HandOverTimes) {
  struct Case {
    std::string answer;
    double when;
    std::string shown;
  };
  // Time-part cases: "21.03.2008 " and "21.03.2008 1" are too short to read a time, "later" and
  // hour 25 fail to parse, and each of these keeps the date. Leap-day cases: 29.02.2008 is
  // accepted with "23:59", while 29.02.2009 does not exist. "1.03.2008" and "21.3.2008" fail
  // because of the fixed two-digit positions.
  const Case cases[] = {
      {"21.03.2008 14:05:00", util::EncodeDateTime(2008, 3, 21, 14, 5, 0), "21.03.2008 14:5"},
      {"21.03.2008", util::EncodeDate(2008, 3, 21), "21.03.2008 0:0"},
      {"21.03.2008 ", util::EncodeDate(2008, 3, 21), ""},
      {"21.03.2008 1", util::EncodeDate(2008, 3, 21), ""},
      {"21.03.2008 later", util::EncodeDate(2008, 3, 21), ""},
      {"21.03.2008 25:00:00", util::EncodeDate(2008, 3, 21), ""},
      {"02.04.2009 9:30:00", util::EncodeDateTime(2009, 4, 2, 9, 30, 0), "02.04.2009 9:30"},
      {"29.02.2008 23:59", util::EncodeDateTime(2008, 2, 29, 23, 59, 0), ""},
      {"29.02.2009", 0, ""},
      {"1.03.2008", 0, ""},
      {"aa.03.2008", 0, ""},
      {"21.3.2008", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ReadHandOver(c.answer), c.when) << c.answer;
    // Only cases with an expected text check the formatting; the others check parsing alone.
    if (!c.shown.empty()) {
      EXPECT_EQ(HandOverText(c.when), c.shown);
    }
  }
}

TEST(TrackingTest, ServiceTableAndSettings) {
  // The ini covers a URL with blanks to trim, a tariff with a space after the comma, a tariff
  // whose first half is unreadable, and a fractional timeout.
  const std::map<std::string, std::string> ini = {
      {"DeliveryTrackSPSR", " http://spsr.test "}, {"DeliverySiteEMS", "https://ems.test"},
      {"DeliveryTariffPony", "300, 45.5"},         {"DeliveryTariffPost", "abc,1"},
      {"DeliveryTimeout", "2.5"}};
  DeliverySettings s;
  LoadDeliverySettings(s, [&](const std::string& key) {
    const auto it = ini.find(key);
    return it == ini.end() ? std::string() : it->second;
  });
  EXPECT_EQ(s.trackingUrl[kSpsr], "http://spsr.test");
  EXPECT_EQ(s.tariffBase[kPony], 300);
  EXPECT_EQ(s.tariffPerKg[kPony], 45.5);
  // The unreadable "abc" leaves both parts of the Russian Post tariff at 0.
  EXPECT_EQ(s.tariffBase[kRussianPost], 0);
  EXPECT_EQ(s.timeoutMs, 2500);
  // Russian Post has no site of its own, so it takes the EMS one.
  EXPECT_EQ(DeliveryService(s, kRussianPost).webSite, "https://ems.test");  // shares the postal site
  EXPECT_EQ(DeliveryService(s, kRussianPost).templateFile, "pochta.doc");
  EXPECT_EQ(DeliveryService(s, kSpsr).name, RU("СПСР-Экспресс"));
  EXPECT_EQ(DeliveryService(s, kSpsr).templateFile, "cpcr100.doc");
  // No DeliverySiteRegion key was given, so the site is empty.
  EXPECT_EQ(DeliveryService(s, kRegionCourier).webSite, "");
  // Service 0 has an empty name.
  EXPECT_EQ(DeliveryService(s, kNoService).name, "");
  EXPECT_EQ(ServiceName(kEms), RU("EMS Почта России"));
}

}  // namespace
}  // namespace vondrel::delivery
