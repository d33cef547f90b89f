/*
 * Runs referers through one reused TSBX and checks the engine, host and phrase of each. The cases
 * cover percent-encoded and double-encoded phrases, the marker order, header-key fallback and the
 * go.mail, rambler, msxml and yandpage rules. Host edge cases follow, and a sweep builds one
 * referer for every row of every engine table.
 */
#include "logs/classify/referer.h"

#include <gtest/gtest.h>

#include "logs/classify/classify_tables.h"
#include "util/cp1251.h"

namespace vondrel::logs {
namespace {

struct Case {
  std::string referer;
  int32_t engine;
  std::string host;
  std::string phrase;
};

void Check(const std::vector<Case>& cases) {
  // One TSBX is reused across cases, so leftover state from an earlier case would show up as a
  // failure.
  TSBX out;
  for (const Case& c : cases) {
    RefererToSBX(c.referer, out);
    EXPECT_EQ(out.engine, c.engine) << c.referer;
    EXPECT_EQ(out.host, c.host) << c.referer;
    EXPECT_EQ(out.phrase, c.phrase) << c.referer;
  }
}

TEST(RefererToSBXTest, SearchPhrasesInTheirEncodings) {
  Check({
      {"http://www.yandex.ru/yandsearch?text=%D0%BA%D0%BE%D1%82", 9, "yandex.ru", RU("кот")},
      {"http://yandex.ru/yandsearch?text=%EA%EE%F2", 9, "yandex.ru", RU("кот")},
      {"http://yandex.ru/yandsearch?text=%25D0%259A%25D0%259E%25D0%25A2", 9, "yandex.ru", RU("кот")},
      {"http://images.google.de/imgres?q=a+b&hl=de", 0, "images.google.de", "a b"},
      {"http://www.google.com/search?q=%2520two%2520words%2520", 0, "google.com", "two words"},
      {"http://www.google.com.ua/search?q=Hello+World", 0, "google.com.ua", "hello world"},
      {"http://www.google.co.uk/search?q=x", 0, "google.co.uk", "x"},
      {"http://search.yahoo.com/search?p=%D0%AF+%C0", 1, "search.yahoo.com", RU("я а")},
      {"http://go.mail.ru/search?q=%F1%EB%EE%ED", 12, "go.mail.ru", RU("слон")},
      {"http://www.bing.com/search?q=++spaced++", 3, "bing.com", "spaced"},
  });
}

TEST(RefererToSBXTest, KeyMarkersAndHeaderKeys) {
  Check({
      // "&key" before "?key" before "=key".
      {"http://google.com/search?q=first&q=second", 0, "google.com", "second"},
      {"http://google.com/url?x=q=third", 0, "google.com", "third"},
      {"http://google.com/search?aq=no", 0, "google.com", "http://google.com/search?aq=no"},
      // The engine's header key when its row key is missing.
      {"http://www.google.com/search?as_epq=exact+words", 0, "google.com", "exact words"},
      {"http://yandex.ru/yandsearch?query=abc&x=1", 9, "yandex.ru", "abc"},
      {"http://nova.rambler.ru/search?query=q1", 8, "nova.rambler.ru", "q1"},
      // No key at all: the lower-cased referer itself.
      {"http://www.Google.com/search?HL=EN", 0, "google.com", "http://www.google.com/search?hl=en"},
  });
}

TEST(RefererToSBXTest, EngineSpecificRules) {
  Check({
      {"http://rambler.ru/srch?words=new&old_q=old", 8, "rambler.ru", "new / old"},
      {"http://rambler.ru/srch?words=new&old_q=", 8, "rambler.ru", "new"},
      {"http://search.rambler.ru/srch?words=new&old_q=old", 8, "search.rambler.ru", "new"},
      // go.mail looks only after "old_q=".
      {"http://go.mail.ru/search?old_q=def&q=abc", 12, "go.mail.ru", "abc"},
      {"http://go.mail.ru/search?q=abc&old_q=def", 12, "go.mail.ru",
       "http://go.mail.ru/search?q=abc&old_q=def"},
      // Webcrawler and Info cut the phrase at "/", not "&".
      {"http://msxml.webcrawler.com/x?web/a&b+c/1/", 25, "msxml.webcrawler.com", "a&b c"},
      {"http://msxml.info.com/x?web/d+e/1", 26, "msxml.info.com", "d e"},
      // yandpage with mostly C0..DF bytes: the phrase was KOI8-R.
      {"http://www.yandex.ru/yandpage?text=%CB%CF%D4", 9, "yandex.ru", RU("кот")},
      {"http://www.yandex.ru/yandsearch?text=%CB%CF%D4", 9, "yandex.ru", RU("лпф")},
      {"http://www.yandex.ru/yandpage?text=%CB%CF%D4abcd", 9, "yandex.ru", RU("лпф") + "abcd"},
  });
}

TEST(RefererToSBXTest, HostAndPathEdges) {
  Check({
      {"http://howto.basjes.nl/", -1, "howto.basjes.nl", ""},
      {"http://www.google.com/", 0, "google.com", ""},
      {"google.com/search?q=x", 0, "google.com", "x"},
      {"http://WWW.Google.COM/search?q=X", 0, "google.com", "x"},
      // Without a "/" after the host the host keeps its case and the path is
      // the whole text.
      {"http://www.google.com", 0, "google.com", "http://www.google.com"},
      {"http://WWW.GOOGLE.COM", -1, "WWW.GOOGLE.COM", ""},
      {"http:///path", -1, "http:///path", ""},
      {"http://www./x", -1, "http://www./x", ""},
      {"http://.google/x?q=1", -1, ".google", ""},
      {"http://localhost/x?q=1", -1, "localhost", ""},
      {"", -1, "", ""},
      {"http://search.ukr.net/?search_query=%D0%B0", 36, "search.ukr.net", RU("а")},
      {"http://www.google.evil.com/search?q=1", -1, "google.evil.com", ""},
  });
}

TEST(RefererToSBXTest, EveryRowOfEveryEngine) {
  auto engines = SearchEngines();
  ASSERT_EQ(engines.size(), 38u);
  EXPECT_EQ(engines[37].name, " ");
  TSBX out;
  int rows = 0;
  for (size_t e = 0; e < engines.size(); ++e) {
    for (const TSearchRow& row : engines[e].rows) {
      if (row.stem.empty()) break;
      ++rows;
      const bool slashCut = row.key.ends_with('/');
      // The ".ua" suffix is dropped by the stem lookup. A key ending in "/" marks a slash-cut
      // engine, so its phrase is ended by "/2" rather than "&y=2".
      const std::string referer = "http://www." + std::string(row.stem) + ".ua/find?x=1&" +
                                  std::string(row.key) + "%D0%9A%D0%BE%D1%82+%EA%F2" +
                                  (slashCut ? "/2" : "&y=2");
      RefererToSBX(referer, out);
      EXPECT_EQ(out.engine, static_cast<int32_t>(e)) << referer;
      EXPECT_EQ(out.phrase, RU("кот кт")) << referer;
    }
  }
  // The sweep expects 67 rows over the 38 engines.
  EXPECT_EQ(rows, 67);
}

}  // namespace
}  // namespace vondrel::logs
