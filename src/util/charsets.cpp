/*
 * Builds the per-charset letter alphabets and their reverse lookup tables at compile time, then
 * uses them to search for charset names and to re-code letters. The KOI8-R alphabet is found by
 * searching a code point table for each letter, the UTF-8 one is encoded from the code points, and
 * the cp1251 one is placed at fixed byte values; kCharsets ties each alphabet to its names and
 * encoded-word prefix. StrCode takes one of three paths: single-byte to single-byte by lookup,
 * UTF-8 to single-byte by reading two-byte pairs, and single-byte to UTF-8 by expanding each
 * letter into a pair.
 */
#include "util/charsets.h"

#include <cstdint>

namespace vondrel::util {
namespace {

// Code points of the upper half of KOI8-R (bytes 0x80..0xFF), taken from Python's
// koi8_r codec.
constexpr char16_t kKoi8rHigh[128] = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524,
    0x252C, 0x2534, 0x253C, 0x2580, 0x2584, 0x2588, 0x258C, 0x2590,
    0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7,
    0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555, 0x2556,
    0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565,
    0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9,
    0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E,
    0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432,
    0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E,
    0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

// A letter position never reaches 66, so 0xFF is free to mark bytes and pairs that are not
// letters.
constexpr uint8_t kNotLetter = 0xFF;

// Ё, ё, А..Я, а..я.
constexpr char32_t LetterCodePoint(int k) {
  // Positions 0 and 1 are Ё and ё; from 2 on, the positions follow the contiguous code point run
  // that starts at А, so position 34 is 0x0430, а.
  return k == 0 ? 0x0401 : k == 1 ? 0x0451 : static_cast<char32_t>(0x0410 + (k - 2));
}

constexpr std::array<char, kAlphabetLetters> MakeCp1251Letters() {
  std::array<char, kAlphabetLetters> a{};
  a[0] = static_cast<char>(0xA8);
  a[1] = static_cast<char>(0xB8);
  // The cp1251 run is contiguous too: position k is at 0xC0 + k - 2, so А is 0xC0 and the last
  // letter, k = 65, is 0xFF.
  for (int k = 2; k < kAlphabetLetters; ++k) a[k] = static_cast<char>(0xC0 + (k - 2));
  return a;
}

constexpr std::array<char, kAlphabetLetters> MakeKoi8rLetters() {
  std::array<char, kAlphabetLetters> a{};
  for (int k = 0; k < kAlphabetLetters; ++k) {
    // The search runs at compile time because the result initialises a constexpr variable.
    for (int b = 0; b < 128; ++b) {
      if (kKoi8rHigh[b] == LetterCodePoint(k)) a[k] = static_cast<char>(0x80 + b);
    }
  }
  return a;
}

constexpr std::array<char, 2 * kAlphabetLetters> MakeUtf8Letters() {
  std::array<char, 2 * kAlphabetLetters> a{};
  for (int k = 0; k < kAlphabetLetters; ++k) {
    char32_t cp = LetterCodePoint(k);
    // Every letter code point lies in 0x0401..0x044F, below 0x800, so two bytes hold it: Ё,
    // 0x0401, gives 0xC0|0x10 = 0xD0 and 0x80|0x01 = 0x81.
    a[2 * k] = static_cast<char>(0xC0 | (cp >> 6));
    a[2 * k + 1] = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return a;
}

constexpr auto kCp1251Letters = MakeCp1251Letters();
constexpr auto kKoi8rLetters = MakeKoi8rLetters();
constexpr auto kUtf8Letters = MakeUtf8Letters();

constexpr std::array<Charset, kCharsetCount> kCharsets = {{
    {"Windows-1251", "windows-1251", "=?windows-1251?", 15,
     std::string_view(kCp1251Letters.data(), kCp1251Letters.size())},
    {"KOI8-R", "koi8-r", "=?koi8-r?", 9,
     std::string_view(kKoi8rLetters.data(), kKoi8rLetters.size())},
    {"UTF-8", "utf-8", "=?utf-8?", 8, std::string_view(kUtf8Letters.data(), kUtf8Letters.size())},
    {"ISO-8859-1", "iso-8859-1", "=?iso-8859-1?", 13, std::string_view()},
}};
// prefixLength must equal the length of the prefix text; each of the four entries is checked at
// compile time.
static_assert(kCharsets[0].prefix.size() == kCharsets[0].prefixLength);
static_assert(kCharsets[1].prefix.size() == kCharsets[1].prefixLength);
static_assert(kCharsets[2].prefix.size() == kCharsets[2].prefixLength);
static_assert(kCharsets[3].prefix.size() == kCharsets[3].prefixLength);

// Byte -> letter position in a single-byte alphabet, or kNotLetter.
constexpr std::array<uint8_t, 256> MakePositions(const std::array<char, kAlphabetLetters>& letters) {
  std::array<uint8_t, 256> pos{};
  for (auto& p : pos) p = kNotLetter;
  // The first occurrence wins, as a search of the alphabet would find it.
  for (int k = kAlphabetLetters - 1; k >= 0; --k) pos[static_cast<uint8_t>(letters[k])] = static_cast<uint8_t>(k);
  return pos;
}

constexpr std::array<uint8_t, 256> kPositions[2] = {MakePositions(kCp1251Letters),
                                                     MakePositions(kKoi8rLetters)};

// Letter position of a UTF-8 pair D0 xx / D1 xx, indexed by [lead - 0xD0][xx - 0x80].
constexpr std::array<std::array<uint8_t, 64>, 2> MakeUtf8Positions() {
  std::array<std::array<uint8_t, 64>, 2> pos{};
  for (auto& row : pos)
    for (auto& p : row) p = kNotLetter;
  for (int k = 0; k < kAlphabetLetters; ++k) {
    // Every lead is 0xD0 or 0xD1 and every trail lies in 0x80..0xBF, so both indexes stay inside
    // the 2 x 64 table.
    int lead = static_cast<uint8_t>(kUtf8Letters[2 * k]) - 0xD0;
    int trail = static_cast<uint8_t>(kUtf8Letters[2 * k + 1]) - 0x80;
    pos[lead][trail] = static_cast<uint8_t>(k);
  }
  return pos;
}

constexpr auto kUtf8Positions = MakeUtf8Positions();

// Only ASCII A..Z are lowered; bytes of 128 and up pass unchanged.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

uint8_t Utf8PairPosition(unsigned char lead, unsigned char trail) {
  // Anything outside the two lead bytes or the trail range is rejected before it can index the
  // table.
  if ((lead != 0xD0 && lead != 0xD1) || trail < 0x80 || trail > 0xBF) return kNotLetter;
  return kUtf8Positions[lead - 0xD0][trail - 0x80];
}

}  // namespace

const std::array<Charset, kCharsetCount>& Charsets() { return kCharsets; }

size_t FindNoCase(std::string_view text, std::string_view lowerNeedle, size_t from) {
  // from is checked first, so text.size() - from cannot wrap. An empty needle matches at from.
  if (from > text.size() || lowerNeedle.size() > text.size() - from) return std::string_view::npos;
  const size_t last = text.size() - lowerNeedle.size();
  for (size_t i = from; i <= last; ++i) {
    size_t k = 0;
    while (k < lowerNeedle.size() && AsciiLower(text[i + k]) == lowerNeedle[k]) ++k;
    if (k == lowerNeedle.size()) return i;
  }
  return std::string_view::npos;
}

bool CodeChar128(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 128) return true;
  }
  return false;
}

