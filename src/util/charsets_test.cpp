/*
 * Tests the charset table, charset recognition and re-coding, and, through DecodeWords and the
 * codecs functions, quoted-printable, Base64 and encoded-word decoding. ReferenceStrCode
 * re-implements re-coding as a plain search of the alphabet strings, and one test compares StrCode
 * with it over all 256 bytes, and over all 65536 byte pairs for UTF-8 input. Other tests cover
 * round trips, the first-match rule of GetCode and, when shared fixture files exist, real message
 * subjects.
 */
#include "util/charsets.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"
#include "util/codec_words.h"
#include "util/codecs.h"
#include "util/cp1251.h"

namespace vondrel::util {
namespace {

// The KOI8-R bytes of the 66 letters in table order; the table test compares it with the alphabet
// built from code points.
const std::string kKoi8rAlphabet =
    "\xB3\xA3\xE1\xE2\xF7\xE7\xE4\xE5\xF6\xFA\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF2\xF3\xF4\xF5"
    "\xE6\xE8\xE3\xFE\xFB\xFD\xFF\xF9\xF8\xFC\xE0\xF1\xC1\xC2\xD7\xC7\xC4\xC5\xD6\xDA\xC9\xCA"
    "\xCB\xCC\xCD\xCE\xCF\xD0\xD2\xD3\xD4\xD5\xC6\xC8\xC3\xDE\xDB\xDD\xDF\xD9\xD8\xDC\xC0\xD1";
// The literal holds the UTF-8 letters as this source file's own text, two bytes each.
const char kUtf8Alphabet[] = "ЁёАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";

// Writes a cp1251 expectation in KOI8-R, so KOI8-R results can be compared without a byte literal.
std::string Koi8(const std::string& cp1251) { return StrCode(cp1251, 0, 1); }

std::string Decode(std::string_view text, bool toWindows1251, int expectCharset) {
  // -1 is no charset index, so a call that never set charset fails the expectation.
  int charset = -1;
  std::string out = DecodeWords(text, toWindows1251, charset);
  EXPECT_EQ(charset, expectCharset) << text;
  return out;
}

// Re-coding exactly as worded: a search of the alphabets, one letter at a time.
std::string ReferenceStrCode(const std::string& s, int from, int to) {
  // Like StrCode, it returns the text unchanged for index 3 and above.
  if (from == to || from > 2 || to > 2) return s;
  const std::string f(Charsets()[from].letters), t(Charsets()[to].letters);
  std::string out;
  if (from != 2 && to != 2) {
    for (char c : s) {
      // find returns the first occurrence, the same rule MakePositions reproduces by filling
      // backwards.
      size_t p = f.find(c);
      out += p == std::string::npos ? c : t[p];
    }
  } else if (from == 2) {
    for (size_t i = 0; i < s.size();) {
      // The pair is searched anywhere in the 132-byte alphabet, so it could match across two
      // letters. A lead of 0xD0 or 0xD1 never sits at an odd offset, though, so the lead check
      // keeps only matches that start on a letter.
      size_t p = i + 1 < s.size() ? f.find(s.substr(i, 2)) : std::string::npos;
      unsigned char lead = s[i];
      if (p != std::string::npos && (lead == 0xD0 || lead == 0xD1)) {
        out += t[(p + 2) / 2 - 1];  // k = (p + 1) div 2 with p 1-based
        i += 2;
      } else {
        out += s[i++];
      }
    }
  } else {
    for (char c : s) {
      size_t p = f.find(c);
      if (p == std::string::npos) {
        out += c;
      } else {
        // Single-byte position p maps to the UTF-8 pair at offset 2p.
        out += t.substr(2 * p, 2);
      }
    }
  }
  return out;
}

// got is computed when the array is built, so every call in a table runs before any comparison.
struct Case {
  const char* what;
  std::string got;
  std::string want;
};

TEST(Charsets, TableHoldsTheFourCharsetsWithCorrespondingAlphabets) {
  const auto& t = Charsets();
  EXPECT_EQ(t[0].displayName, "Windows-1251");
  EXPECT_EQ(t[1].displayName, "KOI8-R");
  EXPECT_EQ(t[2].displayName, "UTF-8");
  EXPECT_EQ(t[3].displayName, "ISO-8859-1");
  EXPECT_EQ(t[1].headerName, "koi8-r");
  EXPECT_EQ(t[0].prefix, "=?windows-1251?");
  EXPECT_EQ(t[3].prefixLength, 13u);
  EXPECT_EQ(t[0].letters, RU("ЁёАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя"));
  EXPECT_EQ(t[1].letters, kKoi8rAlphabet);
  EXPECT_EQ(t[2].letters, kUtf8Alphabet);
  EXPECT_EQ(Cp1251ToUtf8(t[0].letters), t[2].letters);
  EXPECT_TRUE(t[3].letters.empty());
}

TEST(Charsets, Base64TableMapsTheAlphabetAndNothingElse) {
  const auto& t = Base64Table();
  int valid = 0;
  // Of the 256 bytes exactly 64 decode; 255 marks the rest, including the '=' pad.
  for (int b = 0; b < 256; ++b) valid += t[b] != 255;
  EXPECT_EQ(valid, 64);
  EXPECT_EQ(t['A'], 0);
  EXPECT_EQ(t['a'], 26);
  EXPECT_EQ(t['0'], 52);
  EXPECT_EQ(t['+'], 62);
  EXPECT_EQ(t['/'], 63);
  EXPECT_EQ(t['='], 255);
}

TEST(Charsets, EdgeCases) {
  const std::string privet = RU("Привет");
  // Quoted-printable decodes only '=' followed by two upper-case hex digits or a line break;
  // anything else is kept. Base64 skips line breaks and groups with invalid characters, and
  // decodes a short tail only to its whole bytes. For encoded-words, the first charset in table
  // order whose prefix occurs is decoded, and words with other prefixes stay as text.
  const Case cases[] = {
      // Quoted-printable.
      {"qp capital hex", StrCodeQ("a=3Db=C0"), "a=b\xC0"},
      {"qp lower-case hex stays", StrCodeQ("a=3db=c0"), "a=3db=c0"},
      {"qp mixed-case hex stays", StrCodeQ("=C0=cF"), "\xC0=cF"},
      {"qp soft break CR LF", StrCodeQ("ab=\r\ncd"), "abcd"},
      {"qp soft break bare LF", StrCodeQ("ab=\ncd"), "abcd"},
      {"qp underscore stays", StrCodeQ("a_b=5F"), "a_b_"},
      {"qp '=' among the last two", StrCodeQ("x=4"), "x=4"},
      {"qp '=' last", StrCodeQ("x="), "x="},
      {"qp '=' then CR at end", StrCodeQ("x=\r"), "x=\r"},
      {"qp non-hex", StrCodeQ("=G1=\t\r\n"), "=G1=\t\r\n"},
      {"qp empty", StrCodeQ(""), ""},
      // Base64.
      {"b64 four give three", StrCodeB("QUJD"), "ABC"},
      {"b64 one pad gives two", StrCodeB("QUI="), "AB"},
      {"b64 two pads give one", StrCodeB("QQ=="), "A"},
      {"b64 CR LF between groups", StrCodeB("QUJD\r\nREVG\r\n"), "ABCDEF"},
      {"b64 bare LF between groups", StrCodeB("QUJD\nREVG\n"), "ABCDEF"},
      {"b64 bare CR between groups", StrCodeB("QUJD\rREVG"), "ABCDEF"},
      {"b64 short tail", StrCodeB("QUJDRA"), "ABCD"},
      {"b64 single char tail", StrCodeB("QUJDR"), "ABC"},
      {"b64 padded pieces", StrCodeB("QQ==QUI="), "AAB"},
      {"b64 junk group skipped", StrCodeB("!!!!QUJD"), "ABC"},
      {"b64 empty", StrCodeB(""), ""},
      // Encoded-words.
      {"upper-case KOI8-R prefix, re-coded",
       Decode("=?KOI8-R?B?8NLJ18XU?=", true, kCharsetKoi8r), privet},
      {"upper-case KOI8-R prefix, kept", Decode("=?KOI8-R?b?8NLJ18XU?=", false, kCharsetKoi8r),
       Koi8(privet)},
      {"windows-1251 first, KOI8-R word stays",
       Decode("=?koi8-r?B?8NLJ18XU?= and =?windows-1251?B?z/Do4uXy?=", true, 0),
       "=?koi8-r?B?8NLJ18XU?= and " + privet},
      {"no encoded-word", Decode("Plain =? text ?= here", true, 0), "Plain =? text ?= here"},
      {"q word, underscore is a space",
       Decode("Re: =?windows-1251?Q?=CF=F0=E8_=E2=E5=F2=5F?=!", false, 0),
       "Re: " + RU("При вет_") + "!"},
      {"whitespace between words dropped",
       Decode("=?utf-8?B?0J/RgNC4?=\r\n =?UTF-8?B?0LLQtdGC?= x", true, kCharsetUtf8),
       privet + " x"},
      {"letter split across words", Decode("=?utf-8?B?0J/R?= =?utf-8?B?gNC40LLQtdGC?=", true, 2),
       privet},
      {"other text between words stays",
       Decode("=?koi8-r?B?8NLJ?= - =?koi8-r?B?18XU?=", true, 1), RU("При - вет")},
      {"unclosed word takes the rest", Decode("a =?utf-8?Q?=D0=9F=D1=80", true, 2), "a " + RU("Пр")},
      {"unknown encoding kept", Decode("=?iso-8859-1?X?abc?=", true, 3), "abc"},
      {"no encoding letter", Decode("=?iso-8859-1?abc?=d", true, 3), "abcd"},
      {"prefix at the very end", Decode("ab=?utf-8?", false, 2), "ab"},
      {"encoding letter at the very end", Decode("ab=?utf-8?B", false, 2), "abB"},
      {"iso-8859-1 not re-coded", Decode("=?ISO-8859-1?Q?caf=E9?=", true, 3), "caf\xE9"},
      // Re-coding.
      {"index 3 to 0", StrCode("\xC0\xE9\xFF", 3, 0), "\xC0\xE9\xFF"},
      {"index 0 to 3", StrCode(privet, 0, 3), privet},
      {"index 2 to 3", StrCode("\xD0\x9F", 2, 3), "\xD0\x9F"},
      {"index 4 to 0", StrCode("\xD0\x9F", 4, 0), "\xD0\x9F"},
      {"negative index", StrCode(privet, -1, 2), privet},
      {"same index", StrCode("\xD0\x9F", 2, 2), "\xD0\x9F"},
      {"Yo cp1251 to koi8", StrCode(RU("Ёё"), 0, 1), "\xB3\xA3"},
      {"Yo koi8 to cp1251", StrCode("\xB3\xA3", 1, 0), RU("Ёё")},
      {"latin between cyrillic in utf-8", StrCode("\xD0\xAF" "b\xD1\x8F", 2, 0), RU("Я") + "b" + RU("я")},
      {"utf-8 non-letters pass", StrCode("\xC2\xAB\xD0\x84\xD0", 2, 0), "\xC2\xAB\xD0\x84\xD0"},
      {"cp1251 quotes and nbsp pass", StrCode("\xAB\xA0\x97" "1a", 0, 2), "\xAB\xA0\x97" "1a"},
      {"cp1251 to utf-8", StrCode(RU("Ёж 1"), 0, 2), "Ёж 1"},
      {"koi8 to utf-8", StrCode(Koi8(RU("Ёж 1")), 1, 2), "Ёж 1"},
      {"utf-8 to koi8", StrCode("Ёж 1", 2, 1), Koi8(RU("Ёж 1"))},
  };
  // The streamed name tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Charsets, GetCodeFindsTheFirstNameInTableOrder) {
  EXPECT_EQ(GetCode("text/plain; charset=\"Windows-1251\""), 0);
  EXPECT_EQ(GetCode("text/plain; charset=KOI8-R"), 1);
  EXPECT_EQ(GetCode("text/html; charset=utf-8"), 2);
  EXPECT_EQ(GetCode("text/plain; charset=iso-8859-1"), 3);
  // koi8-r comes first in the text, but windows-1251 comes first in the table, so index 0 wins.
  EXPECT_EQ(GetCode("charset=koi8-r; x=windows-1251"), 0);
  EXPECT_EQ(GetCode("text/plain; charset=us-ascii"), kCharsetNone);
  EXPECT_EQ(GetCode(""), kCharsetNone);
}

TEST(Charsets, CodeChar128) {
  EXPECT_FALSE(CodeChar128(""));
  EXPECT_FALSE(CodeChar128("plain\x7F text"));
  EXPECT_TRUE(CodeChar128("a\x80"));
  EXPECT_TRUE(CodeChar128(RU("ё")));
}

TEST(Charsets, DecodeWordsVariantsAgree) {
  const char* header = "=?utf-8?B?0JDQu9GE0LDQstC40YI=?=";
  // The converting variant gives cp1251; the other keeps the decoded UTF-8.
  EXPECT_EQ(DecodeWords(header, true), RU("Алфавит"));
  EXPECT_EQ(DecodeWords(header, false), "Алфавит");
}

TEST(Charsets, RecodingMatchesTheLetterSearchOnEveryByteAndPair) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  for (int from = 0; from <= 3; ++from) {
    for (int to = 0; to <= 3; ++to) {
      EXPECT_EQ(StrCode(bytes, from, to), ReferenceStrCode(bytes, from, to)) << from << "->" << to;
    }
  }
  // Every pair of bytes, including pairs that straddle two letters of the alphabet.
  std::string pairs;
  pairs.reserve(3 * 65536);
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      pairs += static_cast<char>(a);
      pairs += static_cast<char>(b);
      // The space after each pair is neither a lead nor a trail byte, so a pair's second byte
      // never joins the next pair's first.
      pairs += ' ';
    }
  }
  EXPECT_EQ(StrCode(pairs, 2, 0), ReferenceStrCode(pairs, 2, 0));
  EXPECT_EQ(StrCode(pairs, 2, 1), ReferenceStrCode(pairs, 2, 1));
}

