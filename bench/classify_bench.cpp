// Classification cost per log line: RefererToSBX plus the user-agent match,
// over the lines of a generated log (parsed once, before timing) and over a
// small fixed mix of referers and user agents.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "logs/parse/log_generator.h"
#include "logs/parse/line_parser.h"
#include "logs/classify/referer.h"
#include "logs/classify/user_agent.h"

using namespace vondrel::logs;

namespace {

// Most referers of a small site are its own pages, empty, or other sites;
// a minority come from search engines with encoded phrases.
const std::vector<std::string>& Referers() {
  // Built on the first call and kept for the process, so the timed loops only index into it; the
  // three empty strings weight the mix toward lines with no referer.
  static const std::vector<std::string> r = {
      "",
      "",
      "",
      "http://www.example.com/",
      "http://www.example.com/products/index.html",
      "http://www.example.com/download.html?id=17",
      "http://example.com/news/2009/10/item.php?id=3",
      "http://forum.softportal.com/thread/12345-some-topic-about-things/page-2",
      "http://www.download.com/Example-Tool/3000-2094_4-10000000.html",
      "http://howto.basjes.nl/linux/doing-pxe-without-dhcp-control",
      "http://www.google.com/search?hl=en&q=log+analyzer+windows&btnG=Search",
      "http://www.google.ru/search?hl=ru&q=%D0%B0%D0%BD%D0%B0%D0%BB%D0%B8%D0%B7%D0%B0%D1%82%D0%BE%D1%80+%D0%BB%D0%BE%D0%B3%D0%BE%D0%B2&lr=",
      "http://www.google.com.ua/url?sa=t&source=web&ct=res&cd=1&url=http%3A%2F%2Fwww.example.com%2F&q=example+tool",
      "http://yandex.ru/yandsearch?text=%D1%81%D0%BA%D0%B0%D1%87%D0%B0%D1%82%D1%8C+%D0%BF%D1%80%D0%BE%D0%B3%D1%80%D0%B0%D0%BC%D0%BC%D1%83&lr=213",
      "http://www.yandex.ru/yandsearch?text=%EF%F0%EE%E3%F0%E0%EC%EC%E0&stype=www",
      "http://search.yahoo.com/search?p=web+log+analyzer&fr=yfp-t-501",
      "http://go.mail.ru/search?q=%EB%EE%E3+%E0%ED%E0%EB%E8%E7&rch=e",
      "http://nova.rambler.ru/search?query=%D0%BB%D0%BE%D0%B3&old_q=log",
      "http://www.bing.com/search?q=apache+log+viewer&form=QBLH",
      "http://images.google.de/imgres?imgurl=http://www.example.com/a.png&q=a+b&hl=de",
  };
  return r;
}

// Fourteen agents against twenty referers, so BM_ClassifyLine pairs them differently on each pass
// and the pairing repeats only every 140 iterations.
const std::vector<std::string>& UserAgents() {
  static const std::vector<std::string> u = {
      "Mozilla/5.0 (Windows; U; Windows NT 5.1; ru; rv:1.9.1.3) Gecko/20090824 Firefox/3.5.3",
      "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)",
      "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0; SLCC1; .NET CLR 2.0.50727; Media Center PC 5.0)",
      "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0; SLCC2; .NET CLR 3.5.30729)",
      "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/534.30 (KHTML, like Gecko) Chrome/12.0.742.112 Safari/534.30",
      "Opera/9.80 (Windows NT 5.1; U; ru) Presto/2.2.15 Version/10.00",
      "Mozilla/5.0 (Macintosh; U; Intel Mac OS X 10_6_2; en-us) AppleWebKit/531.21.8 (KHTML, like Gecko) Version/4.0.4 Safari/531.21.10",
      "Mozilla/5.0 (X11; U; Linux i686; en-US; rv:1.9.0.14) Gecko/2009090216 Ubuntu/9.04 (jaunty) Firefox/3.0.14",
      "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
      "Mozilla/5.0 (compatible; YandexBot/3.0; +http://yandex.com/bots)",
      "Mozilla/5.0 (compatible; Yahoo! Slurp; http://help.yahoo.com/help/us/ysearch/slurp)",
      "msnbot/2.0b (+http://search.msn.com/msnbot.htm)",
      "Mozilla/5.0 (iPhone; U; CPU iPhone OS 3_1_2 like Mac OS X; en-us) AppleWebKit/528.18 (KHTML, like Gecko) Version/4.0 Mobile/7D11 Safari/528.16",
      "Wget/1.11.4",
  };
  return u;
}

// Owns copies of both fields, so the timed loop reads only these strings and not the parser's
// buffers.
struct Line {
  std::string referer;
  std::string userAgent;  // without the closing quote, as a visitor keeps it
};

const std::vector<Line>& GeneratedLines() {
  // The immediately invoked lambda runs once, on the first call, which BM_ClassifyGeneratedLog
  // makes before its timed loop, so generating and parsing the log are never timed.
  static const std::vector<Line> lines = [] {
    std::vector<Line> out;
    // 8 << 20 is 8,388,608.
    const std::string log = vondrel::logs::GenerateLog(8 << 20, 7);
    TLogFile f;
    f.OpenMemory(log);
    uint64_t processed = 0;
    // Stops at the end of the input or as soon as ReadLogLine reports a line it could not read.
    while (!f.atEnd && ReadLogLine(f, processed)) {
      std::string_view ua = f.current.userAgent;
      // Drops the last character, the closing quote; the emptiness check keeps remove_suffix from
      // being called on an empty view.
      if (!ua.empty()) ua.remove_suffix(1);
      out.push_back({f.current.referer, std::string(ua)});
    }
    return out;
  }();
  return lines;
}

// Cycles through the parsed lines in log order, one line per iteration.
void BM_ClassifyGeneratedLog(benchmark::State& state) {
  const auto& lines = GeneratedLines();
  TSBX out;
  size_t i = 0;
  for (auto _ : state) {
    const Line& line = lines[i];
    // Wraps to the first line after the last; the loop needs at least one parsed line, since
    // lines[0] is read on the first iteration.
    if (++i == lines.size()) i = 0;
    RefererToSBX(line.referer, out);
    // Marks the engine field as used, so the compiler keeps the referer classification in the
    // timed loop.
    benchmark::DoNotOptimize(out.engine);
    benchmark::DoNotOptimize(MatchUserAgent(line.userAgent));
  }
  // One item is one classified line, so the items-per-second rate is lines per second.
  state.SetItemsProcessed(state.iterations());
  // Reports how many distinct lines the cycle goes through.
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_ClassifyGeneratedLog);

void BM_ClassifyLine(benchmark::State& state) {
  const auto& refs = Referers();
  const auto& uas = UserAgents();
  TSBX out;
  size_t i = 0;
  for (auto _ : state) {
    // Both tables are indexed by the same counter; for example, i = 25 pairs referer 5 with agent
    // 11.
    RefererToSBX(refs[i % refs.size()], out);
    benchmark::DoNotOptimize(out.engine);
    benchmark::DoNotOptimize(MatchUserAgent(uas[i % uas.size()]));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassifyLine);

// Times the referer half alone over the same twenty referers.
void BM_RefererToSBX(benchmark::State& state) {
  const auto& refs = Referers();
  TSBX out;
  size_t i = 0;
  for (auto _ : state) {
    RefererToSBX(refs[i++ % refs.size()], out);
    benchmark::DoNotOptimize(out.engine);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefererToSBX);

// Times the agent half alone; the result is marked as used so the call is not dropped.
void BM_MatchUserAgent(benchmark::State& state) {
  const auto& uas = UserAgents();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(MatchUserAgent(uas[i++ % uas.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchUserAgent);

// The plain scan in table order, for comparison: three tables, one find per row.
void BM_MatchUserAgentLinear(benchmark::State& state) {
  const auto& uas = UserAgents();
  size_t i = 0;
  for (auto _ : state) {
    const std::string_view ua = uas[i++ % uas.size()];
    // One slot per table; a slot stays -1 when no row's key occurs in the agent.
    int found[3] = {-1, -1, -1};
    for (int t = 0; t < kUserAgentTableCount; ++t) {
      // Walks the tables in the order of their enum values, 0 up to kUserAgentTableCount - 1.
      const auto& rows = UserAgentRows(static_cast<UserAgentTable>(t)).rows;
      for (size_t r = 0; r < rows.size(); ++r) {
        if (ua.find(rows[r].key) != std::string_view::npos) {
          found[t] = static_cast<int>(r);
          // The first matching row in table order wins for that table, and the scan moves on to
          // the next table.
          break;
        }
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchUserAgentLinear);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