int GetCode(std::string_view text) {
  for (int i = 0; i < kCharsetCount; ++i) {
    // An earlier table entry wins wherever the names stand in the text.
    if (FindNoCase(text, kCharsets[i].headerName) != std::string_view::npos) return i;
  }
  return kCharsetNone;
}

std::string StrCode(std::string_view text, int from, int to) {
  // Index 3 counts as unknown here: its alphabet is empty, and kPositions has rows only for 0 and
  // 1.
  const bool known = from >= 0 && from <= kCharsetUtf8 && to >= 0 && to <= kCharsetUtf8;
  if (from == to || !known) return std::string(text);

  if (from != kCharsetUtf8 && to != kCharsetUtf8) {
    std::string out(text);
    const auto& pos = kPositions[from];
    const auto& letters = kCharsets[to].letters;
    for (char& c : out) {
      uint8_t p = pos[static_cast<unsigned char>(c)];
      if (p != kNotLetter) c = letters[p];
    }
    return out;
  }

  if (from == kCharsetUtf8) {
    std::string out;
    out.reserve(text.size());
    const auto& letters = kCharsets[to].letters;
    size_t i = 0;
    while (i < text.size()) {
      // A lone last byte cannot start a pair. When a pair is not a letter, only one byte is
      // consumed, so the second byte can still lead the next pair.
      uint8_t p = i + 1 < text.size() ? Utf8PairPosition(text[i], text[i + 1]) : kNotLetter;
      if (p != kNotLetter) {
        out += letters[p];
        i += 2;
      } else {
        out += text[i];
        ++i;
      }
    }
    return out;
  }

  // Single-byte to UTF-8: count first so the output is allocated once.
  const auto& pos = kPositions[from];
  size_t count = 0;
  // The bool adds 0 or 1 for each letter byte.
  for (unsigned char c : text) count += pos[c] != kNotLetter;
  std::string out;
  // Each letter grows by exactly one byte, so size plus count is the exact output length.
  out.reserve(text.size() + count);
  for (unsigned char c : text) {
    uint8_t p = pos[c];
    if (p != kNotLetter) {
      out.append(kUtf8Letters.data() + 2 * p, 2);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace vondrel::util
