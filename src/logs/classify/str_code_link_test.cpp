#include "logs/classify/str_code_link.h"

#include <gtest/gtest.h>

#include <random>

#include "util/charsets.h"
#include "util/cp1251.h"

namespace vondrel::logs {
namespace {

struct Case {
  std::string in;
  std::string want;
};

TEST(StrCodeLinkTest, DecodesEscapesAndCyrillic) {
  const std::vector<Case> cases = {
      {"a+b", "a b"},
      {"%41%62c", "Abc"},
      {"%2B", " "},                          // a decoded '+' is a space too
      {"%2520", " "},                        // doubly encoded
      {"%252B", " "},
      {"%25252541", "A"},                    // four passes
      {"\\x41\\x42", "AB"},
      {"\\x4", "\\x4"},                      // needs three characters after the backslash
      {"\\X41", "\\X41"},
      {"%4", "%4"},                          // needs two characters after '%'
      {"%zz%", "%zz%"},
      {"%%41", "%A"},                        // bad escape copies '%' and goes on after it
      {"%D0%BA%D0%BE%D1%82", RU("кот")},     // UTF-8
      {"%EA%EE%F2", RU("кот")},              // windows-1251 passes through
      {"%25D0%25BA%25D0%25BE%25D1%2582", RU("кот")},
      {"%D0%81%D1%91", RU("Ёё")},
      {"%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82+%D0%AF", RU("Привет Я")},
      {"%D0%80", "\xD0\x80"},                // not one of the 66 letters
      {"%C3%A9", "\xC3\xA9"},                // Latin UTF-8 is left alone
      {"%D0", "\xD0"},
      {"%D0%41", "\xD0" "A"},
      {"", ""},
  };
  std::string out = "stale";
  for (const Case& c : cases) {
    StrCodeLink(c.in, out);
    EXPECT_EQ(out, c.want) << c.in;
    EXPECT_EQ(StrCodeLink(c.in), c.want) << c.in;
  }
}

TEST(StrCodeLinkTest, Cp1251BytesThatFormUtf8PairsAreRecoded) {
  // "Рё" in windows-1251 is D0 B8, the UTF-8 form of "и".
  EXPECT_EQ(StrCodeLink("%D0%B8"), RU("и"));
}

TEST(StrCodeLinkTest, InPlaceRecodingMatchesCharsetRecoding) {
  std::mt19937 rng(7);
  const unsigned char alphabet[] = {0xD0, 0xD1, 0x80, 0x81, 0x90, 0x91, 0xAF, 0xB0, 0xBF, 0xC0, 'a', ' '};
  std::string s;
  for (int i = 0; i < 5000; ++i) {
    s.clear();
    for (int n = static_cast<int>(rng() % 16); n > 0; --n) {
      s.push_back(static_cast<char>(alphabet[rng() % sizeof alphabet]));
    }
    std::string inPlace = s;
    Utf8CyrillicToCp1251(inPlace);
    ASSERT_EQ(inPlace, util::StrCode(s, util::kCharsetUtf8, util::kCharsetWindows1251));
  }
}
}  // namespace
}  // namespace vondrel::logs
