/*
 * Produces synthetic web-server access-log lines from a seeded, platform-independent random
 * stream, so the same seed always yields the same text. LogGenerator groups lines into visits:
 * StartVisit fixes a client, an agent, a hit count and a referer choice, and AppendLine consumes
 * one hit, advances the clock by a random gap and writes client, time, request, status, size,
 * referer and agent. A few lines in every thousand are deliberately malformed or shortened.
 * GenerateLog builds a log in memory, while EnsureGeneratedLog and WriteGeneratedLog stream lines
 * to disk through WriteLog, bounded by bytes or by a line count.
 */
#include "logs/parse/log_generator.h"

#include <sys/stat.h>

#include <cstdio>
#include <iterator>
#include <utility>

#include "util/dates.h"

namespace vondrel::logs {
namespace {

// Size of the pool that occasional clients are drawn from; a client number fixes its address.
constexpr uint32_t kClients = 20000;

// Agent indexes below kAgentCount pick from this table; higher indexes pick from kRobots.
const char* const kAgents[] = {
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/41.0.2272.101 Safari/537.36",
    "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:36.0) Gecko/20100101 Firefox/36.0",
    "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1; Trident/4.0; .NET CLR 2.0.50727)",
    "Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.2; WOW64; Trident/6.0)",
    "Opera/9.80 (Windows NT 6.1; WOW64) Presto/2.12.388 Version/12.17",
    "Mozilla/5.0 (Windows NT 6.3; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/40.0.2214.115 YaBrowser/15.2.2214.3645 Safari/537.36",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_10_2) AppleWebKit/600.4.10 (KHTML, like Gecko) Version/8.0.4 Safari/600.4.10",
    "Mozilla/5.0 (iPhone; CPU iPhone OS 8_2 like Mac OS X) AppleWebKit/600.1.4 (KHTML, like Gecko) Version/8.0 Mobile/12D508 Safari/600.1.4",
    "Mozilla/5.0 (Linux; Android 4.4.2; GT-I9500 Build/KOT49H) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/41.0.2272.94 Mobile Safari/537.36",
    "Mozilla/5.0 (X11; Ubuntu; Linux x86_64; rv:36.0) Gecko/20100101 Firefox/36.0",
    "Mozilla/5.0 (Windows NT 5.1; rv:31.0) Gecko/20100101 Firefox/31.0",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)",
};
const char* const kRobots[] = {
    "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
    "Mozilla/5.0 (compatible; YandexBot/3.0; +http://yandex.com/bots)",
    "Mozilla/5.0 (compatible; YandexImages/3.0; +http://yandex.com/bots)",
    "Mozilla/5.0 (compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm)",
    "Mozilla/5.0 (compatible; Linux x86_64; Mail.RU_Bot/2.0; +http://go.mail.ru/help/robots)",
    "Mozilla/5.0 (compatible; Baiduspider/2.0; +http://www.baidu.com/search/spider.html)",
    "msnbot/2.0b (+http://search.msn.com/msnbot.htm)",
    "Wget/1.15 (linux-gnu)",
};
constexpr uint32_t kAgentCount = std::size(kAgents);
constexpr uint32_t kRobotCount = std::size(kRobots);

// Entries ending in "=" get a number appended after them when requested or used as a referer.
const char* const kPages[] = {
    "/", "/index.html", "/download.html", "/order.html", "/faq.html", "/news.html", "/about.html",
    "/products/cleaner.html", "/products/backup-pro.html", "/products/mail-checker.html", "/forum/viewtopic.php?t=",
    "/articles/how-to-recover-deleted-files.html", "/screenshots.html", "/support.php", "/buy.php?product=",
};
// Each engine is a prefix and a suffix wrapped around a search phrase.
const char* const kEngines[][2] = {
    {"http://yandex.ru/yandsearch?text=", "&lr=213"},
    {"http://www.google.ru/search?q=", "&ie=UTF-8&oe=UTF-8&hl=ru&client=firefox-a"},
    {"https://www.google.com/url?sa=t&rct=j&q=", "&source=web&cd=3&ved=0CC0QFjAC"},
    {"http://go.mail.ru/search?q=", "&fr=main"},
    {"http://nova.rambler.ru/search?query=", "&from=main"},
    {"http://www.bing.com/search?q=", "&form=QBLH"},
};
const char* const kSites[] = {
    "http://forum.example-soft.ru/topic/1234-", "http://www.softportal.com/software-", "http://vk.com/away.php?to=",
    "http://blog.example.org/2015/03/", "http://www.liveinternet.ru/users/",
};
const char* const kWords[] = {
    "программа", "скачать", "бесплатно", "восстановление", "файлов", "резервное", "копирование", "почта",
    "проверка", "ключ", "купить", "очистка", "диска", "windows", "русская", "версия", "как", "удалить",
    "вирус", "лучшая", "для", "отзывы", "торрент", "2015",
};

