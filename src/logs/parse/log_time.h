// Access-log time stamps. Pure functions; any thread.
#pragma once
#include <string_view>

namespace vondrel::logs {

// Reads "dd/Mon/yyyy:hh:mm:ss" followed by anything (the zone, which is
// ignored: times stay in the server's own local time) as a day-count
// date-time. The month name is compared case-sensitively; an unknown name
// reads as January. Returns 0 when the text is shorter than 20 characters,
// a number in it is invalid, or the date or time is impossible.
double StrToDate2L(std::string_view text);

}  // namespace vondrel::logs
