/*
 * Exercises place filling on its own, then FillWordDocument and FillSheet on small inline parts,
 * checking the serialised XML text for repeated goods rows, escaping, line breaks, moved rows,
 * merged ranges and the page break.
 */
#include "documents/ooxml_fill.h"

#include <gtest/gtest.h>

#include "documents/places.h"

namespace vondrel::documents {
namespace {

constexpr char kWordHead[] =
    R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";

TEST(Places, KnownKeysFilledUnknownDroppedLoneSignsKept) {
  // Places from the line set are checked before the document values, so "name" takes "x"; "%gone%"
  // is removed, and a "%" that opens no known key stays.
  const Places a{{"n", "1"}, {"name", "x"}};
  const Places b{{"name", "ignored"}, {"total", "5"}};
  EXPECT_EQ(FillPlaces("%n%. %name% = %total% %gone% 10% 100%-", a, &b), "1. x = 5  10% 100%-");
  // The first "%" starts no key, so it is kept and "%n%" after it is filled.
  EXPECT_EQ(FillPlaces("%%n%", a), "%1");
  EXPECT_TRUE(HasPlace("a %n% b", "n"));
  EXPECT_FALSE(HasPlace("a %name% b", "n"));
}

TEST(FillWordDocument, GoodsRowRepeatedValuesEscapedBreaksAsBr) {
  // The title holds "&" and "<>" to show the writer escapes values; the second line's CRLF must
  // become a w:br in the same run.
  std::string xml = std::string(kWordHead) +
                    "<w:p><w:r><w:t>%title%</w:t></w:r></w:p>"
                    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>head</w:t></w:r></w:p></w:tc></w:tr>"
                    "<w:tr><w:tc><w:p><w:r><w:t>%n%</w:t></w:r></w:p></w:tc>"
                    "<w:tc><w:p><w:r><w:t>%name% (%title%)</w:t></w:r></w:p></w:tc></w:tr>"
                    "<w:tr><w:tc><w:p><w:r><w:t>%total%</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                    "</w:body></w:document>";
  DocumentPlaces p;
  p.values = {{"title", "A & <B>"}, {"total", "9"}};
  p.lines = {{{"n", "1"}, {"name", "one"}}, {{"n", "2"}, {"name", "two\r\nlines"}}};
  ASSERT_TRUE(FillWordDocument(xml, p));
  EXPECT_NE(xml.find("<w:t xml:space=\"preserve\">A &amp; &lt;B&gt;</w:t>"), std::string::npos) << xml;
  EXPECT_NE(xml.find(">one (A &amp; &lt;B&gt;)<"), std::string::npos) << xml;
  EXPECT_NE(xml.find(">two</w:t><w:br/><w:t xml:space=\"preserve\">lines (A &amp; &lt;B&gt;)<"), std::string::npos) << xml;
  // The lines keep their order and both come before the row that follows the goods row.
  EXPECT_LT(xml.find(">1<"), xml.find(">2<"));
  EXPECT_LT(xml.find(">2<"), xml.find(">9<"));
  // No "%" may be left anywhere, including the title repeated inside the line rows.
  EXPECT_EQ(xml.find('%'), std::string::npos);
}

TEST(FillWordDocument, NoLinesRemovesTheRowAndBadXmlIsLeftAlone) {
  std::string xml = std::string(kWordHead) +
                    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>%n%</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>";
  // With no lines the only row, the goods row, is removed.
  ASSERT_TRUE(FillWordDocument(xml, {}));
  EXPECT_EQ(xml.find("<w:tr"), std::string::npos);
  // An unclosed document fails to parse, and the input must stay as it was.
  std::string bad = "<w:document><w:body>";
  EXPECT_FALSE(FillWordDocument(bad, {}));
  EXPECT_EQ(bad, "<w:document><w:body>");
}

// One inline-string cell with the given reference and text.
std::string Cell(const char* ref, const char* text) {
  return std::string("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

TEST(FillSheet, RowsBelowMoveDownWithTheirMergesAndPageBreak) {
  std::string xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                    "<dimension ref=\"A1:C4\"/><sheetData>"
                    "<row r=\"1\">" + Cell("A1", "%title%") + "</row>"
                    "<row r=\"2\">" + Cell("A2", "%n%") + Cell("B2", "%name%") + "</row>"
                    "<row r=\"4\">" + Cell("B4", "%total%") + "</row>"
                    "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"B4:C4\"/></mergeCells>"
                    "<pageMargins left=\"0.4\" right=\"0.4\" top=\"0.5\" bottom=\"0.5\" header=\"0.3\" footer=\"0.3\"/>"
                    "</worksheet>";
  DocumentPlaces p;
  p.values = {{"title", "T"}, {"total", "30"}};
  for (int i = 1; i <= 3; ++i) p.lines.push_back({{"n", std::to_string(i)}, {"name", "g" + std::to_string(i)}});
  p.tallLines = {false, true, false};
  p.pageBreakBefore = 3;
  ASSERT_TRUE(FillSheet(xml, p));
  EXPECT_NE(xml.find("<c r=\"B2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">g1</t>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<row r=\"3\" ht=\"24\" customHeight=\"1\"><c r=\"A3\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<c r=\"B4\" t=\"inlineStr\"><is><t xml:space=\"preserve\">g3</t>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<row r=\"6\"><c r=\"B6\" t=\"inlineStr\"><is><t xml:space=\"preserve\">30</t>"), std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<mergeCell ref=\"B6:C6\""), std::string::npos) << xml;
  const size_t breaks = xml.find("<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"3\" max=\"16383\" man=\"1\"");
  ASSERT_NE(breaks, std::string::npos) << xml;
  EXPECT_LT(xml.find("<pageMargins"), breaks);
  EXPECT_EQ(xml.find("dimension"), std::string::npos);
  EXPECT_EQ(xml.find('%'), std::string::npos);
}

}  // namespace
}  // namespace vondrel::documents