// The demo's tables. Networks lie inside the ranges the public IP-to-country
// data gives their country (checked against the table the program builds).
struct Network {
  // first is the block's lowest address, size the number of addresses in it, weight its share when
  // a browser client is placed.
  uint32_t first, size, weight;
};
// Packs four octets with the first one in the top byte, the order AppendAddress prints them back
// in.
constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }
// The weights sum to 84, so the first network receives 14 of every 84 browser clients.
constexpr Network kDemoNetworks[] = {
    {Ip(95, 24, 0, 0), 1u << 19, 14},  {Ip(178, 64, 0, 0), 1u << 19, 10}, {Ip(109, 252, 0, 0), 1u << 16, 6},  // RU
    {Ip(188, 162, 0, 0), 1u << 16, 4}, {Ip(176, 59, 0, 0), 1u << 16, 4},                                    // RU
    {Ip(37, 57, 0, 0), 1u << 16, 5},   {Ip(176, 36, 0, 0), 1u << 18, 5},                                    // UA
    {Ip(178, 120, 0, 0), 1u << 19, 5},                                                                      // BY
    {Ip(2, 132, 0, 0), 1u << 18, 4},                                                                        // KZ
    {Ip(91, 64, 0, 0), 1u << 18, 6},                                                                        // DE
    {Ip(73, 0, 0, 0), 1u << 24, 10},                                                                        // US
    {Ip(86, 0, 0, 0), 1u << 21, 5},                                                                         // GB
    {Ip(90, 0, 0, 0), 1u << 22, 4},                                                                         // FR
    {Ip(83, 220, 0, 0), 1u << 13, 2},                                                                       // IT
};
// One per kRobots entry, in its order.
constexpr Network kDemoRobotNetworks[] = {
    {Ip(66, 249, 64, 0), 1u << 13, 0},  {Ip(95, 108, 128, 0), 1u << 15, 0}, {Ip(5, 255, 252, 0), 1u << 10, 0},
    {Ip(157, 55, 39, 0), 1u << 8, 0},   {Ip(217, 69, 128, 0), 1u << 12, 0}, {Ip(180, 76, 0, 0), 1u << 16, 0},
    {Ip(65, 55, 213, 0), 1u << 8, 0},   {Ip(85, 214, 0, 0), 1u << 16, 0},
};
// A few regulars come back on most days.
constexpr uint32_t kDemoRegulars = 40;
const char* const kDemoPhrases[] = {
    "скачать программу для восстановления файлов", "как восстановить удаленные файлы", "резервное копирование windows",
    "программа проверки почты", "очистка диска от мусора", "backup pro скачать бесплатно",
    "восстановление данных с флешки", "лучшая программа для резервного копирования", "ключ активации backup pro",
    "купить программу резервного копирования", "удалить временные файлы windows", "mail checker отзывы",
    "how to recover deleted files", "disk cleaner download", "best backup software for windows",
    "mail checker for gmail", "recover files from usb drive", "backup pro review",
};
const char* const kDemoSites[] = {
    "https://forum.ixbt.com/topic.cgi?id=", "https://www.softportal.com/software-", "https://vk.com/away.php?to=",
    "https://habr.com/ru/articles/", "https://www.reddit.com/r/software/comments/",
};

// 24 bytes hold the 20 decimal digits of any 64-bit value plus the terminator.
void AppendNumber(std::string& out, uint64_t v) {
  char buf[24];
  int n = std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
  out.append(buf, static_cast<size_t>(n));
}

// Only bytes of 128 and above are escaped, so ASCII text, spaces included, passes through
// unchanged; a byte 0xD0 becomes "%D0".
void AppendPercentEncoded(std::string& out, const char* text) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p >= 0x80) {
      out += '%';
      out += kHex[*p >> 4];
      out += kHex[*p & 15];
    } else {
      out += static_cast<char>(*p);
    }
  }
}

