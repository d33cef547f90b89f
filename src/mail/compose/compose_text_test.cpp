/*
 * Table-driven tests of the compose text helpers. Each case feeds one input and compares the exact
 * output, including the CR LF line joins. The cases cover wrapping, separators, the quote marking
 * and reply subjects. The last test checks that header text with a break is detected.
 */
#include "mail/compose/compose_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vondrel::mail {
namespace {

TEST(StringToPage, WrapsAtTheLastSpaceAndKeepsQuotedLines) {
  struct Case {
    const char* text;
    const char* separator;
    int width;
    const char* want;
  } cases[] = {
      {"aaa bbb ccc", "", 7, "aaa bbb\r\nccc"},
      {"aaa bbb ccc ddd", "", 8, "aaa bbb\r\nccc ddd"},
      {"abcdefghij", "", 4, "abcdefghij"},               // no space: never broken
      {"> aaa bbb ccc", "", 4, "> aaa bbb ccc"},         // quoted lines stay whole
      {"a\nb\rc\r\nd\n\re", "", 0, "a\r\nb\r\nc\r\nd\r\ne"},  // each pair one break
      {"a\n\nb", "", 0, "a\r\n\r\nb"},                   // equal pair: two breaks
      {"aaa bbb--------x y z", "--------", 4, "aaa\r\nbbb\r\n--------x y z"},
      {"", "", 0, ""},
  };
  // The input text is streamed into the failure message, so a failing row names itself.
  for (const Case& c : cases) EXPECT_EQ(StringToPage(c.text, c.separator, c.width), c.want) << c.text;
  // Width 0 is 72: a 73-character line of words breaks once.
  const std::string line = std::string(40, 'a') + " " + std::string(32, 'b');
  // The line is 73 characters with its only space at 40. At i=72 the count reaches 73 > 72, so the
  // break falls at 40.
  EXPECT_EQ(StringToPage(line, "", 0), line.substr(0, 40) + "\r\n" + std::string(32, 'b'));
}

TEST(AddOverquoting, MarksEveryLineButEmptyOnes) {
  // The empty middle line gets no ">".
  EXPECT_EQ(AddOverquoting("one\r\n\r\ntwo"), ">one\r\n\r\n>two");
  EXPECT_EQ(AddOverquoting(""), "");
  // Wrapped at 71 before quoting.
  const std::string words = std::string(60, 'a') + " " + std::string(20, 'b');
  // At 81 characters, the count at i=71 passes 71, so the break falls at the space at 60; each
  // piece is then marked.
  EXPECT_EQ(AddOverquoting(words), ">" + std::string(60, 'a') + "\r\n>" + std::string(20, 'b'));
}

TEST(ReplySubject, KeepsAnAnswerPrefixInAnyCase) {
  struct Case {
    const char* subject;
    const char* want;
  } cases[] = {
      {"Hello", "RE: Hello"}, {"re: x", "re: x"}, {"RE x", "RE x"}, {"Re[2]: x", "Re[2]: x"},
      {"rex", "RE: rex"},     {"", "RE: "},
  };
  // "rex" gets a prefix because its third character is "x", not ":", " " or "[".
  for (const Case& c : cases) EXPECT_EQ(ReplySubject(c.subject), c.want) << c.subject;
}

TEST(HeaderLines, BreaksAreFoundAndBecomeSeparators) {
  // A break followed by "Bcc: x@y" would otherwise read as a header line of its own.
  EXPECT_TRUE(HasLineBreak("a\nBcc: x@y"));
  EXPECT_TRUE(HasLineBreak("a\r"));
  EXPECT_FALSE(HasLineBreak("plain"));
  // CR LF and a lone LF each become one separator.
  EXPECT_EQ(LineBreaksToCommas("a@b\r\nc@d\ne@f"), "a@b, c@d, e@f");
}

}  // namespace
}  // namespace vondrel::mail
