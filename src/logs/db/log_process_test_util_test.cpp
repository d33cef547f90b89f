// Helpers shared by the log database tests (compiled into the test program).
#include <cstdio>

#include "logs/db/log_process_test_util.h"
#include "util/dates.h"

namespace vondrel::logs::testutil {

// Builds the time as day, English month abbreviation, year and clock with a fixed +0000 zone; a
// negative size is written as "-", as logs do for a response with no body.
std::string Line(const std::string& client, int year, int month, int day, int hour, int minute,
                 int second, const std::string& request, int status, int size,
                 const std::string& referer, const std::string& agent) {
  // 64 bytes hold the formatted time even with unusually wide numbers, since snprintf cuts at the
  // buffer end rather than overrunning it.
  char time[64];
  std::snprintf(time, sizeof time, "%02d/%s/%04d:%02d:%02d:%02d +0000", day,
                util::MonthAbbrevEn(month), year, hour, minute, second);
  std::string sizeText = size < 0 ? "-" : std::to_string(size);
  return client + " - - [" + time + "] \"" + request + "\" " + std::to_string(status) + " " +
         sizeText + " \"" + referer + "\" \"" + agent + "\"\n";
}

// Site name and domain are the same, and the log folder sits under the temporary folder, so each
// test's month files stay inside its own TempDir.
TestSite::TestSite(const vondrel::testing::TempDir& d) : dir(d) {
  site.name = "example.com";
  site.domain = "example.com";
  options.logFolder = dir.path() + "logs/";
}

// The log text goes into the temporary folder itself, not into options.logFolder; only its
// catalogue entry ties it to the site.
void TestSite::AddLog(const std::string& name, const std::string& text) {
  vondrel::testing::WriteAll(dir.file(name), text);
  store::TLogFile2 e;
  e.path = dir.file(name);
  e.active = 1;
  site.logFiles.push_back(e);
}

// The path a processing run gives a month: the log folder, the site name as a subfolder, then the
// year and the English month name with ".dat".
std::string TestSite::MonthPath(int year, int month) const {
  return options.logFolder + site.name + "/" + std::to_string(year) + "-" +
         util::MonthNameEn(month) + ".dat";
}

namespace {

// A xorshift generator over 64 bits whose high bits give each draw, so a seed always yields the
// same log.
struct Random {
  uint64_t s;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 11);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};

}  // namespace

std::string GenerateLog(uint64_t seed, int lines, double start, int meanGapSeconds,
                        uint32_t clients, bool disorder) {
  static const char* kPages[] = {"/", "/index.html", "/buy.php", "/news/a.htm", "/soft/x.zip",
                                 "/img/a.gif", "/img/b.jpg", "/css/s.css", "/robots.txt"};
  static const char* kAgents[] = {
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/120.0",
      "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
      "Opera/9.80 (Windows NT 6.1)", "Mozilla/5.0 (X11; Linux x86_64) Firefox/115.0", "-"};
  static const char* kReferers[] = {
      "-", "http://www.google.com/search?q=%D0%BB%D0%BE%D0%B3+analyzer",
      "http://yandex.ru/yandsearch?text=web+log", "http://example.com/index.html",
      "http://forum.example.org/topic/1"};
  // Seed 0 still gives state 1; a xorshift state of zero would stay zero for ever.
  Random r{seed * 2654435761u + 1};
  std::string out;
  double t = start;
  for (int i = 0; i < lines; ++i) {
    // Three lines in four move the clock on by 0..2·gap seconds, a mean of one gap; the fourth
    // repeats the previous time. With gap 30 the step is Below(61), 0..60 s, divided by 86400 to
    // be a day fraction.
    if (r.Below(4) != 0) t += (r.Below(static_cast<uint32_t>(2 * meanGapSeconds + 1))) / 86400.0;
    // Only the line's own time moves back; t is unchanged, so the next line returns to the ordered
    // clock.
    const double when = disorder && r.Below(150) == 0 ? t - r.Below(8 * 3600) / 86400.0 : t;
    const util::DateParts p = util::DecodeDateTime(when);
    std::string client;
    // Clients 0..2 get host names, the rest 10.x.y.z addresses: c = 300 gives 10.0.1.44.
    const uint32_t c = r.Below(clients);
    if (c < 3) client = "host" + std::to_string(c) + ".example.net";
    else client = "10." + std::to_string(c / 65536) + "." + std::to_string(c / 256 % 256) + "." +
                  std::to_string(c % 256);
    std::string request;
    // Values 9..11 make cookie, order and cookie-setting requests; 0..8 index the nine entries of
    // kPages.
    const uint32_t k = r.Below(12);
    if (k == 9) request = "GET /Cookie_" + std::to_string(r.Below(1000)) + "abc HTTP/1.1";
    else if (k == 10) request = "POST /order.php?id=" + std::to_string(r.Below(5)) + " HTTP/1.0";
    else if (k == 11) request = "GET /Cookie_set.php?u" + std::to_string(r.Below(9)) + "=1 HTTP/1.1";
    else request = std::string("GET ") + kPages[k] + " HTTP/1.1";
    // About one hit in ten is a 404, and sizes run 0..49999.
    out += Line(client, p.year, p.month, p.day, p.hour, p.minute, p.second, request,
                r.Below(10) == 0 ? 404 : 200, static_cast<int>(r.Below(50000)),
                kReferers[r.Below(5)], kAgents[r.Below(5)]);
  }
  return out;
}

}  // namespace vondrel::logs::testutil