// A query value as browsers send it: spaces as "+", bytes above 127 as %XX.
void AppendQueryValue(std::string& out, const char* text) {
  for (const char* p = text; *p; ++p) {
    if (*p == ' ') {
      out += '+';
    } else {
      // Each byte goes through the escaper as its own one-byte string, which keeps multi-byte
      // characters escaped byte by byte.
      const char one[2] = {*p, 0};
      AppendPercentEncoded(out, one);
    }
  }
}

void AppendAddress(std::string& out, uint32_t a) {
  AppendNumber(out, a >> 24);
  out += '.';
  AppendNumber(out, (a >> 16) & 255);
  out += '.';
  AppendNumber(out, (a >> 8) & 255);
  out += '.';
  AppendNumber(out, a & 255);
}

}  // namespace

// The seed is scrambled before use, so seed 0 still starts from a nonzero state; gapChoices_
// allows gaps of 0 through maxGapSeconds.
LogGenerator::LogGenerator(uint64_t seed, double start, uint32_t maxGapSeconds, LogStyle style)
    : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull),
      style_(std::move(style)),
      start_(start),
      gapChoices_(maxGapSeconds + 1) {}

// A fixed start keeps the timestamps reproducible along with the rest of the output.
double LogGenerator::DefaultStart() { return util::EncodeDate(2015, 3, 1); }

uint64_t LogGenerator::Next() {
  // splitmix64: the same stream on every platform.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void LogGenerator::AppendTime(std::string& out) {
  const util::DateParts p = util::DecodeDateTime(time());
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "[%02d/%s/%04d:%02d:%02d:%02d +0300]", p.day, util::MonthAbbrevEn(p.month),
                        p.year, p.hour, p.minute, p.second);
  out.append(buf, static_cast<size_t>(n));
}

void LogGenerator::AppendDemoClient(std::string& out) {
  // Hashing client_ + 1 gives each client number the same address on every visit.
  uint64_t h = (client_ + 1) * 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  if (agent_ >= kAgentCount) {
    // A robot's address comes from the network at the same index as its agent string.
    const Network& n = kDemoRobotNetworks[agent_ - kAgentCount];
    AppendAddress(out, n.first + static_cast<uint32_t>(h % n.size));
    return;
  }
  uint32_t total = 0;
  for (const Network& n : kDemoNetworks) total += n.weight;
  // Bits 40 and up choose the network while the low bits choose the offset inside it; a pick of 20
  // skips the first network (weight 14) and lands in the second with 6 left.
  uint32_t pick = static_cast<uint32_t>((h >> 40) % total);
  for (const Network& n : kDemoNetworks) {
    if (pick < n.weight) {
      AppendAddress(out, n.first + static_cast<uint32_t>(h % n.size));
      return;
    }
    pick -= n.weight;
  }
}

void LogGenerator::AppendClient(std::string& out) {
  if (style_.demo) {
    AppendDemoClient(out);
    return;
  }
  // A client's address is a fixed function of its number.
  uint64_t h = (client_ + 1) * 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  // The two special cases cannot overlap: a number that is 11 modulo 500 is 11 modulo 50, never 7.
  if (client_ % 50 == 7) {
    out += "host-";
    AppendNumber(out, h % 100000);
    out += ".dynamic.example.net";
    return;
  }
  if (client_ % 500 == 11) {
    out += "2a02:6b8:0:";
    AppendNumber(out, h % 10000);
    out += "::1";
    return;
  }
  // The first octet stays in 1..223.
  AppendNumber(out, 1 + h % 223);
  out += '.';
  AppendNumber(out, (h >> 8) % 256);
  out += '.';
  AppendNumber(out, (h >> 16) % 256);
  out += '.';
  AppendNumber(out, (h >> 24) % 256);
}

void LogGenerator::AppendSearchPhrase(std::string& out) {
  if (style_.demo) {
    AppendQueryValue(out, kDemoPhrases[Below(std::size(kDemoPhrases))]);
    return;
  }
  const uint32_t words = 1 + Below(4);
  for (uint32_t i = 0; i < words; ++i) {
    // Alternates between "+" and "%20" as the word separator, as different clients send it.
    if (i) out += Below(2) ? "+" : "%20";
    AppendPercentEncoded(out, kWords[Below(std::size(kWords))]);
  }
}

