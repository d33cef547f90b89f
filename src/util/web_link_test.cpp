/*
 * Checks which links count as web links, covering case, missing hosts, other schemes, spaces,
 * control bytes and a cp1251 host. Also checks the refusal text in English and Russian.
 */
#include "util/web_link.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::util {
namespace {

TEST(WebLink, OnlyHttpAndHttpsLinksAreOpened) {
  const struct {
    std::string link;
    bool open;
  } cases[] = {
      {"http://example.com/", true},
      {"https://example.com/search?q=a+b&x=%20", true},
      {"HTTP://EXAMPLE.COM", true},
      {"HtTpS://example.com:8080/p", true},
      {"http://user@example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/file", false},
      {"mailto:someone@example.com", false},
      {"smb://host/share", false},
      {"x-scheme-handler://run", false},
      {"/local/path", false},
      {"example.com", false},
      {"", false},
      {"http://", false},
      {"http:///etc/passwd", false},
      {"http:example.com", false},
      {" http://example.com", false},
      {"http://exa mple.com", false},
      {"http://example.com/\n", false},
      {"http://example.com/\x7F", false},
      {std::string("http://example.com/\0x", 21), false},
      {"http://\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4/", true},  // cp1251 host
  };
  // Links are printed as UTF-8 so a failing cp1251 row is readable.
  for (const auto& c : cases) EXPECT_EQ(IsWebLink(c.link), c.open) << Cp1251ToUtf8(c.link);
}

TEST(WebLink, NotOpenedTextInBothLanguages) {
  {
    ScopedLanguage lang(1);
    EXPECT_EQ(LinkNotOpenedText("file:///etc/passwd"), "Not a web link, not opened: file:///etc/passwd");
    const std::string longLink = "file:///" + std::string(500, 'a');
    // 203 is the 200 kept bytes plus the three dots added for a longer link.
    EXPECT_EQ(LinkNotOpenedText(longLink).size(), std::string("Not a web link, not opened: ").size() + 203);
    // Control bytes in the link become spaces, so the text stays on one line.
    EXPECT_EQ(LinkNotOpenedText("a\nb"), "Not a web link, not opened: a b");
  }
  // Language 0 selects the Russian wording, which is compared after conversion to UTF-8.
  ScopedLanguage lang(0);
  EXPECT_EQ(Cp1251ToUtf8(LinkNotOpenedText("javascript:x")), "Не веб-ссылка, не открыта: javascript:x");
}

}  // namespace
}  // namespace vondrel::util
