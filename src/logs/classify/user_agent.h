// Matching a user agent against the robot, system and browser tables: in each
// table the row whose key occurs in the text and comes first in table order
// wins, wherever in the text it occurs. When no built-in row of a table
// occurs, the first row of the second table (user_agent_extra.h) that occurs
// wins; that row also replaces a built-in winner that it lists under "over:".
// One automaton over all keys, built on first use (thread-safe); each call
// scans the text once and allocates nothing. Any thread.
#pragma once
#include <string_view>

#include "logs/classify/classify_tables.h"

namespace vondrel::logs {

// Rows of the second table are numbered from kExtraRowBase (in file order).
inline constexpr int kExtraRowBase = 1000;

// Winning row per table (indexed by UserAgentTable), -1 when no key occurs.
struct UserAgentMatch {
  int row[kUserAgentTableCount] = {-1, -1, -1};
  int operator[](UserAgentTable t) const { return row[static_cast<int>(t)]; }
};

UserAgentMatch MatchUserAgent(std::string_view userAgent);

// The winning row of one table, -1 when none.
int MatchUserAgentRow(std::string_view userAgent, UserAgentTable table);

// True when any key of the table (built-in or second) occurs; stops at the
// first one found.
bool MatchesAnyRow(std::string_view userAgent, UserAgentTable table);

// Display name of a row; empty for -1.
std::string_view UserAgentName(UserAgentTable table, int row);

}  // namespace vondrel::logs
