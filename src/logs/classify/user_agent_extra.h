// The second table of user-agent rows (today's robots, systems and
// browsers), kept as text in data/user_agents.txt and compiled in. Its rows
// are tried for a table only when no built-in row of that table occurs; a
// row may name built-in rows it replaces ("over:"), which is how Chromium
// browsers are told apart from Chrome.
// Parsing is pure; ExtraUserAgentRows() parses the compiled-in text once on
// first use (thread-safe). Any thread.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "logs/classify/classify_tables.h"

namespace vondrel::logs {

struct ExtraUserAgentRow {
  std::string key;   // case-sensitive substring of the user agent
  std::string name;  // display name, at most 100 characters
  std::vector<int> over;  // built-in rows of the same table this row replaces
};

struct ExtraUserAgentTables {
  std::vector<ExtraUserAgentRow> rows[kUserAgentTableCount];  // by UserAgentTable, file order
};

// At most this many rows per table (the matcher keeps row numbers in a byte).
inline constexpr size_t kMaxExtraRows = 250;

// Reads the text of the table file: "[robots]", "[systems]", "[browsers]"
// sections; rows "key | name" or "key | name | over: key, key"; "#" comment
// lines and blank lines skipped. A bad line (no section, no "|", empty key
// or name, an "over:" key that is no built-in key of the section, a row
// beyond kMaxExtraRows) is left out and its number and reason appended to
// `errors`.
ExtraUserAgentTables ParseExtraUserAgents(std::string_view text, std::vector<std::string>* errors);

// The compiled-in table text, and its rows.
std::string_view ExtraUserAgentText();
const ExtraUserAgentTables& ExtraUserAgentRows();

}  // namespace vondrel::logs