void LogGenerator::StartVisit() {
  const uint32_t r = Below(100);
  // Demo mode sends about a quarter of visits to the kDemoRegulars lowest client numbers, so the
  // same visitors recur.
  if (style_.demo)
    client_ = r < 25 ? Below(kDemoRegulars) : Below(kClients);
  else
    client_ = r < 30 ? Below(300) : Below(kClients);  // a few busy clients, many occasional ones
  // Client numbers divisible by 7 are robots; any other client alternates between two neighbouring
  // browser agents, e.g. client 3 gets (93 or 94) % 12, agent 9 or 10.
  agent_ = client_ % 7 == 0 ? kAgentCount + client_ % kRobotCount : (client_ * 31 + Below(2)) % kAgentCount;
  // Robots make one to three hits per visit and browsers up to 25.
  hitsLeft_ = agent_ >= kAgentCount ? 1 + Below(3) : 1 + Below(25);
  page_ = Below(std::size(kPages));
  refererKind_ = agent_ >= kAgentCount ? 0 : static_cast<int>(Below(10));
  // Drawn once per visit so the first hit's referer engine or site and its number come from one
  // value.
  refererSeed_ = Next();
  firstHit_ = true;
}

void LogGenerator::AppendRequest(std::string& out) {
  // The nested choice draws the HEAD test only when POST was not chosen, so the random stream
  // depends on that order.
  out += Below(50) == 0 ? "POST " : Below(200) == 0 ? "HEAD " : "GET ";
  const uint32_t r = Below(100);
  if (agent_ >= kAgentCount && r < 20) {
    out += "/robots.txt";
  } else if (firstHit_ || r < 30) {
    page_ = Below(std::size(kPages));
    out += kPages[page_];
    const char last = out.back();
    if (last == '=') AppendNumber(out, Below(5000));
  } else if (r < 75) {
    out += Below(3) ? "/images/shot" : "/img/icons/i";
    AppendNumber(out, Below(400));
    out += Below(3) ? ".gif" : Below(2) ? ".jpg" : ".png";
  } else if (r < 85) {
    out += "/css/style.css?v=";
    AppendNumber(out, 1 + Below(9));
  } else if (r < 95) {
    out += Below(2) ? "/js/jquery.min.js" : "/js/main.js";
  } else if (r < 98) {
    out += "/files/setup-";
    AppendNumber(out, 1 + Below(4));
    out += ".exe";
  } else {
    out += "/search.php?q=";
    AppendSearchPhrase(out);
  }
  out += Below(10) ? " HTTP/1.1" : " HTTP/1.0";
}

void LogGenerator::AppendReferer(std::string& out) {
  // Robots never send a referer; later hits of a browser visit omit it one time in five.
  if (agent_ >= kAgentCount || (!firstHit_ && Below(5) == 0)) {
    out += '-';
  } else if (!firstHit_) {
    out += "http://";
    out += style_.siteHost;
    out += kPages[page_];
    // page_ * 37 gives each numbered page a stable number here, unlike the random one in the
    // request.
    if (out.back() == '=') AppendNumber(out, page_ * 37);
  } else if (refererKind_ < 4) {
    out += '-';
  } else if (refererKind_ < 8) {
    const auto& engine = kEngines[refererSeed_ % std::size(kEngines)];
    out += engine[0];
    AppendSearchPhrase(out);
    out += engine[1];
  } else if (style_.demo) {
    out += kDemoSites[refererSeed_ % std::size(kDemoSites)];
    AppendNumber(out, refererSeed_ % 100000);
  } else {
    out += kSites[refererSeed_ % std::size(kSites)];
    AppendNumber(out, refererSeed_ % 100000);
    out += ".html";
  }
}

