/*
 * Formats the texts of the log views: durations as clock text, byte counts in the unit held by
 * util::sizeUnit, day headings with English month names, and times of day. Each function builds
 * its text from its arguments alone.
 */
#include "logs/view/log_view_text.h"

#include <cmath>

#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

void TwoDigits(std::string& out, int v) {
  // Only the last two decimal digits are kept, so 5 gives "05" and 123 gives "23".
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::string DurationText(int hours, int minutes, int seconds) {
  // A zero duration shows as an empty text rather than "00:00".
  if (hours == 0 && minutes == 0 && seconds == 0) return {};
  std::string out;
  if (hours != 0) out = std::to_string(hours) + ":";
  TwoDigits(out, minutes);
  out += ':';
  TwoDigits(out, seconds);
  return out;
}

std::string LogSizeText(int64_t bytes) {
  const int64_t unit = util::sizeUnit > 0 ? util::sizeUnit : 1;
  // Sizes up to 100/1024 of the unit are left empty: with unit 1024 that is up to 100 bytes, and
  // with unit 1 only 0 and negative counts.
  if (static_cast<double>(bytes) * 1024 <= 100.0 * static_cast<double>(unit)) return {};
  std::string text;
  if (unit == 1)
    text = util::GroupDigits(bytes);
  else if (unit == 1024)
    text = util::FloatToStr2(0, static_cast<double>(bytes) / 1024);
  else
    text = util::FloatToStr2(2, static_cast<double>(bytes) / static_cast<double>(unit));
  // A value that rounds to "0" is shown as an empty text too.
  return text == "0" ? std::string() : text;
}

std::string DayHeadingText(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  return std::to_string(p.day) + "/" + util::MonthNameEn(p.month) + "/" + std::to_string(p.year);
}

std::string TimeOfDayText(double time) { return util::FormatDateTime("hh:nn:ss", time); }

}  // namespace vondrel::logs
