/*
 * Tests the byte codec and the text scrambler. Primitives written by Writer come back unchanged
 * through Reader, and lists and texts keep their length rules. A Reader fed lying or cut lengths
 * fails, clears its target and stays failed. The scrambler tests check that every byte survives as
 * upper-case hex, that damaged hex yields only the bytes before the damage, and that the
 * scrambler's state arithmetic fits in int32.
 */
#include "store/codec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "store/scramble.h"

namespace vondrel::store {
namespace {

// Copies the int32's in-memory bytes, so the expected values below assume a little-endian host,
// matching the order the codec writes.
std::string Int32Bytes(int32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); }

TEST(Codec, PrimitivesRoundTripLittleEndian) {
  Writer w;
  w.Byte(0xAB);
  w.Int32(-2);
  w.Float32(1.5f);
  w.Float64(45000.25);
  w.Int64(-5000000000LL);
  w.Text("abc");
  w.IntList({7, -1});
  w.TextList({});
  // The first five bytes are the 0xAB byte followed by -2 as four little-endian bytes, which pins
  // down the byte order.
  EXPECT_EQ(w.bytes().substr(0, 5), std::string("\xAB\xFE\xFF\xFF\xFF", 5));
  Reader r(w.bytes());
  EXPECT_EQ(r.Byte(), 0xAB);
  EXPECT_EQ(r.Int32(), -2);
  EXPECT_EQ(r.Float32(), 1.5f);
  EXPECT_EQ(r.Float64(), 45000.25);
  EXPECT_EQ(r.Int64(), -5000000000LL);
  EXPECT_EQ(r.Text(), "abc");
  std::vector<int32_t> ints;
  r.IntList(ints);
  EXPECT_EQ(ints, (std::vector<int32_t>{7, -1}));
  // Starts non-empty so the check below shows that reading an empty list replaces the old content.
  std::vector<std::string> texts{"x"};
  r.TextList(texts);
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.left(), 0u);
}

TEST(Codec, EmptyListIsHighMinusOne) {
  Writer w;
  w.IntList({});
  // Lists store their highest index, count minus one, so an empty list is the int32 -1.
  EXPECT_EQ(w.bytes(), Int32Bytes(-1));
}

TEST(Codec, TextOverLimitIsCut) {
  Writer w;
  w.Text(std::string(70000, 'x'));
  // Two length bytes, then the text cut to kMaxText bytes.
  EXPECT_EQ(w.size(), 2 + kMaxText);
  Reader r(w.bytes());
  EXPECT_EQ(r.Text(), std::string(kMaxText, 'x'));
}

TEST(Codec, ReaderNeverTrustsALength) {
  struct Case {
    const char* what;
    std::string bytes;
    bool asText;  // read one text, else one int list
  };
  // Each case lies about a length or ends early: a two-byte text length of 5 with two bytes behind
  // it, a length cut to one byte, a list high below -1, a count no remaining bytes could hold, a
  // high of 2 (three entries) followed by only two ints, and a high cut to two bytes.
  const Case cases[] = {
      {"text past the end", std::string("\x05\x00" "ab", 4), true},
      {"text length cut", std::string("\x01", 1), true},
      {"high below -1", Int32Bytes(-2), false},
      {"huge count", Int32Bytes(0x7FFFFFFF), false},
      {"count larger than bytes left", Int32Bytes(2) + Int32Bytes(1) + Int32Bytes(2), false},
      {"high cut", std::string("\x01\x02", 2), false},
  };
  for (const Case& c : cases) {
    Reader r(c.bytes);
    std::vector<int32_t> v{42};
    std::string text = "old";
    if (c.asText) r.Text(text); else r.IntList(v);
    EXPECT_FALSE(r.ok()) << c.what;
    // On failure the target is emptied rather than left holding old or partly read content.
    EXPECT_TRUE(c.asText ? text.empty() : v.empty()) << c.what;
    EXPECT_EQ(r.left(), 0u) << c.what;
    EXPECT_EQ(r.Int32(), 0) << c.what;  // stays failed
  }
}

TEST(Scramble, RoundTripsEveryByteAsUpperHex) {
  std::string plain;
  for (int i = 0; i < 256; ++i) plain.push_back(static_cast<char>(i));
  const std::string hex = Scramble(plain);
  ASSERT_EQ(hex.size(), 512u);
  for (char c : hex) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
  EXPECT_EQ(Unscramble(hex), plain);
  // The first plain byte is zero, so this shows the output is not simply the input in hex.
  EXPECT_NE(hex.substr(0, 2), "00");
}

TEST(Scramble, StateArithmeticStaysInsideInt32) {
  // The largest state before reduction plus the largest byte, times the multiplier plus the
  // addend, must stay below INT32_MAX.
  const int64_t worst = (int64_t{kScrambleModulus} - 1 + 255) * kScrambleMultiplier + kScrambleAddend;
  EXPECT_LT(worst, int64_t{INT32_MAX});
}

TEST(Scramble, DamagedHexGivesThePlainBytesBeforeIt) {
  const std::string hex = Scramble("secret");
  // Replacing the fourth hex pair with a non-hex pair keeps the three bytes before it; a
  // five-character prefix holds two whole pairs, so it gives two bytes.
  EXPECT_EQ(Unscramble(hex.substr(0, 6) + "G1" + hex.substr(8)), "sec");
  EXPECT_EQ(Unscramble(hex.substr(0, 5)), "se");
  EXPECT_EQ(Unscramble(""), "");
  std::string lower = hex;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Lower-case hex is read as well as the upper case Scramble writes.
  EXPECT_EQ(Unscramble(lower), "secret");
}

TEST(Scramble, LongTextIsCutToFitOneStoredText) {
  // Plain text is cut to 32767 bytes, which at two hex characters per byte gives 65534 characters.
  EXPECT_EQ(Scramble(std::string(40000, 'a')).size(), 2 * 32767u);
}

}  // namespace
}  // namespace vondrel::store
