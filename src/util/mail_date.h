// The date of a mail header ("Tue, 14 Dec 2004 10:20:30 +0300") read as a
// local date-time. Pure function that reads localUtcOffset; any thread.
#pragma once
#include <string_view>

namespace vondrel::util {

struct MailDate {
  double date = 0;   // the moment in local time (day count); 0 when unreadable
  int zone = 1000;   // minutes by which the sender's clock runs ahead of local time; 1000 unknown
};

// Layout after an optional "Www, " weekday: "dd Mon yyyy hh:mm:ss zone"
// (a one-digit day is allowed). The zone is "+hhmm" / "-hhmm" or a name of
// the abbreviation table (UT, GMT, Z, EST ...); an unknown or missing zone
// counts as UTC. A text too short, or whose day, month (case-sensitive
// English abbreviation), year or time cannot be read, gives {0, 1000}.
MailDate ParseDate(std::string_view headerDate);

// The zone of an abbreviation in minutes east of UTC, or false when the
// name is in no entry of the table.
bool ZoneAbbreviationMinutes(std::string_view name, int& minutes);

}  // namespace vondrel::util
