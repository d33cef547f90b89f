#include "logs/parse/log_time.h"

#include <cstring>

#include "util/convert.h"
#include "util/dates.h"

namespace vondrel::logs {
namespace {

// A field of the time stamp as an integer text, or -1 when invalid. Plain
// digits are the common case; anything else goes through the shared rules.
int Field(std::string_view text, size_t pos, size_t len) {
  int v = 0;
  for (size_t i = pos; i < pos + len; ++i) {
    unsigned d = static_cast<unsigned char>(text[i]) - '0';
    if (d > 9) {
      auto slow = util::TryStrToInt(text.substr(pos, len));
      return slow && *slow >= 0 ? *slow : -1;
    }
    v = v * 10 + static_cast<int>(d);
  }
  return v;
}

int Month(const char* p) {
  static const char kNames[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  for (int m = 0; m < 12; ++m) {
    if (std::memcmp(p, kNames + 3 * m, 3) == 0) return m + 1;
  }
  return 1;
}

}  // namespace

double StrToDate2L(std::string_view text) {
  if (text.size() < 20) return 0;
  // The lines of a log share their day: the day count of the last date text
  // read on this thread is kept. The sum below is EncodeDateTime's own.
  constexpr size_t kDateChars = 11;  // "dd/Mon/yyyy"
  thread_local char lastDate[kDateChars];
  thread_local double lastDay = 0;
  thread_local bool haveLast = false;
  if (!haveLast || std::memcmp(text.data(), lastDate, kDateChars) != 0) {
    const int month = Month(text.data() + 3);
    const int day = Field(text, 0, 2);
    const int year = Field(text, 7, 4);
    if (year < 1 || year > 9999 || day < 1 || day > util::DaysInMonth(year, month)) return 0;
    std::memcpy(lastDate, text.data(), kDateChars);
    lastDay = util::EncodeDate(year, month, day);
    haveLast = true;
  }
  const int hour = Field(text, 12, 2);
  const int minute = Field(text, 15, 2);
  const int second = Field(text, 18, 2);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return 0;
  return lastDay + util::EncodeTime(hour, minute, second, 0);
}

}  // namespace vondrel::logs
