/*
 * Converts the interval record to and from its 32-byte stored form, writes it as text for display
 * and tests a date against it.
 */
#include "util/big_time.h"

#include <cstring>

#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::util {

void BigTimeToBytes(const BigTime& t, unsigned char out[kBigTimeSize]) {
  // Zeroing the whole buffer first leaves the filler bytes zero; each field is then copied raw, in
  // host byte order.
  std::memset(out, 0, kBigTimeSize);
  out[0] = t.all;
  std::memcpy(out + 8, &t.from, 8);
  std::memcpy(out + 16, &t.to, 8);
  out[24] = t.mode;
  std::memcpy(out + 28, &t.n, 4);
}

BigTime BigTimeFromBytes(const unsigned char in[kBigTimeSize]) {
  BigTime t;
  t.all = in[0];
  std::memcpy(&t.from, in + 8, 8);
  std::memcpy(&t.to, in + 16, 8);
  t.mode = in[24];
  std::memcpy(&t.n, in + 28, 4);
  return t;
}

std::string BigTimeToStr(const BigTime& interval, int style) {
  if (interval.all) return chooseText(RU("Весь диапазон"), "All time");
  static const char* const kPatterns[4] = {"dd.mm.yyyy", "mm.yyyy", "yyyy", "mm.yy"};
  // A negative or too-large style falls back to index 0 before it can index the array.
  const std::string pattern = kPatterns[style >= 0 && style < 4 ? style : 0];
  return FormatDateTime(pattern, interval.from) + " - " + FormatDateTime(pattern, interval.to);
}

bool CheckBigTime(const BigTime& interval, double date) {
  return interval.all != 0 || (interval.from <= date && date <= interval.to);
}

}  // namespace vondrel::util
