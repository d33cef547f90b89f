#include "logs/classify/file_type.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vondrel::logs {
namespace {

struct Case {
  std::string text;
  bool isExtension;
  std::string extension;
  uint8_t type;
};

TEST(StrToFileTypeTest, RequestLinesAndExtensions) {
  const std::vector<Case> cases = {
      {"GET /img/logo.gif HTTP/1.1", false, ".gif", 2},
      {"GET /index.html HTTP/1.1", false, ".html", 1},
      {"GET /INDEX.HTML HTTP/1.1", false, ".HTML", 0},    // case-sensitive
      {"GET /?a=b.html HTTP/1.1", false, "", 0},          // the query is cut first
      {"GET /a.php?x=1.gif HTTP/1.1", false, ".php", 1},
      {"GET /a.b%20c.css HTTP/1.1", false, ".b", 0},      // then at '%'
      {"GET /a b.js HTTP/1.0", false, "", 0},             // then at a space: "/a" is too short
      {"GET /dir.v2/file HTTP/1.1", false, ".v2/file", 0},
      {"GET /.htaccess HTTP/1.1", false, ".htaccess", 0},
      {"GET .js HTTP/1.1", false, "", 0},                 // no dot after the first character
      {"GET / HTTP/1.1", false, "", 0},
      {"/x.jpeg", false, ".jpeg", 2},                     // no method: nothing dropped
      {"", false, "", 0},
      {".css", true, ".css", 1},
      {".ico", true, ".ico", 2},
      {"png", true, "png", 0},
      {"", true, "", 0},
      {std::string(".gif\0", 5), true, std::string(".gif\0", 5), 0},  // length counts, not only bytes
      {".html.gif", true, ".html.gif", 0},                // longer than any listed one
      {"GET /a.jpeg.gif HTTP/1.1", false, ".gif", 2},
  };
  for (const Case& c : cases) {
    const FileTypeResult r = StrToFileType(c.text, c.isExtension);
    EXPECT_EQ(r.extension, c.extension) << c.text;
    EXPECT_EQ(r.type, c.type) << c.text;
  }
}

TEST(StrToFileTypeTest, EveryListedExtension) {
  for (const auto* list : {&PageExtensions(), &PictureExtensions()}) {
    const uint8_t want = list == &PageExtensions() ? kFileTypePage : kFileTypePicture;
    for (std::string_view ext : list->extensions) {
      EXPECT_EQ(StrToFileType(ext, true).type, want) << ext;
      EXPECT_EQ(StrToFileType("GET /f" + std::string(ext) + " HTTP/1.1", false).type, want) << ext;
    }
  }
  EXPECT_EQ(PageExtensions().extensions.size(), 10u);
  EXPECT_EQ(PictureExtensions().extensions.size(), 5u);
}

// The extension as the plain searches find it: the path after the method
// ends at the first '?', else the first '%', else the first space.
std::string_view PlainExtension(std::string_view request) {
  if (size_t p = request.find(' '); p != std::string_view::npos) request.remove_prefix(p + 1);
  size_t cut = request.find('?');
  if (cut == std::string_view::npos) cut = request.find('%');
  if (cut == std::string_view::npos) cut = request.find(' ');
  request = request.substr(0, cut);
  if (request.size() < 3) return {};
  const size_t dot = request.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return request.substr(dot);
}

// The one-pass search agrees with the plain one on every arrangement of the
// characters that matter.
TEST(StrToFileTypeTest, RequestExtensionEqualsPlainSearch) {
  std::mt19937 random(20261217);
  const std::string alphabet = "./?% agG";
  std::string request;
  for (int n = 0; n < 200000; ++n) {
    request.resize(random() % 14);
    for (char& c : request) c = alphabet[random() % alphabet.size()];
    ASSERT_EQ(StrToFileType(request, false).extension, PlainExtension(request)) << "[" << request << "]";
  }
}

}  // namespace
}  // namespace vondrel::logs
