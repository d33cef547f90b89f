// The texts of the log views: durations, sizes in the chosen unit, the day
// heading and the time of day. Pure; read util::sizeUnit; any thread.
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::logs {

// "mm:ss" when the hours are 0, "h:mm:ss" otherwise; "" when all are 0.
std::string DurationText(int hours, int minutes, int seconds);
// A size in util::sizeUnit: bytes grouped by three, KiB without decimals,
// MiB with two; "" up to 100/1024 of the unit and for a shown "0".
std::string LogSizeText(int64_t bytes);
// The day heading of a date: "d/mmmm/yyyy" with the English month name.
std::string DayHeadingText(double date);
// "hh:nn:ss" of a day count.
std::string TimeOfDayText(double time);

}  // namespace vondrel::logs
