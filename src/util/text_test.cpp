/*
 * Table-driven tests for the text helpers: each row holds an input and the expected result of
 * every function it feeds, and a failing row prints its input. The decimal separator is set inside
 * the tests that need it, and cp1251 round trips exercise the Cyrillic case mapping.
 */
#include "util/text.h"

#include <gtest/gtest.h>

#include <string>

#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::util {
namespace {

// One row serves both parsers; one and two differ only where the start marker is empty.
struct ParseCase {
  std::string text, start, end;
  bool trim;
  std::string one, two;  // ParseString, ParseString2
};

// The rows cover missing markers, first occurrences, an end marker that occurs only before the
// start, empty markers, and trimming with DeleteSEChar.
TEST(Text, ParseStringAndParseString2) {
  const ParseCase cases[] = {
      {"abc<b>xyz</b>rest", "<b>", "</b>", false, "xyz", "xyz"},
      {"abc<b>xyz", "<b>", "</b>", false, "xyz", "xyz"},           // end marker missing: not cut
      {"abc", "<b>", "</b>", false, "", ""},                         // start marker missing
      {"a=1;a=2;", "a=", ";", false, "1", "1"},                      // first occurrences
      {"x;a=1;", "a=", ";", false, "1", "1"},                        // end searched after the start
      {"abc;def", "", ";", false, "", "abc"},                        // empty start marker
      {"k=v;w", "k=", "", false, "v;w", "v;w"},                      // empty end marker
      {"whole", "", "", false, "", "whole"},
      {"Name: , Ivanov.\r\nNext", "Name:", "\n", true, "Ivanov", "Ivanov"},
      {"Name: , Ivanov.\r\nNext", "Name:", "\n", false, " , Ivanov.\r", " , Ivanov.\r"},
      {"", "a", "b", false, "", ""},
      {"ab", "ab", "x", false, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseString(c.text, c.start, c.end, c.trim), c.one) << c.text << " | " << c.start;
    EXPECT_EQ(ParseString2(c.text, c.start, c.end, c.trim), c.two) << c.text << " | " << c.start;
  }
}

TEST(Text, ParseNumbers) {
  // With ',' as the separator, ParseNumber with true turns every '.' into ','.
  ScopedDecimalSeparator sep(',');
  const struct {
    std::string text, plain, system, leading, digits;  // ParseNumber(false), ParseNumber(true), S, 2
  } cases[] = {
      {"Tel: +7 (495) 123-45-67", "+7495123-45-67", "+7495123-45-67", "", "74951234567"},
      {"Price 1.234,50 rub.", "1.234,50.", "1,234,50,", "", "123450"},
      {"12.5kg 3", "12.53", "12,53", "12.5", "1253"},
      {"-3,5 x 7", "-3,57", "-3,57", "-3,5", "357"},
      {"abc12", "12", "12", "", "12"},
      {"", "", "", "", ""},
      {"+-.,", "+-.,", "+-,,", "+-.,", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumber(c.text, false), c.plain) << c.text;
    EXPECT_EQ(ParseNumber(c.text, true), c.system) << c.text;
    EXPECT_EQ(ParseNumberS(c.text), c.leading) << c.text;
    EXPECT_EQ(ParseNumber2(c.text), c.digits) << c.text;
  }
  // Switching to '.' checks that the mapping follows the current separator rather than a fixed
  // one.
  ScopedDecimalSeparator point('.');
  EXPECT_EQ(ParseNumber("1,5", true), "1.5");
}

// The rows check which bytes are fillers: codes up to 13 are, while code 14, cp1251 letters and
// the no-break space 0xA0 are not, and ':' is removed only at the start.
TEST(Text, DeleteSEChar) {
  const struct {
    std::string text, result;
  } cases[] = {
      {" ,Ivanov, . ", "Ivanov"},
      {": x:", "x:"},  // ':' goes at the start only
      {"\"quoted\"", "quoted"},
      {"\r\n\tabc\r\n", "abc"},
      {std::string("\0\x01" "abc\x0D", 5), "abc"},
      {"\x0E" "abc\x0E", "\x0E" "abc\x0E"},  // code 14 is no filler
      {"", ""},
      {",.: \"", ""},
      {"a:", "a:"},
      {"a, b.", "a, b"},
      {"\xC0\xE1\xE2.", "\xC0\xE1\xE2"},  // cp1251 letters are kept
      {"\xA0x\xA0", "\xA0x\xA0"},        // no-break space is not a blank
  };
  for (const auto& c : cases) EXPECT_EQ(DeleteSEChar(c.text), c.result) << c.text;
}

// Among control bytes only codes up to 13 are replaced, so 0x0E and 0x1F survive, and cp1251
// letters are left as they are.
TEST(Text, DeleteFileChar) {
  const struct {
    std::string text, result;
  } cases[] = {
      {"a/b:c?.txt", "a_b_c_.txt"},
      {"\"\\*/:<>?|", "_________"},
      {"\x01\x0D\x0E\x1F", "__\x0E\x1F"},
      {std::string("a\0b", 3), "a_b"},
      {"\xCF\xF0\xE8 1.doc", "\xCF\xF0\xE8 1.doc"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DeleteFileChar(c.text), c.result) << c.text;
}

// Inputs are UTF-8 literals converted to cp1251 and back, so the Cyrillic case mapping is
// exercised, including the letter Ё.
TEST(Text, NormalizeName) {
  const struct {
    const char* utf8;
    bool capitalise;
    const char* result;
  } cases[] = {
      {"  иВАНОВ  пётр,сидор", true, "Иванов Пётр, сидор"},  // no capital after an inserted space
      {"  ivanov  petr,sidor ", false, "ivanov petr, sidor "},
      {"abc   ", false, "abc "},  // a single trailing space stays
      {"ООО \"ромашка\"", true, "Ооо \"ромашка\""},
      {"JOHN   SMITH", true, "John Smith"},
      {"JOHN   SMITH", false, "JOHN SMITH"},
      {"a,, b", false, "a, , b"},
      {"a, b", false, "a, b"},
      {"", true, ""},
      {"   ", true, ""},
      {"ёлка", true, "Ёлка"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cp1251ToUtf8(NormalizeName(Utf8ToCp1251(c.utf8), c.capitalise)), c.result) << c.utf8;
}

// The rows show that the separator appears only between parts that are not empty, that suffix
// follows each appended part, and that third is added only together with fourth and after it.
TEST(Text, SetStrJoinsTheNonEmptyParts) {
  const struct {
    std::string first, second, separator, suffix, third, fourth, result;
  } cases[] = {
      {"", "b", ", ", "", "", "", "b"},
      {"a", "b", ", ", "", "", "", "a, b"},
      {"a", "", ", ", "", "", "", "a"},
      {"", "", ", ", "", "", "", ""},
      {"a", "b", ", ", ";", "", "", "a, b;"},
      {"", "b", ", ", ";", "", "", "b;"},
      {"a", "b", ", ", "", "t", "f", "a, b, f, t"},
      {"a", "b", ", ", "", "t", "", "a, b"},  // third only together with fourth
      {"a", "", "-", "", "", "f", "a-f"},
      {"", "", "-", "!", "t", "f", "f!-t!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SetStr(c.first, c.second, c.separator, c.suffix, c.third, c.fourth), c.result)
        << c.first << "|" << c.second << "|" << c.third << "|" << c.fourth;
  // The default suffix, third and fourth are empty, so the three-argument call joins just two
  // parts.
  EXPECT_EQ(SetStr("Moscow", "Tverskaya 1", ", "), "Moscow, Tverskaya 1");
}

TEST(Text, SetStr2) {
  EXPECT_EQ(SetStr2("a", "b"), "a");
  EXPECT_EQ(SetStr2("", "b"), "b");
  EXPECT_EQ(SetStr2("", ""), "");
  EXPECT_EQ(SetStr2("a", ""), "a");
}

// Packs red into the low byte, matching the 0x00BBGGRR colour layout.
int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Each commented row traces the steps: add 120 capped at 255, take the weighted brightness y, move
// half way to y, then subtract the excess over 200. (200,250,200) lightens to white, whose y is
// 255, so it also ends at 200 in each channel.
TEST(Text, AddLightFollowsItsSteps) {
  const struct {
    int32_t colour, light;
  } cases[] = {
      // Red: lightened (255, 120, 120), y 160, half way (207, 140, 140), 7 over 200.
      {Rgb(255, 0, 0), Rgb(200, 133, 133)},
      // White: y 255, 55 over 200.
      {Rgb(255, 255, 255), Rgb(200, 200, 200)},
      {Rgb(0, 0, 0), Rgb(120, 120, 120)},
      // Blue: (120, 120, 255), y 147, (133, 133, 201), 1 over 200.
      {Rgb(0, 0, 255), Rgb(132, 132, 200)},
      // Green: (120, 255, 120), y 187, (153, 221, 153), 21 over 200.
      {Rgb(0, 255, 0), Rgb(132, 200, 132)},
      {Rgb(200, 250, 200), Rgb(200, 200, 200)},
      // (10, 20, 30): (130, 140, 150), y 139, (134, 139, 144).
      {Rgb(10, 20, 30), Rgb(134, 139, 144)},
      {static_cast<int32_t>(0xFF000000u | 0x0000FF), Rgb(200, 133, 133)},  // the high byte is ignored
  };
  // std::hex prints the failing colour in its packed form.
  for (const auto& c : cases) EXPECT_EQ(AddLight(c.colour), c.light) << std::hex << c.colour;
}

}  // namespace
}  // namespace vondrel::util