void LogGenerator::AppendLine(std::string& out) {
  if (hitsLeft_ == 0) StartVisit();
  --hitsLeft_;
  // The destructor clears firstHit_ on every exit, including the early returns for malformed
  // lines, so only a visit's first line counts as its first hit.
  struct EndOfHit {
    bool& first;
    ~EndOfHit() { first = false; }
  } endOfHit{firstHit_};
  // The clock advances before the odd-line check, so blank and garbage lines still take time and
  // use up a hit of the visit.
  second_ += Below(gapChoices_);
  // Values 0 to 5 select the special lines handled below; every other value yields a normal line.
  const uint32_t odd = Below(1000);
  if (odd == 0) {
    out += '\n';
    return;
  }
  if (odd == 1) {
    out += "garbage line without fields ";
    AppendNumber(out, Next() % 1000000);
    out += '\n';
    return;
  }
  AppendClient(out);
  out += " - - ";
  AppendTime(out);
  out += " \"";
  if (odd == 2) {
    out += "GET /cgi-bin/test.cgi?x=\\\"><script>alert(1)</script> HTTP/1.1";
  } else if (odd == 3) {
    out += "GET /?";
    out.append(4500 + Below(2000), 'A');
    out += " HTTP/1.1";
  } else {
    AppendRequest(out);
  }
  out += "\" ";
  const uint32_t s = Below(100);
  // Cumulative thresholds on s: under 80 gives 200, then 304, 404, 301, 206, and the remaining
  // value gives 500.
  const int status = s < 80 ? 200 : s < 90 ? 304 : s < 95 ? 404 : s < 98 ? 301 : s < 99 ? 206 : 500;
  AppendNumber(out, static_cast<uint64_t>(status));
  out += ' ';
  // A 304 carries no body, so its size field is "-".
  if (status == 304) {
    out += '-';
  } else {
    AppendNumber(out, Below(4) ? 200 + Below(30000) : Below(2000000));
  }
  // The line stops after the size, with no referer or agent fields.
  if (odd == 4) {  // common log format
    out += '\n';
    return;
  }
  out += " \"";
  AppendReferer(out);
  out += "\" \"";
  out += agent_ < kAgentCount ? kAgents[agent_] : kRobots[agent_ - kAgentCount];
  // One special line ends in CRLF instead of a bare newline.
  out += odd == 5 ? "\"\r\n" : "\"\n";
}

std::string GenerateLog(uint64_t bytes, uint64_t seed) {
  LogGenerator g(seed);
  std::string out;
  // The extra room covers the last line, which may cross the target size.
  out.reserve(bytes + 8192);
  while (out.size() < bytes) g.AppendLine(out);
  return out;
}

namespace {

// Writes lines of g in blocks of about 1 MiB through a ".part" file until
// `more(bytes, lines)` says stop, then renames it to path.
template <typename More>
bool WriteLog(const std::string& path, LogGenerator& g, More more) {
  // Writing under a temporary name means path only ever appears complete.
  const std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  std::string block;
  uint64_t written = 0, lines = 0;
  bool ok = true;
  while (ok && more(written, lines)) {
    block.clear();
    // The limit is checked against the bytes written plus the block built so far, so a byte bound
    // is not overshot by a whole block.
    while (block.size() < (1u << 20) && more(written + block.size(), lines)) {
      g.AppendLine(block);
      ++lines;
    }
    ok = std::fwrite(block.data(), 1, block.size(), f) == block.size();
    written += block.size();
  }
  // The file is closed even after a failed write, and either failure makes the whole call fail.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  // A failed run removes the temporary file and leaves any existing file at path untouched.
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace

bool EnsureGeneratedLog(const std::string& path, uint64_t bytes, uint64_t seed) {
  struct stat st {};
  // An existing file at least bytes long is kept whatever its contents or seed.
  if (::stat(path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_size) >= bytes) return true;
  LogGenerator g(seed);
  return WriteLog(path, g, [bytes](uint64_t written, uint64_t) { return written < bytes; });
}

bool WriteGeneratedLog(const std::string& path, uint64_t lines, double days, uint64_t seed) {
  // Gaps of 0..maxGap seconds average maxGap / 2.
  const double seconds = days * 86400.0 * 2.0 / static_cast<double>(lines == 0 ? 1 : lines);
  // The gap is clamped to between 1 second and one day.
  const uint32_t maxGap = seconds < 1 ? 1 : seconds > 86400 ? 86400 : static_cast<uint32_t>(seconds + 0.5);
  LogGenerator g(seed, LogGenerator::DefaultStart(), maxGap);
  return WriteLog(path, g, [lines](uint64_t, uint64_t done) { return done < lines; });
}

}  // namespace vondrel::logs
