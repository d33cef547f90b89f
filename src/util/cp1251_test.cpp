#include "util/cp1251.h"

#include <gtest/gtest.h>

namespace vondrel::util {

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << "byte " << b;
  }
}

TEST(Cp1251, KnownLettersAndUnmappable) {
  EXPECT_EQ(Utf8ToCp1251("Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(Cp1251ToUtf8("\xA8\xB8\x88\xB9"), "Ёё€№");
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD" "b"), "a?b");            // CJK has no cp1251 form
  EXPECT_EQ(Utf8ToCp1251("\xF0\x9F\x98\x80"), "?");               // emoji
  EXPECT_EQ(Utf8ToCp1251("x\xC3"), "x?");                         // cut sequence
  EXPECT_EQ(Utf8ToCp1251("\xFF\xC3("), "??(");                    // invalid bytes
}

TEST(Cp1251, CasingCoversCyrillic) {
  EXPECT_EQ(UpperCase("abc\xE0\xFF\xB8"), "ABC\xC0\xDF\xA8");
  EXPECT_EQ(LowerCase("ABC\xC0\xDF\xA8"), "abc\xE0\xFF\xB8");
  EXPECT_EQ(RU("Весь"), "\xC2\xE5\xF1\xFC");
  EXPECT_TRUE(IsLetterCp1251('\xC0'));
  EXPECT_FALSE(IsLetterCp1251('1'));
}

}  // namespace vondrel::util
