/*
 * Checks the order-import helpers one by one: name and address normalisation, the letter codes of
 * a source, the two date readers, the lenient number readers, export-line splitting and CR LF
 * conversion. It also checks an OrderParser built over BuiltInOrderSources, which recognises an
 * export header, reads export lines and reads notification mails into its code-indexed dictionary.
 * Each parser test builds its own definitions and parser, so no state carries from one test to the
 * next.
 */
#include "book/order_import/order_parse.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"
#include "util/dates.h"

namespace vondrel::book {
namespace {

TEST(OrderParse, NameNormalisationSpacesCommaAndCapitals) {
  // Runs of spaces collapse to one and a space follows the comma. Words before the comma get a
  // capital first letter and lower-case rest, while the part after the comma comes out all
  // lower-case.
  EXPECT_EQ(NameNormal("  jOHN   ronald,TOLKIEN"), "John Ronald, tolkien");
  EXPECT_EQ(AddressNormal("  12  Elm   St,Apt 4"), "12 Elm St, Apt 4");
  // The round trip through windows-1251 shows that the capital rule works on single-byte Cyrillic
  // letters as well.
  EXPECT_EQ(util::Cp1251ToUtf8(NameNormal(util::Utf8ToCp1251("  иВАН   пЕТРОВ"))), "Иван Петров");
}

TEST(OrderParse, RegNowLetterCodes) {
  const struct {
    const char* text;
    int source, what;
    const char* full;
  } cases[] = {
      {"U", 3, 1, ""},          {"C", 3, 1, "Credit"},        {"L", 3, 1, "PayPal"},
      {"M", 3, 1, "Postal Mail"}, {"Z", 3, 1, "Z"},           {"I", 3, 2, "Billing Page"},
      {"X", 3, 2, "Canceled"},  {"W", 3, 2, "Awaiting Payment"}, {"U", 4, 1, "U"},
      {"CC", 3, 1, "CC"},       {"", 3, 2, ""},
  };
  // Source 3 maps "what" 1 to payment methods and "what" 2 to statuses, and its "U" means empty.
  // Source 4, unknown letters and two-letter codes return the text unchanged, and an empty code
  // stays empty.
  for (const auto& c : cases) EXPECT_EQ(SToFull(c.text, c.source, c.what), c.full) << c.text << " " << c.what;
}

TEST(OrderParse, DatesOfMailsAndOfExportLines) {
  // The expected value is built with EncodeDateTime, so both sides use the same double encoding of
  // date and time.
  const double wednesday = util::EncodeDateTime(2008, 1, 2, 15, 4, 5);
  EXPECT_DOUBLE_EQ(ReadLongDate("Wed Jan 02 15:04:05 2008"), wednesday);
  // Each reader accepts only its own format, so a long date gives 0 from the slash reader.
  EXPECT_EQ(ReadSlashDate("Wed Jan 02 15:04:05 2008"), 0);
  EXPECT_DOUBLE_EQ(ReadSlashDate("01/31/2008"), util::EncodeDate(2008, 1, 31));
  // The inputs are truncated, an unknown month, Feb 30, hour 25, a non-digit year, month 13, day
  // 32, single-digit month and day, and letters. Both readers return 0 for every one.
  for (const char* bad : {"", "Wed Jan 02", "Wed Foo 02 15:04:05 2008", "Wed Feb 30 15:04:05 2008",
                          "Wed Jan 02 25:04:05 2008", "Wed Jan 02 15:04:05 20x8", "13/01/2008", "01/32/2008",
                          "1/2/2008", "ab/cd/efgh"}) {
    EXPECT_EQ(ReadLongDate(bad), 0) << bad;
    EXPECT_EQ(ReadSlashDate(bad), 0) << bad;
  }
}

// Worked case "$45.00 (75%)": NumberIn keeps reading digits past the bracket and gives 45.0075,
// while FirstNumber stops after "45.00" and gives 45.
TEST(OrderParse, NumbersAreReadLeniently) {
  const struct {
    const char* text;
    float in, first;
  } cases[] = {
      {"$59.90", 59.9f, 59.9f},          {"USD 1,234.50", 1234.5f, 1234.5f}, {"$45.00 (75%)", 45.0075f, 45.0f},
      {"", 0, 0},                        {"n/a", 0, 0},                      {"12.", 12, 12},
      {"-3.5 refund", -3.5f, -3.5f},     {"...", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(NumberIn(c.text), c.in) << c.text;
    EXPECT_FLOAT_EQ(FirstNumber(c.text), c.first) << c.text;
  }
  // The end position is the index just past the digits: in " 2 pcs" the digit is at 1, so end is
  // 2. Text with no digits sets end to npos.
  size_t end = 0;
  EXPECT_EQ(FirstWholeNumber(" 2 pcs", &end), 2);
  EXPECT_EQ(end, 2u);
  EXPECT_EQ(FirstWholeNumber("none", &end), 0);
  EXPECT_EQ(end, std::string_view::npos);
  // A digit run beyond the int range clamps to INT32_MAX; the end pointer is optional.
  EXPECT_EQ(FirstWholeNumber("99999999999999"), INT32_MAX);
}

TEST(OrderParse, ExportLinesSplitAtBarsAndAtCommaQuote) {
  const struct {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"a|b|c", {"a", "b", "c"}},
      {"a|b|", {"a", "b"}},
      {"a||b", {"a", "", "b"}},
      {"\"a\",\"b, c\",\"d\"", {"\"a\"", "\"b, c\"", "\"d\""}},
      {"a,b", {"a,b"}},
      {"", {}},
      {"|", {""}},
  };
  // Bars split fields, a trailing bar adds none and "a||b" keeps the empty middle field. Without
  // bars, only a comma between quotes splits, and the quotes stay on the fields. An empty line
  // gives no field and a lone bar gives one empty field.
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (std::string_view f : SplitExportLine(c.line)) got.emplace_back(f);
    EXPECT_EQ(got, c.fields) << c.line;
  }
}

TEST(OrderParse, HeaderIsRecognisedOnlyWhenEveryColumnIsAKey) {
  const OrderSourceDefs defs = BuiltInOrderSources();
  OrderParser p(defs);
  // The header matches a source only if every column is one of its keys. One unknown column gives
  // 0 and leaves mappingSource at 0.
  EXPECT_EQ(p.GetUD("orderid|fname|lname|email|bogus", true, true), 0);
  EXPECT_EQ(p.mappingSource(), 0);
  EXPECT_EQ(p.GetUD("\"Order ID\",\"Customer Name\",\"E-Mail\"", true, true), 4);
  EXPECT_EQ(p.GetUD("orderid|fname|lname|email", true, true), 3);
  EXPECT_EQ(p.firstColumnKey(), "orderid");
  // Fields follow the header columns and columns past the header are ignored. The name slot is
  // built from the normalised first and last names, and an empty line returns false.
  EXPECT_TRUE(p.ParseLine("77|  aNNA |smith|a@b.example|extra field", 3));
  EXPECT_EQ(p[kCodeOrderNumber], "77");
  EXPECT_EQ(p[kCodeName], "Anna Smith");
  EXPECT_EQ(p[kCodeEmail], "a@b.example");
  EXPECT_FALSE(p.ParseLine("", 3));
}

TEST(OrderParse, RegNowAffiliateNameWithIdentifierInParentheses) {
  const OrderSourceDefs defs = BuiltInOrderSources();
  OrderParser p(defs);
  // The affiliate text splits into the trimmed name before the parenthesis and the identifier
  // inside it. "Link Location: Unknown" fills code 21 (kCodeReferrer) and comes out empty, while
  // "Referrer:" fills code 19.
  p.ParseMail("Affiliate:  Good Deals  (aff-12)\r\nReferrer: Unknown\r\nLink Location: Unknown\r\n", 3);
  EXPECT_EQ(p[kCodeAffiliate], "Good Deals");
  EXPECT_EQ(p[kCodeAffiliateId], "aff-12");
  EXPECT_EQ(p[kCodeReferrer], "");
  EXPECT_EQ(p[19], "Unknown");  // ordered through keeps its text
}

TEST(OrderParse, RegSoftAddressLinesJoinOnlyWhenSet) {
  const OrderSourceDefs defs = BuiltInOrderSources();
  OrderParser p(defs);
  // Address parts join into code 4 with single spaces, and blank parts are skipped.
  p.ParseMail("Order ID: 1\r\nAddress1: 5 Canal St\r\nAddress2: \r\nAddress3:\r\n", 4);
  EXPECT_EQ(p[kCodeAddress], "5 Canal St");
  p.ParseMail("Order ID: 1\r\nAddress1: 5 Canal St\r\nAddress2: \r\nAddress3: Floor 2\r\n", 4);
  EXPECT_EQ(p[kCodeAddress], "5 Canal St Floor 2");
}

TEST(OrderParse, ValuesAreCutAtTheLimit) {
  const OrderSourceDefs defs = BuiltInOrderSources();
  OrderParser p(defs);
  const std::string longName(50000, 'x');
  // Each 50,000-character value is cut to kMaxParsedText. The second value has no line end and
  // runs to the end of the text.
  p.ParseMail("First Name: " + longName + "\r\nRegNow OrderID: " + longName, 3);
  EXPECT_EQ(p[kCodeFirstName].size(), kMaxParsedText);
  EXPECT_EQ(p[kCodeOrderNumber].size(), kMaxParsedText);
  EXPECT_LE(p[kCodeName].size(), kMaxParsedText);
}

TEST(OrderParse, LineEndsBecomeCrLf) {
  // Bare LF becomes CR LF, existing CR LF is kept and empty input stays empty.
  EXPECT_EQ(CrLfLines("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(CrLfLines(""), "");
}

}  // namespace
}  // namespace vondrel::book
