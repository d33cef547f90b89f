/*
 * Checks HtmlToText against a table of inputs and the exact text expected: tags dropped, head,
 * style, script and comment contents skipped, runs of spaces and line breaks collapsed, named and
 * numeric references decoded into UTF-8, Windows-1251, KOI8-R or ISO-8859-1, zero, surrogate and
 * too-large references as "?", and input cut off inside a tag, comment, reference or style block.
 */
#include "mail/html_text.h"

#include <gtest/gtest.h>

#include "util/charsets.h"
#include "util/cp1251.h"

namespace vondrel::mail {
namespace {

using util::kCharsetIso88591;
using util::kCharsetKoi8r;
using util::kCharsetUtf8;
using util::kCharsetWindows1251;

TEST(HtmlToText, Table) {
  struct Case {
    const char* html;
    int charset;
    std::string text;
  };
  const Case cases[] = {
      {"<p>Hello,<br>world</p>", kCharsetUtf8, "Hello,\nworld"},
      {"<html><head><title>T</title><style>p{x}</style></head><body>a  \n  b</body></html>", kCharsetUtf8, "a b"},
      {"<script>alert(1)</script>x<!-- hidden -->y", kCharsetUtf8, "xy"},
      {"a &lt;b&gt; &amp; &quot;c&quot;&nbsp;d", kCharsetUtf8, "a <b> & \"c\" d"},
      {"&#65;&#x42;&unknown; & x", kCharsetUtf8, "AB&unknown; & x"},
      {"&#1040;", kCharsetUtf8, "\xD0\x90"},
      {"&#1040;", kCharsetWindows1251, "\xC0"},
      {"&#1040;", kCharsetKoi8r, "\xE1"},
      {"&#233;&#1040;", kCharsetIso88591, "\xE9?"},
      {"&#0;&#xD800;&#99999999;", kCharsetUtf8, "???"},
      {"<table><tr><td>1</td><td>2</td></tr></table>", kCharsetUtf8, "1 2"},
      // Cut anywhere: never more than what is there, never a crash.
      {"text<b", kCharsetUtf8, "text"},
      {"x<!-- never closed", kCharsetUtf8, "x"},
      {"x&#", kCharsetUtf8, "x&#"},
      {"<style>never closed", kCharsetUtf8, ""},
  };
  // The HTML is streamed into the failure message so that a failing row names its own input.
  for (const Case& c : cases) EXPECT_EQ(HtmlToText(c.html, c.charset), c.text) << c.html;
}

}  // namespace
}  // namespace vondrel::mail