TEST(Charsets, RoundTripsKeepEveryLetter) {
  for (int a = 0; a <= 2; ++a) {
    for (int b = 0; b <= 2; ++b) {
      // Only indexes 0..2 have alphabets. The text is index a's alphabet plus ASCII, so every
      // letter goes out and comes back.
      const std::string text = "x " + std::string(Charsets()[a].letters) + " 1.";
      EXPECT_EQ(StrCode(StrCode(text, a, b), b, a), text) << a << "<->" << b;
    }
  }
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  // Round trips of all 256 bytes show that no cp1251 or KOI8-R byte outside the alphabet is taken
  // for part of a UTF-8 letter on the way back.
  EXPECT_EQ(StrCode(StrCode(bytes, 0, 2), 2, 0), bytes);
  EXPECT_EQ(StrCode(StrCode(bytes, 1, 2), 2, 1), bytes);
}

TEST(Charsets, RealMessageSubjectsDecodeToWindows1251) {
  const std::string dir = vondrel::testing::SharedFixtures();
  // An empty directory path skips the test instead of failing it.
  if (dir.empty()) GTEST_SKIP() << "shared fixtures not present";
  const struct {
    const char* file;
    int charset;
  } messages[] = {{"mail/tb_sample04_koi8r.eml", 1}, {"mail/tb_sample05_cp1251.eml", 0}};
  for (const auto& m : messages) {
    const std::string eml = vondrel::testing::ReadAll(dir + m.file);
    if (eml.empty()) GTEST_SKIP() << m.file << " not present";
    const size_t at = eml.find("\nSubject: ");
    ASSERT_NE(at, std::string::npos) << m.file;
    // 10 is the length of "\nSubject: ", so from is the first byte of the value; only the first
    // header line is kept.
    const size_t from = at + 10;
    const std::string subject = eml.substr(from, eml.find_first_of("\r\n", from) - from);
    int charset = -1;
    EXPECT_EQ(DecodeWords(subject, true, charset), RU("Алфавит\n")) << m.file;
    EXPECT_EQ(charset, m.charset) << m.file;
  }
}

}  // namespace
}  // namespace vondrel::util
